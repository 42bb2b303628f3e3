// The ODBC layer against the real driver manager and the SQLite 3 ODBC driver.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32
#include <windows.h>
#endif

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "fixture_database.h"
#include "odbc/connection.h"
#include "odbc/connection_string.h"
#include "odbc/error.h"
#include "odbc/file_dsn.h"
#include "odbc/query.h"
#include "odbc/statement.h"
#include "odbc/transaction.h"
#include "opened_query.h"
#include "text/date_time_text.h"

using testing_support::FixtureDatabase;
using testing_support::keyTable;
using testing_support::odbcPath;
using testing_support::TempDir;

namespace {

struct Slot {
    odbc::Transaction transaction;
    odbc::Query query;
    explicit Slot(odbc::Connection& c) {
        transaction.setDatabase(&c);
        transaction.setEndAction(odbc::Transaction::EndAction::Commit);
        query.setDatabase(&c);
        query.setTransaction(&transaction);
    }
};

std::vector<std::string> readAll(odbc::Query& q, std::size_t column = 0) {
    return testing_support::columnOf(q, column);
}

TEST(ConnectionString, BracesWhereOdbcGivesCharactersAMeaning) {
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"/opt/tool/Quorvast.dsn", "FILEDSN=/opt/tool/Quorvast.dsn"},
        {"C:\\Program Files\\Tool\\Quorvast.dsn", "FILEDSN=C:\\Program Files\\Tool\\Quorvast.dsn"},
        {"C:\\Program Files (x86)\\Tool\\Quorvast.dsn",
         "FILEDSN={C:\\Program Files (x86)\\Tool\\Quorvast.dsn}"},
        {"/data/a;b/Quorvast.dsn", "FILEDSN={/data/a;b/Quorvast.dsn}"},
        {"/data/{x}/Quorvast.dsn", "FILEDSN={/data/{x}}/Quorvast.dsn}"},
        {"/data/x=1/Quorvast.dsn", "FILEDSN={/data/x=1/Quorvast.dsn}"},
        {"/data/Grüße/Quorvast.dsn", "FILEDSN=/data/Grüße/Quorvast.dsn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(odbc::fileDsnConnectionString(c.path), c.expected) << c.path;
    }
}

