// The real program's command line: what it refuses, and the file DSN it is
// given, as a scheduled task meets them.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <set>
#include <string>

#include "fixture_database.h"
#include "temp_dir.h"

using testing_support::FixtureDatabase;
using testing_support::keyTable;
using testing_support::TempDir;

namespace {

struct Ended {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program in `folder`. A window that opened by mistake would never
// end (the offscreen platform lets it open): the wait fails the test then.
Ended run(const QStringList& arguments, const std::filesystem::path& folder) {
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(folder.string()));
    program.start(QStringLiteral(QUORVAST_EXECUTABLE), arguments);
    if (!program.waitForFinished(20'000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

std::set<std::filesystem::path> entries(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> names;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(folder, ignored)) {
        names.insert(e.path());
    }
    return names;
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
  private slots:
    // A mistyped option or a stray word opens no window and checks nothing:
    // status 2, the right form named on standard error.
    void mistakenCommandLinesAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("--chek") << QStringList{"--chek"} << "Unknown option 'chek'";
        QTest::newRow("-check") << QStringList{"-check"} << "Unknown options";
        QTest::newRow("/check") << QStringList{"/check"} << "Unknown argument: /check";
        QTest::newRow("--CHECK") << QStringList{"--CHECK"} << "Unknown option 'CHECK'";
        QTest::newRow("--check=1") << QStringList{"--check=1"} << "Unexpected value";
        QTest::newRow("a stray word") << QStringList{"stray"} << "Unknown argument: stray";
        QTest::newRow("a DSN without --dsn")
            << QStringList{"--check", "D:\\other.dsn"} << "Unknown argument: D:\\other.dsn";
        QTest::newRow("--dsn without --check")
            << QStringList{"--dsn", "other.dsn"} << "--dsn goes with --check or --set-database";
        QTest::newRow("--check with --set-database")
            << QStringList{"--check", "--set-database", "C:\\db.accdb"}
            << "--check and --set-database are given one at a time";
        QTest::newRow("--keep-existing alone")
            << QStringList{"--keep-existing"} << "--keep-existing goes with --set-database";
        QTest::newRow("--set-database without its path")
            << QStringList{"--set-database"} << "Missing value after '--set-database'";
    }
    void mistakenCommandLinesAreRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        TempDir here;
        const Ended e = run(arguments, here.path());
        QCOMPARE(e.status, 2);
        QCOMPARE(e.out, QString());
        QVERIFY2(e.err.contains(said), qPrintable(e.err));
        QVERIFY2(e.err.contains("quorvast --check [--dsn FILE]"), qPrintable(e.err));
        QVERIFY(std::filesystem::is_empty(here.path()));
    }

    // A file DSN that is not there, or not named *.dsn, is told by its full
    // path, and nothing is created anywhere (unixODBC would create it empty,
    // a relative one in its own folder of file DSNs).
    void unusableFileDsnIsToldByPathAndNothingIsCreated_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing, relative") << "missing.dsn"
                                           << "is not there or cannot be read";
        QTest::newRow("missing, no extension") << "missing"
                                               << "is not there or cannot be read";
        QTest::newRow("there, named .txt") << "conf.txt"
                                           << "does not end in .dsn";
        // unixODBC compares the extension exactly: it would look for UPPER.DSN.dsn.
        QTest::newRow("there, named .DSN") << "UPPER.DSN"
                                           << "does not end in .dsn";
    }
    void unusableFileDsnIsToldByPathAndNothingIsCreated() {
        QFETCH(QString, given);
        QFETCH(QString, said);
        FixtureDatabase db(keyTable("EVERVAL", {"1"}) + keyTable("ETTIFNVAL", {"1"}));
        std::filesystem::copy_file(db.dsn(), db.folder() / "conf.txt");
        std::filesystem::copy_file(db.dsn(), db.folder() / "UPPER.DSN");
        const std::filesystem::path systemDsns = "/etc/ODBCDataSources";
        const auto folderBefore = entries(db.folder());
        const auto systemBefore = entries(systemDsns);
        const Ended e = run({"--check", "--dsn", given}, db.folder());
        QCOMPARE(e.status, 2);
        QCOMPARE(e.out, QString());
        const QString full = QString::fromStdString((db.folder() / given.toStdString()).string());
        QVERIFY2(e.err.startsWith("Database Access was not successful!\n"), qPrintable(e.err));
        QVERIFY2(e.err.contains(full + " " + said), qPrintable(e.err));
        QVERIFY2(!e.err.contains("32-bit"), qPrintable(e.err));
        QVERIFY(entries(db.folder()) == folderBefore);
        QVERIFY(entries(systemDsns) == systemBefore);
    }