// A file DSN's name and contents as the driver manager takes them.
TEST(FileDsn, NameAndContentsAsTheDriverManagerTakesThem) {
    const struct {
        const char* name;
        bool taken;
    } names[] = {
        {"Quorvast.dsn", true},
        {"x.dsn.txt", false},
        {"Quorvast", false},
    // Windows ignores the letter case of a file name; unixODBC looks for
    // "UPPER.DSN.dsn".
#ifdef _WIN32
        {"UPPER.DSN", true},
#else
        {"UPPER.DSN", false},
#endif
    };
    for (const auto& n : names) {
        EXPECT_EQ(odbc::hasDsnExtension(n.name), n.taken) << n.name;
    }

    TempDir dir;
    const struct {
        std::vector<std::string> lines;
        std::string driver;
        std::string dsn;
    } files[] = {
        {{"[ODBC]", "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)}", "DBQ=C:\\db.accdb"},
         "{Microsoft Access Driver (*.mdb, *.accdb)}",
         ""},
        {{"[other]", "DRIVER=not this one", "[odbc]", " Driver = SQLite3 ", "DSN=MS Access"},
         "SQLite3",
         "MS Access"},
        {{std::string("\x01\x7f\xff[ODBC\x00]DRIVER=x\xfe", 18)}, "", ""},
        {{}, "", ""},
    };
    for (const auto& f : files) {
        files::writeLines(dir / "f.dsn", f.lines);
        const odbc::FileDsnNames read = odbc::readFileDsnNames(dir / "f.dsn");
        EXPECT_EQ(read.driver, f.driver);
        EXPECT_EQ(read.dsn, f.dsn);
        EXPECT_EQ(read.namesNothing(), f.driver.empty() && f.dsn.empty());
    }
    EXPECT_TRUE(odbc::readFileDsnNames(dir / "gone.dsn").namesNothing());
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Naming a database in a file DSN changes its database line and nothing
// else: the driver, the administrator's other settings and other sections
// stay; a file without one gets DBQ= under its [ODBC] title; a missing file
// is written for the Access driver. The value is written in the bytes given.
TEST(FileDsn, NamingTheDatabaseChangesItsLineAlone) {
#ifdef _WIN32
    const std::string latin1 =
        "\\\\server\\Gr\xfc\xdf"
        "e\\Anlagen.accdb";
#else
    const std::string latin1 =
        "/srv/Gr\xfc\xdf"
        "e/Anlagen.accdb";
#endif
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"[ODBC]\r\nDRIVER={Microsoft Access Driver (*.mdb, *.accdb)}\r\nDBQ=C:\\old.accdb\r\n"
         "ReadOnly=1\r\nSystemDB=C:\\x.mdw\r\n",
         "[ODBC]\r\nDRIVER={Microsoft Access Driver (*.mdb, *.accdb)}\r\nDBQ=" + latin1 +
             "\r\nReadOnly=1\r\nSystemDB=C:\\x.mdw\r\n"},
        // Another section's database is not this DSN's; the key keeps its
        // spelling; LF-only lines come back with CR LF, as Notepad keeps them.
        {"[other]\nDBQ=keep\n[odbc]\nDRIVER=SQLite3\n dbq = /old.db\nStepAPI=1\n",
         "[other]\r\nDBQ=keep\r\n[odbc]\r\nDRIVER=SQLite3\r\n dbq =" + latin1 +
             "\r\nStepAPI=1\r\n"},
        // A byte-order mark before the title, as Notepad saves UTF-8: gone,
        // since the driver manager reads it as part of the title.
        {"\xEF\xBB\xBF[ODBC]\r\nDRIVER=SQLite3\r\nDBQ=/old.db\r\n",
         "[ODBC]\r\nDRIVER=SQLite3\r\nDBQ=" + latin1 + "\r\n"},
        {"[ODBC]\r\nDRIVER=SQLite3\r\nDatabase=/old.db\r\nStepAPI=1\r\n",
         "[ODBC]\r\nDRIVER=SQLite3\r\nDatabase=" + latin1 + "\r\nStepAPI=1\r\n"},
        {"; made by hand\r\n[ODBC]\r\nDRIVER={Microsoft Access Driver (*.mdb, *.accdb)}\r\n",
         "; made by hand\r\n[ODBC]\r\nDBQ=" + latin1 +
             "\r\nDRIVER={Microsoft Access Driver (*.mdb, *.accdb)}\r\n"},
        {"", "[ODBC]\r\nDRIVER={Microsoft Access Driver (*.mdb, *.accdb)}\r\nDBQ=" + latin1 +
                 "\r\nReadOnly=0\r\n"},
    };
    TempDir dir;
    const auto dsn = dir / "Quorvast.dsn";
    for (const auto& c : cases) {
        std::filesystem::remove(dsn);
        if (!c.before.empty()) {
            std::ofstream(dsn, std::ios::binary) << c.before;
        }
        odbc::setFileDsnDatabase(dsn, latin1);
        EXPECT_EQ(fileBytes(dsn), c.after) << c.before;
        // Nothing is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// A database path that would become a setting of its own, or a file that is
// no file DSN, leaves the file as it was and says why.
TEST(FileDsn, ADatabaseThatCannotBeNamedLeavesTheFileAsItWas) {
#ifdef _WIN32
    const std::string kWhole = "C:\\";
    const std::string kSeparator = "\\";
#else
    const std::string kWhole = "/";
    const std::string kSeparator = "/";
#endif
    TempDir dir;
    const auto dsn = dir / "Quorvast.dsn";
    const std::string sample = "[ODBC]\r\nDRIVER=SQLite3\r\nDBQ=/old.db\r\n";
    const struct {
        std::string contents;
        std::string database;
        std::string said;
    } cases[] = {
        {sample, "C:\\db.accdb;PWD=x", "a semicolon"},
        {sample, "C:\\db.accdb\r\nPWD=x", "a line break"},
        {sample, "{C:\\db.accdb}", "a brace"},
        {sample, std::string("C:\\db\0.accdb", 12), "a line break"},
        {sample, "  ", "is empty"},
        {sample, "C:\\Daten\\\"x.accdb", "a quote"},
        {sample, kWhole + "new.db ", "ends with a blank"},
        {sample, kWhole + "Daten" + kSeparator, "names a folder"},
        {sample, "Daten" + kSeparator + "new.db", "not whole"},
        // A drive without its root: the folder current on that drive.
        {sample, "C:Daten" + kSeparator + "new.db", "not whole"},
        {sample, "C:new.db", "not whole"},
        {"DRIVER=SQLite3\r\nDBQ=/old.db\r\n", kWhole + "new.db", "holds no [ODBC] section"},
        {std::string("\x01\xff[ODBC\x00]", 9), kWhole + "new.db", "holds no [ODBC] section"},
        // The driver manager reads one of them, which this program cannot know.
        {"[ODBC]\r\nDRIVER=SQLite3\r\nDatabase=/old.db\r\nDatabase=/older.db\r\n",
         kWhole + "new.db", "in 2 lines"},
        // Driver managers differ in which section they read.
        {"[ODBC]\r\nDRIVER=SQLite3\r\n[odbc]\r\nDBQ=/old.db\r\n", kWhole + "new.db",
         "holds 2 [ODBC] sections"},
    };
    for (const auto& c : cases) {
        std::ofstream(dsn, std::ios::binary | std::ios::trunc) << c.contents;
        try {
            odbc::setFileDsnDatabase(dsn, c.database);
            ADD_FAILURE() << "named: " << c.database;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        EXPECT_EQ(fileBytes(dsn), c.contents);
    }
}

#ifndef _WIN32
// The file DSN keeps what the administrator gave it: its owner and
// permissions (it may hold a password), the link that points to it (the
// file behind it is named anew); a read-only file and a link to nothing are
// left as they are.
TEST(FileDsn, NamingTheDatabaseKeepsTheFilesAccessAndLinks) {
    TempDir dir;
    const auto dsn = dir / "Quorvast.dsn";
    const std::string sample = "[ODBC]\r\nDRIVER=SQLite3\r\nDBQ=/old.db\r\nPWD=secret\r\n";
    const std::string named = "[ODBC]\r\nDRIVER=SQLite3\r\nDBQ=/new.db\r\nPWD=secret\r\n";
    using std::filesystem::perms;
    for (const perms mode :
         {perms::owner_read | perms::owner_write,
          perms::owner_read | perms::owner_write | perms::group_read,
          // Beyond read, write and execute: set-group-ID, kept as it was.
          perms::owner_read | perms::owner_write | perms::group_read | perms::set_gid}) {
        std::ofstream(dsn, std::ios::binary | std::ios::trunc) << sample;
        std::filesystem::permissions(dsn, mode);
        // A group of its own (nogroup), where this user may give it one.
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(dsn.c_str(), ::getuid(), 65534), 0);
        }
        odbc::setFileDsnDatabase(dsn, "/new.db");
        EXPECT_EQ(fileBytes(dsn), named);
        struct stat st {};
        ASSERT_EQ(::stat(dsn.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(mode));
        if (root) {
            EXPECT_EQ(st.st_gid, 65534u);
        }
    }

    const auto behind = dir / "real.dsn";
    std::filesystem::remove(dsn);
    std::ofstream(behind, std::ios::binary) << sample;
    std::filesystem::create_symlink(behind, dsn);
    odbc::setFileDsnDatabase(dsn, "/new.db");
    EXPECT_TRUE(std::filesystem::is_symlink(dsn));
    EXPECT_EQ(fileBytes(behind), named);
    // A link that names its file relative to its own folder, read from
    // another current folder: the file behind it is named anew.
    std::filesystem::remove(dsn);
    std::ofstream(behind, std::ios::binary | std::ios::trunc) << sample;
    std::filesystem::create_symlink("real.dsn", dsn);
    const auto current = std::filesystem::current_path();
    std::filesystem::current_path("/");
    odbc::setFileDsnDatabase(dsn, "/new.db");
    std::filesystem::current_path(current);
    EXPECT_TRUE(std::filesystem::is_symlink(dsn));
    EXPECT_EQ(std::filesystem::read_symlink(dsn), "real.dsn");
    EXPECT_EQ(fileBytes(behind), named);

    std::filesystem::remove(behind);
    EXPECT_THROW(odbc::setFileDsnDatabase(dsn, "/new.db"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_symlink(dsn));
    EXPECT_FALSE(std::filesystem::exists(behind)) << "a link to nothing stays one";

    std::filesystem::remove(dsn);
    std::ofstream(dsn, std::ios::binary) << sample;
    std::filesystem::permissions(dsn, perms::owner_read | perms::group_read | perms::others_read);
    try {
        odbc::setFileDsnDatabase(dsn, "/new.db");
        ADD_FAILURE() << "a read-only file was named anew";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(fileBytes(dsn), sample);
}
#endif

// The driver reaches the database that the file DSN names now.
TEST(FileDsn, TheDriverReachesTheDatabaseNamedAnew) {
    FixtureDatabase first(keyTable("EVERVAL", {"first"}));
    FixtureDatabase second(keyTable("EVERVAL", {"second"}));
    odbc::setFileDsnDatabase(first.dsn(), odbcPath(second.database()));
    odbc::Connection c;
    c.setFileDsn(first.dsnPath());
    c.open();
    odbc::Query q;
    q.setDatabase(&c);
    q.setSql("SELECT ANLAGE1 FROM EVERVAL");
    q.open();
    EXPECT_EQ(readAll(q), std::vector<std::string>{"second"});
}

// A driver registered only for the other bitness is found there; one that
// is registered nowhere is not.
TEST(FileDsn, ADriverOfTheOtherBitness) {
    EXPECT_FALSE(odbc::installedForOtherBitness("Quorvast Test Driver Nowhere"));
#ifdef _WIN32
    const wchar_t* key = L"SOFTWARE\\ODBC\\ODBCINST.INI\\Quorvast Test Driver";
    constexpr REGSAM kOtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    HKEY created = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS | kOtherView,
                              nullptr, &created, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(created);
    EXPECT_TRUE(odbc::installedForOtherBitness("Quorvast Test Driver"));
    EXPECT_TRUE(odbc::installedForOtherBitness("{Quorvast Test Driver}"));
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, kOtherView, 0);
#else
    EXPECT_FALSE(odbc::installedForOtherBitness("SQLite3"));
#endif
}

// The connection strings a connect tries, in order: braced where needed,
// then bare where the braces may be what the driver manager does not take
// and the grammar reads the path whole without them. The bare form is tried
// only where no file DSN was found by the first.
TEST(ConnectionString, ABracedPathIsTriedBareOnlyWhereItReadsWhole) {
    const struct {
        std::string path;
        std::vector<std::string> tried;
    } cases[] = {
        {"C:\\Program Files\\Tool\\Quorvast.dsn",
         {"FILEDSN=C:\\Program Files\\Tool\\Quorvast.dsn"}},
        {"C:\\Program Files (x86)\\Tool\\Quorvast.dsn",
         {"FILEDSN={C:\\Program Files (x86)\\Tool\\Quorvast.dsn}",
          "FILEDSN=C:\\Program Files (x86)\\Tool\\Quorvast.dsn"}},
        {"/data/x=1/Quorvast.dsn",
         {"FILEDSN={/data/x=1/Quorvast.dsn}", "FILEDSN=/data/x=1/Quorvast.dsn"}},
        {"/data/{x/Quorvast.dsn",
         {"FILEDSN={/data/{x/Quorvast.dsn}", "FILEDSN=/data/{x/Quorvast.dsn"}},
        {"/data/a;b/Quorvast.dsn", {"FILEDSN={/data/a;b/Quorvast.dsn}"}},
        {"/data/{x}/Quorvast.dsn", {"FILEDSN={/data/{x}}/Quorvast.dsn}"}},
        {"{x}.dsn", {"FILEDSN={{x}}.dsn}"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(odbc::fileDsnConnectionStrings(c.path), c.tried) << c.path;
    }
    const struct {
        const char* state;
        const char* words;
        bool another;
    } failures[] = {
        {"IM002", "[unixODBC][Driver Manager]Data source name not found", true},
        {"HY000", "[Microsoft][ODBC Driver Manager] General error: Invalid file dsn 'C:\\x'", true},
        {"IM014", "architecture mismatch", false},
        {"HY000", "[SQLite]unable to open database file", false},
        {"08001", "Unable to connect", false},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(odbc::mayTryAnotherForm(f.state, f.words), f.another) << f.words;
    }
}

TEST(Connection, ConnectsThroughDsnWhosePathNeedsBraces) {
    FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}));
    TempDir dir("quorvast-(odd);{dir}");
    const auto dsn = dir / "Quorvast.dsn";
    testing_support::writeFileDsn(dsn, db.database());
    odbc::Connection c;
    c.setFileDsn(testing_support::odbcPath(dsn));
    c.open();
    EXPECT_TRUE(c.connected());
    Slot s(c);
    s.query.setSql("SELECT * FROM EVERVAL");
    s.query.open();
    EXPECT_EQ(readAll(s.query), (std::vector<std::string>{"1", "2"}));
}

TEST(Connection, FailsWithoutDsnFileOrDatabase) {
    FixtureDatabase db;
    odbc::Connection c;
    c.setFileDsn(testing_support::odbcPath(db.folder() / "missing.dsn"));
    EXPECT_THROW(c.open(), odbc::Error);
    EXPECT_FALSE(c.connected());

    // A DSN that names a missing database: NoCreat makes it an error.
    const auto dsn = db.folder() / "other.dsn";
    testing_support::writeFileDsn(dsn, db.folder() / "no-such.db");
    c.setFileDsn(testing_support::odbcPath(dsn));
    try {
        c.open();
        FAIL() << "connected to a missing database";
    } catch (const odbc::Error& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_FALSE(c.connected());
}

#ifndef _WIN32
// A file DSN in a very deep folder: the driver manager takes a connection
// string of up to 2,047 characters; a longer one is refused before it is
// handed over, which would otherwise end the program.
TEST(Connection, AConnectionStringLongerThanTheDriverManagerTakesIsRefused) {
    text::applyStartupFormats();  // the counts are told as the program tells them
    FixtureDatabase db(keyTable("EVERVAL", {"1"}));
    // "FILEDSN=" and a path of `chars` characters, its file written.
    auto dsnOfLength = [&db](std::size_t chars) {
        std::filesystem::path folder = db.folder();
        const std::string end = "/Quorvast.dsn";
        while (folder.native().size() + end.size() + 200 < chars) {
            folder /= std::string(199, 'd');
        }
        std::filesystem::create_directories(folder);
        const std::size_t padding = chars - folder.native().size() - end.size();
        const auto dsn = folder / (std::string(padding, 'q') + end.substr(1));
        testing_support::writeFileDsn(dsn, db.database());
        EXPECT_EQ(dsn.native().size(), chars);
        return dsn.native();
    };
    const std::size_t longest = odbc::kMaxConnectionStringChars - std::string("FILEDSN=").size();
    odbc::Connection fits;
    fits.setFileDsn(dsnOfLength(longest));
    fits.open();
    EXPECT_TRUE(fits.connected());

    odbc::Connection tooLong;
    tooLong.setFileDsn(dsnOfLength(longest + 1));
    try {
        tooLong.open();
        FAIL() << "connected by a connection string the driver manager does not take";
    } catch (const odbc::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The path of the file DSN is too long: the ODBC driver manager takes a "
                  "connection string of at most 2.047 characters, and \"FILEDSN=\" with this "
                  "path has 2.048.");
    }
    EXPECT_FALSE(tooLong.connected());
}
#endif

TEST(Query, BufferedReadingAndRecordCount) {
    FixtureDatabase db(
        keyTable("T", {"a", "NULL", " b ", "Grüße 😀", "e", "f", "g", "h", "i", "j", "k", "l"}));
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    EXPECT_EQ(s.query.recordCount(), 0u);
    s.query.setSql("SELECT * FROM T");
    s.query.open();
    EXPECT_TRUE(c.connected()) << "opening a query connects";
    EXPECT_TRUE(s.transaction.active());
    EXPECT_EQ(s.query.recordCount(), odbc::Query::kPacketRows) << "a first packet";
    EXPECT_EQ(s.query.fieldNames(), std::vector<std::string>{"ANLAGE1"});
    EXPECT_EQ(s.query.fieldIndex("anlage1"), 0) << "names ignore letter case";
    EXPECT_EQ(s.query.fieldIndex("BELNR"), -1);

    EXPECT_TRUE(s.query.readToEnd());
    EXPECT_EQ(s.query.recordCount(), 12u);
    const rows::RowSet rows = s.query.takeRows();
    EXPECT_FALSE(s.query.isOpen()) << "the rows leave the query closed";
    EXPECT_EQ(s.query.recordCount(), 0u);
    ASSERT_EQ(rows.rowCount(), 12u);
    EXPECT_EQ(rows.text(0, 0), "a") << "the first packet's rows come first";
    EXPECT_EQ(rows.text(1, 0), "") << "NULL reads as empty text";
    EXPECT_EQ(rows.text(2, 0), " b ") << "the layer does not trim";
    EXPECT_EQ(rows.text(3, 0), "Grüße 😀");
    EXPECT_EQ(rows.text(11, 0), "l");
}

// Many rows of several columns of varying length: the kept rows are stored
// in pieces, and a row may begin in one piece and end in the next.
TEST(Query, EveryKeptValueOfALargeResultStaysInItsPlace) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    constexpr int kRows = 20'000;
    s.query.setSql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kRows) +
        ") SELECT i, 'row ' || i, substr('abcdefghijklmnopqrstuvwxyz', 1, i % 27) FROM n");
    s.query.open();
    const rows::RowSet rows = testing_support::allRows(s.query);
    ASSERT_EQ(rows.rowCount(), static_cast<std::size_t>(kRows));
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (int i = 1; i <= kRows; ++i) {
        const auto row = static_cast<std::size_t>(i - 1);
        ASSERT_EQ(rows.text(row, 0), std::to_string(i));
        ASSERT_EQ(rows.text(row, 1), "row " + std::to_string(i));
        ASSERT_EQ(rows.text(row, 2), letters.substr(0, static_cast<std::size_t>(i % 27)));
    }
}

// Reading to the end tells how many rows the query holds as it goes, stops
// where it is told to, and keeps every whole row before one that cannot be
// read; the values are turned into texts beside the reading.
TEST(Query, ReadingToTheEndTellsStopsAndKeepsTheRowsBefore) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    auto numbers = [](int rows, const std::string& value) {
        return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(rows) + ") SELECT i, " + value + " FROM n";
    };
    {
        Slot s(c);
        s.query.setSql(numbers(10'000, "'v' || i"));
        s.query.open();
        std::vector<std::size_t> told;
        EXPECT_TRUE(s.query.readToEnd([&told](std::size_t rows) {
            told.push_back(rows);
            return true;
        }));
        EXPECT_EQ(told, (std::vector<std::size_t>{4096, 8192, 10'000}));
        ASSERT_EQ(s.query.recordCount(), 10'000u);
        EXPECT_EQ(s.query.takeRows().text(9'999, 1), "v10000");
    }
    {
        Slot s(c);
        s.query.setSql(numbers(10'000, "i"));
        s.query.open();
        EXPECT_FALSE(s.query.readToEnd([](std::size_t rows) { return rows < 4096; }));
        ASSERT_EQ(s.query.recordCount(), 4096u);
        EXPECT_EQ(s.query.takeRows().text(4095, 0), "4096");
    }
    {
        // Inside a transaction the driver reads row by row, so the row fails
        // where it is reached, after a first batch of rows was handed on.
        Slot s(c);
        s.transaction.start();
        s.query.setSql(
            numbers(5'000, "CASE WHEN i = 5000 THEN abs(-9223372036854775807 - 1) ELSE i END"));
        s.query.open();
        EXPECT_THROW(s.query.readToEnd(), odbc::Error);
        ASSERT_EQ(s.query.recordCount(), 4'999u);
        const rows::RowSet rows = s.query.takeRows();
        EXPECT_EQ(rows.rowCount(), 4'999u);
        EXPECT_EQ(rows.text(4'998, 1), "4999");
    }
}

// Read to the end in blocks of 4,096 rows turned into texts beside the
// reading: every row in its place at the first and last row of each block,
// whatever the count, also when the rows after the last whole block hold
// nothing but empty values; the count told at each block and at the end.
TEST(Query, ReadingToTheEndKeepsEveryBlockWhole) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    constexpr std::size_t kBlock = 4096;
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 1}) {
        for (const bool emptyTail : {false, true}) {
            const std::size_t whole = count / kBlock * kBlock;
            Slot s(c);
            s.query.setSql(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(count) + ") SELECT CASE WHEN i > " +
                std::to_string(emptyTail ? whole : count) +
                " THEN '' ELSE 'v' || i END, CASE WHEN i > " +
                std::to_string(emptyTail ? whole : count) + " THEN NULL ELSE i END FROM n" +
                (count == 0 ? " WHERE 0" : ""));
            s.query.open();
            std::vector<std::size_t> told;
            ASSERT_TRUE(s.query.readToEnd([&told](std::size_t rows) {
                told.push_back(rows);
                return true;
            }));
            const std::string at =
                std::to_string(count) + (emptyTail ? " rows, empty tail" : " rows");
            ASSERT_EQ(s.query.recordCount(), count) << at;
            const rows::RowSet rows = s.query.takeRows();
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told.back(), count) << at;
            EXPECT_EQ(told.size(), count / kBlock + 1) << at;
            for (std::size_t first = 0; first < count; first += kBlock) {
                for (const std::size_t row : {first, std::min(first + kBlock, count) - 1}) {
                    const bool empty = emptyTail && row >= whole;
                    const std::string number = empty ? "" : std::to_string(row + 1);
                    EXPECT_EQ(rows.text(row, 0), empty ? number : std::string(1, 'v') + number)
                        << at << ", row " << row;
                    EXPECT_EQ(rows.text(row, 1), number) << at << ", row " << row;
                }
            }
        }
    }
}

// A misuse of the layer by the program (a query or transaction without a
// connection, a statement not prepared, a column the result lacks) is told
// apart from a failure of the database: no odbc::Error, no SQLSTATE.
TEST(Query, AMisuseIsToldApartFromADatabaseFailure) {
    const auto misuseOnly = [](const std::function<void()>& step) {
        try {
            step();
            return std::string("nothing thrown");
        } catch (const odbc::Error& e) {
            return std::string("a database failure: ") + e.what();
        } catch (const odbc::Misuse&) {
            return std::string("misuse");
        }
    };
    odbc::Query unconnected;
    unconnected.setSql("SELECT 1");
    EXPECT_EQ(misuseOnly([&] { unconnected.open(); }), "misuse");
    odbc::Transaction transaction;
    EXPECT_EQ(misuseOnly([&] { transaction.start(); }), "misuse");
    odbc::PreparedStatement statement;
    EXPECT_EQ(misuseOnly([&] { statement.execute("1"); }), "misuse");

    FixtureDatabase db(keyTable("T", {"a"}));
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.query.setSql("SELECT * FROM T");
    s.query.open();
    EXPECT_EQ(misuseOnly([&] {
                  s.query.readColumnToEnd(
                      1, [](std::string_view) {}, [] {});
              }),
              "misuse");
    // The database's own refusal stays an odbc::Error with its SQLSTATE.
    s.query.setSql("SELECT * FROM Missing");
    EXPECT_EQ(misuseOnly([&] { s.query.open(); }).rfind("a database failure: ", 0), 0u);
}

TEST(Query, EmptyResultAndLongValues) {
    const std::string longValue(3000, 'x');
    FixtureDatabase db("CREATE TABLE E (A TEXT);" + keyTable("L", {longValue + "ü", "short"}));
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.query.setSql("SELECT * FROM E");
    s.query.open();
    EXPECT_EQ(s.query.recordCount(), 0u);
    EXPECT_EQ(s.query.fieldNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(testing_support::allRows(s.query).rowCount(), 0u);

    s.query.setSql("SELECT * FROM L");
    s.query.open();
    EXPECT_EQ(testing_support::firstValue(s.query), longValue + "ü");
}

TEST(Query, BlockReadingHandsEveryValueFromTheFirstRow) {
    std::vector<std::string> values;
    for (int i = 0; i < 2500; ++i) {
        // Appended, not "v" + ...: GCC 12 warns falsely on that form (PR 105329).
        values.push_back(i % 500 == 3 ? "NULL" : "v");
        if (values.back() == "v") {
            values.back() += std::to_string(i);
        }
    }
    values[1700] = std::string(1000, 'L') + "Ä";  // longer than a short text
    FixtureDatabase db(keyTable("T", values));
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.query.setSql("SELECT * FROM T");
    s.query.open();
    std::vector<std::string> seen;
    s.query.readColumnToEnd(
        0, [&](std::string_view v) { seen.emplace_back(v); }, [&] { seen.clear(); });
    ASSERT_EQ(seen.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(seen[i], values[i] == "NULL" ? "" : values[i]) << "row " << i;
    }
}

// Every value is read whole, whatever its column declares: in the first
// packet, in the first block and deep in a later block, with the width the
// reader chooses and with one so narrow that every such value is read again.
TEST(Query, EveryValueIsReadWholeAtAnyLength) {
    const struct {
        const char* type;
        std::string value;
    } cases[] = {
        {"INTEGER", "12345678901"},
        {"INTEGER", "-2147483648"},
        {"INTEGER", "-9223372036854775808"},
        {"VARCHAR(10)", "ABCDEFGHIJK"},
        {"TEXT", std::string(1100, 'x')},
        {"TEXT", std::string(70000, 'y')},
        // A surrogate pair split between two pieces of SQLGetData.
        {"TEXT", std::string(510, 'A') + "\U0001F600"},
    };
    constexpr std::size_t kRows = 2600;
    for (const auto& c : cases) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{10}, std::size_t{2499}}) {
            FixtureDatabase db(std::string("CREATE TABLE T (ANLAGE1 ") + c.type + ");" +
                               "INSERT INTO T WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT "
                               "i + 1 FROM n WHERE i < " +
                               std::to_string(kRows - 1) +
                               ") SELECT CASE WHEN i = " + std::to_string(at) + " THEN " +
                               testing_support::sqlText(c.value) + " ELSE i END FROM n;");
            for (const std::size_t width : {std::size_t{0}, std::size_t{3}}) {
                odbc::Connection connection;
                connection.setFileDsn(db.dsnPath());
                Slot s(connection);
                s.query.setSql("SELECT ANLAGE1 FROM T");
                s.query.open();
                odbc::Query::BlockRead how;
                how.boundChars = width;
                how.maxRows = 64;
                std::vector<std::string> seen;
                s.query.readColumnToEnd(
                    0, [&](std::string_view v) { seen.emplace_back(v); }, [&] { seen.clear(); },
                    how);
                const std::string where = std::string(c.type) + " " +
                                          std::to_string(c.value.size()) + " bytes at row " +
                                          std::to_string(at) + ", width " + std::to_string(width);
                ASSERT_EQ(seen.size(), kRows) << where;
                for (std::size_t i = 0; i < kRows; ++i) {
                    ASSERT_EQ(seen[i], i == at ? c.value : std::to_string(i))
                        << where << ", row " << i;
                }
            }
        }
    }
}

// A typed value reaches the program as the operators read it, in the
// process-wide formats, in the first packet as through the block reader.
TEST(Query, TypedValuesInTheStartupFormats) {
    text::applyStartupFormats();
    const struct {
        const char* type;
        std::string literal;
        std::string shown;
    } cases[] = {
        {"INTEGER", "0", "0"},
        {"INTEGER", "-42", "-42"},
        {"BIGINT", "9223372036854775807", "9223372036854775807"},
        {"DOUBLE", "1.5", "1,5"},
        {"DOUBLE", "770.11", "770,11"},
        {"DOUBLE", "0.1", "0,1"},
        {"DOUBLE", "-2.0", "-2"},
        {"DOUBLE", "4711.0", "4711"},
        {"DOUBLE", "1e20", "1E20"},
        {"DOUBLE", "1e-7", "1E-7"},
        {"DOUBLE", "1.7976931348623157e308", "1,79769313486232E308"},
        {"DOUBLE", "-1.7976931348623157e308", "-1,79769313486232E308"},
        {"DOUBLE", "0.00001", "0,00001"},
        {"REAL", "0.1 + 0.2", "0,3"},
        {"NUMERIC(19,4)", "770.11", "770,11"},
        {"NUMERIC(19,4)", "12.0", "12"},
        {"DATE", "'2018-11-20'", "20.11.2018"},
        {"TIMESTAMP", "'2018-11-20 00:00:00'", "20.11.2018"},
        {"TIMESTAMP", "'2023-01-24 06:54:38'", "24.01.2023 06:54:38"},
        {"TIME", "'07:05:09'", "07:05:09"},
        {"BOOLEAN", "1", "True"},
        {"BOOLEAN", "0", "False"},
        {"VARCHAR(20)", "'770.11'", "770.11"},
        {"TEXT", testing_support::sqlText(std::string(70000, 'z')), std::string(70000, 'z')},
        {"DOUBLE", "NULL", ""},
    };
    // The value stands in row 1 (the first packet) and in row 12 (the first
    // block after it); the rows between are NULL.
    std::string sql;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string table = "T";
        table += std::to_string(i);
        sql += "CREATE TABLE " + table + " (V " + cases[i].type + ");";
        for (int row = 0; row < 12; ++row) {
            const bool valueRow = row == 0 || row == 11;
            sql += "INSERT INTO " + table + " VALUES (" +
                   (valueRow ? cases[i].literal : std::string("NULL")) + ");";
        }
    }
    FixtureDatabase db(sql);
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Slot s(c);
        s.query.setSql("SELECT V FROM T" + std::to_string(i));
        s.query.open();
        std::vector<std::string> seen;
        s.query.readColumnToEnd(
            0, [&](std::string_view v) { seen.emplace_back(v); }, [&] { seen.clear(); });
        ASSERT_EQ(seen.size(), 12u);
        // The first packet is read value by value, the rest in blocks.
        EXPECT_EQ(seen[0], cases[i].shown) << cases[i].type << " " << cases[i].literal;
        EXPECT_EQ(seen[11], cases[i].shown)
            << "block reader: " << cases[i].type << " " << cases[i].literal;
    }
}

TEST(Transaction, WorkIsCommittedWhenTheConnectionCloses) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.query.setSql("INSERT INTO T VALUES (42)");
    EXPECT_THROW(s.query.open(), odbc::Error) << "no result set to show";
    EXPECT_FALSE(s.query.isOpen());
    EXPECT_TRUE(s.transaction.active());
    c.close();
    EXPECT_FALSE(s.transaction.active());

    odbc::Connection fresh;
    fresh.setFileDsn(db.dsnPath());
    Slot t(fresh);
    t.query.setSql("SELECT * FROM T");
    t.query.open();
    EXPECT_EQ(readAll(t.query), std::vector<std::string>{"42"});
}

TEST(Transaction, RollbackEndActionDropsTheWork) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.transaction.setEndAction(odbc::Transaction::EndAction::Rollback);
    s.query.setSql("INSERT INTO T VALUES (1)");
    EXPECT_THROW(s.query.open(), odbc::Error);
    c.close();
    s.query.setSql("SELECT COUNT(*) FROM T");
    s.query.open();  // reconnects through the same DSN
    EXPECT_EQ(testing_support::firstValue(s.query), "0");
}

// A transaction as a scope keeps its work only when committed: left without
// a commit, by its end or by a throw, it rolls back, whatever end action
// the transaction had before.
TEST(Transaction, AScopeKeepsItsWorkOnlyWhenCommitted) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    auto insert = [&s](int value) {
        s.query.setSql("INSERT INTO T VALUES (" + std::to_string(value) + ")");
        EXPECT_THROW(s.query.open(), odbc::NoResultSet);
    };
    s.transaction.setEndAction(odbc::Transaction::EndAction::Commit);
    {
        const odbc::TransactionScope left(s.transaction);
        insert(1);
    }
    EXPECT_FALSE(s.transaction.active());
    try {
        const odbc::TransactionScope thrown(s.transaction);
        insert(2);
        throw std::runtime_error("a step failed");
    } catch (const std::runtime_error&) {
    }
    {
        odbc::TransactionScope committed(s.transaction);
        insert(3);
        committed.commit();
    }
    c.close();
    s.query.setSql("SELECT A FROM T");
    s.query.open();
    EXPECT_EQ(readAll(s.query), std::vector<std::string>{"3"});
}

// A result read inside a transaction comes row by row, not whole at its
// opening: a row that fails late fails only when it is reached. (A viewer
// of millions of rows would otherwise hold the driver's copy of them all.)
TEST(Transaction, AQueryInsideOneReadsRowByRow) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.transaction.start();
    s.query.setSql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "SELECT CASE WHEN i = 5000 THEN abs(-9223372036854775807 - 1) ELSE i END FROM n");
    ASSERT_NO_THROW(s.query.open());
    EXPECT_EQ(s.query.recordCount(), odbc::Query::kPacketRows);
    EXPECT_THROW(s.query.readToEnd(), odbc::Error);
    EXPECT_TRUE(s.transaction.active());
}

// Another program reads inside a transaction, so a commit cannot take its
// lock: the transaction is rolled back at once, and the connection, still
// open, holds no lock that would keep other programs from writing.
TEST(Transaction, ACommitThatFailsIsRolledBackAndThrown) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    db.setLockWait(100);
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.transaction.setEndAction(odbc::Transaction::EndAction::Commit);
    s.transaction.start();
    odbc::PreparedStatement insert;
    insert.prepare(c, "INSERT INTO T (A) VALUES (?)");
    insert.execute("1");
    {
        testing_support::OpenedQuery reader(db.dsnPath(), "SELECT * FROM T", true);
        reader.query.readToEnd();
        EXPECT_THROW(s.transaction.end(), odbc::Error);
        EXPECT_FALSE(s.transaction.active());
    }
    ASSERT_TRUE(c.connected());
    EXPECT_NO_THROW(db.execute("INSERT INTO T VALUES (2)"));
    testing_support::OpenedQuery rows(db.dsnPath(), "SELECT A FROM T");
    EXPECT_EQ(readAll(rows.query), std::vector<std::string>{"2"});
}

// Work pending outside any transaction object keeps the driver from
// disconnecting: closing rolls it back and disconnects all the same.
TEST(Connection, CloseRollsBackPendingWorkAndLetsGo) {
    FixtureDatabase db("CREATE TABLE T (A INT);");
    db.setLockWait(100);
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    c.open();
    c.setAutoCommit(false);
    odbc::PreparedStatement insert;
    insert.prepare(c, "INSERT INTO T (A) VALUES (?)");
    insert.execute("1");
    c.close();
    EXPECT_FALSE(c.connected());
    EXPECT_NO_THROW(db.execute("INSERT INTO T VALUES (2)"));
    testing_support::OpenedQuery rows(db.dsnPath(), "SELECT A FROM T");
    EXPECT_EQ(readAll(rows.query), std::vector<std::string>{"2"});
}

TEST(Query, DropOfMissingTableFailsWithoutHarmingTheConnection) {
    FixtureDatabase db(keyTable("T", {"1"}));
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.query.setSql("DROP TABLE NO_SUCH_TABLE");
    EXPECT_THROW(s.query.open(), odbc::Error);
    EXPECT_TRUE(c.connected());
    s.query.setSql("SELECT * FROM T");
    s.query.open();
    EXPECT_EQ(readAll(s.query), std::vector<std::string>{"1"});
}

TEST(Query, RepeatedFieldNamesAreMadeUnique) {
    FixtureDatabase db("CREATE TABLE A (K TEXT, V TEXT); INSERT INTO A VALUES ('1','x');");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.query.setSql("SELECT A.K, A.*, * FROM A");
    s.query.open();
    EXPECT_EQ(s.query.fieldNames(), (std::vector<std::string>{"K", "K_1", "V", "K_2", "V_1"}));
}

TEST(PreparedStatement, TextParameterIsDataNotSql) {
    FixtureDatabase db("CREATE TABLE T (A TEXT);");
    odbc::Connection c;
    c.setFileDsn(db.dsnPath());
    Slot s(c);
    s.transaction.start();
    odbc::PreparedStatement insert;
    insert.prepare(c, "INSERT INTO T (A) VALUES (?)");
    insert.execute("1'); DROP TABLE T; --");
    insert.execute("Grüße");
    s.query.setSql("SELECT * FROM T");
    s.query.open();
    EXPECT_EQ(readAll(s.query), (std::vector<std::string>{"1'); DROP TABLE T; --", "Grüße"}));
}

}  // namespace