    // A file DSN whose name is not valid UTF-8 (Latin-1, as old shares have
    // it) is found by the bytes it was given as, and named by them.
    void aFileDsnNamedInLatin1IsFound() {
        FixtureDatabase db(keyTable("EVERVAL", {"1"}) + keyTable("ETTIFNVAL", {"1"}));
        const std::string latin1 = "caf\xe9.dsn";
        std::filesystem::copy_file(db.dsn(), db.folder() / latin1);
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(db.folder().string()));
        // QProcess would hand the name on as UTF-8: the shell hands the bytes.
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("exec \"$0\" --check --dsn \"$(printf 'caf\\351.dsn')\""),
                       QStringLiteral(QUORVAST_EXECUTABLE)});
        QVERIFY(program.waitForFinished(20'000));
        const QByteArray out = program.readAllStandardOutput();
        QCOMPARE(program.exitCode(), 0);
        const QByteArray named =
            QByteArray::fromStdString("DSN " + (db.folder() / latin1).string());
        QVERIFY2(out.startsWith(named), out.constData());
    }

    // A file DSN too deep for the driver manager's connection string is
    // refused before connecting (which would end the program), with the limit.
    void aFileDsnTooDeepIsRefusedWithTheLimit() {
        FixtureDatabase db(keyTable("EVERVAL", {"1"}) + keyTable("ETTIFNVAL", {"1"}));
        std::filesystem::path deep = db.folder();
        while (deep.native().size() < 2100) {
            deep /= std::string(200, 'd');
        }
        std::filesystem::create_directories(deep);
        std::filesystem::copy_file(db.dsn(), deep / "Quorvast.dsn");
        const Ended e =
            run({"--check", "--dsn", QString::fromStdString((deep / "Quorvast.dsn").string())},
                db.folder());
        QCOMPARE(e.status, 2);
        QVERIFY2(e.err.contains("the ODBC driver manager takes a connection string of at most "
                                "2.047 characters"),
                 qPrintable(e.err));
    }

    // A relative --dsn is found in the current folder; the summary, naming
    // the file DSN that was read, is all that goes to standard output, the
    // messages go to standard error, and the stamps are written in the
    // program's formats by a process that set them itself.
    void relativeFileDsnIsReadFromTheCurrentFolder() {
        FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1"}));
        const Ended e = run({"--check", "--dsn", "Quorvast.dsn"}, db.folder());
        QCOMPARE(e.status, 1);
        QVERIFY2(e.out.startsWith("DSN " + QString::fromStdString(db.dsnPath()) +
                                  "; EVER 2, ETTIFN 1, listed 1; written: "),
                 qPrintable(e.out + e.err));
        QCOMPARE(e.out.count('\n'), 1);
        QVERIFY2(e.err.contains("\nData successfully analized!\n"), qPrintable(e.err));
        QFile stamps(QStringLiteral("/tmp/startstopanl.txt"));
        QVERIFY(stamps.open(QIODevice::ReadOnly));
        const QRegularExpression shape(
            QStringLiteral("^Start: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d; "
                           "Stop: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\r\\n$"));
        const QString line = QString::fromUtf8(stamps.readAll());
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
    }

    // --set-database names the database in the file DSN it is given and ends
    // with status 0: the bytes of the path as the shell handed them (Latin-1
    // here), every other line of the file as it was.
    void setDatabaseNamesTheDatabaseInTheFileDsn() {
        TempDir here;
        std::filesystem::path dsn = here / "Quorvast.dsn";
        QFile sample(QString::fromStdString(dsn.string()));
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.write("[ODBC]\r\nDRIVER=SQLite3\r\nDBQ=/old.db\r\nReadOnly=1\r\n");
        sample.close();
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(here.path().string()));
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("exec \"$0\" --dsn Quorvast.dsn --set-database "
                                      "\"$(printf '/daten/Gr\\374\\337e.db')\""),
                       QStringLiteral(QUORVAST_EXECUTABLE)});
        QVERIFY(program.waitForFinished(20'000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QCOMPARE(sample.readAll(), QByteArray("[ODBC]\r\nDRIVER=SQLite3\r\nDBQ=/daten/Gr\xfc\xdf"
                                              "e.db\r\nReadOnly=1\r\n"));
        const QByteArray out = program.readAllStandardOutput();
        QVERIFY2(out.startsWith(QByteArray::fromStdString("DSN " + dsn.string() + "; database ")),
                 out.constData());
    }

    // With --keep-existing (as the installer writes the sample), a missing
    // file DSN is written as the package's sample is, and one that is there
    // is kept, whatever path is given.
    void keepExistingWritesOnlyWhereNoFileDsnIsThere() {
        TempDir here;
        QFile sample(QStringLiteral(QUORVAST_SOURCE_DIR "/packaging/windows/Quorvast.dsn"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray expected = sample.readAll();
        QFile dsn(QString::fromStdString((here / "Quorvast.dsn").string()));
        const QStringList paths{"C:\\Daten\\Anlagen.accdb", "D:\\other.accdb"};
        for (const QString& path : paths) {
            const Ended e = run(
                {"--set-database", path, "--keep-existing", "--dsn", dsn.fileName()}, here.path());
            QCOMPARE(e.status, 0);
            QVERIFY(dsn.open(QIODevice::ReadOnly));
            QCOMPARE(dsn.readAll().replace("\r\n", "\n"), expected);
            dsn.close();
        }
    }

    // A path that would become a setting of its own, or a file that is no
    // file DSN, is refused with status 2 and the reason; the file stays.
    void setDatabaseRefusesWhatCannotStandInTheFile_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("said");
        const QByteArray sample("[ODBC]\r\nDRIVER=SQLite3\r\nDBQ=/old.db\r\n");
        QTest::newRow("a semicolon") << sample << "/db.accdb;PWD=x"
                                     << "a semicolon";
        QTest::newRow("empty") << sample << ""
                               << "The database path is empty.";
        QTest::newRow("no [ODBC] section") << QByteArray("DBQ=/old.db\r\n") << "/new.db"
                                           << "holds no [ODBC] section";
        QTest::newRow("a relative path") << sample << "db/new.db"
                                         << "is not whole";
        QTest::newRow("a name --check refuses") << sample << "/new.db"
                                                << "does not end in .dsn";
    }
    void setDatabaseRefusesWhatCannotStandInTheFile() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, database);
        QFETCH(QString, said);
        TempDir here;
        // unixODBC looks for "<name>.dsn" where a name ends otherwise.
        const QString name = QString::fromUtf8(QTest::currentDataTag()) == "a name --check refuses"
                                 ? QStringLiteral("QUORVAST.DSN")
                                 : QStringLiteral("Quorvast.dsn");
        QFile dsn(QString::fromStdString((here / name.toStdString()).string()));
        QVERIFY(dsn.open(QIODevice::WriteOnly));
        dsn.write(contents);
        dsn.close();
        const Ended e = run({"--set-database", database, "--dsn", name}, here.path());
        QCOMPARE(e.status, 2);
        QCOMPARE(e.out, QString());
        QVERIFY2(e.err.startsWith(dsn.fileName() + " was not changed: "), qPrintable(e.err));
        QVERIFY2(e.err.contains(said), qPrintable(e.err));
        QVERIFY(dsn.open(QIODevice::ReadOnly));
        QCOMPARE(dsn.readAll(), contents);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
