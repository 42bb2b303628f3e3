// The file formats and texts the program writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "check/result_files.h"
#include "check/result_grid.h"
#include "files/exclusive_file.h"
#include "files/text_file.h"
#include "rows/row_filter.h"
#include "rows/row_order.h"
#include "temp_dir.h"
#include "text/cell_match.h"
#include "text/collation.h"
#include "text/date_time_text.h"
#include "text/grid_file.h"
#include "text/large_blocks.h"
#include "text/semicolon_export.h"
#include "text/trim.h"
#include "text/typed_text.h"
#include "text/utf.h"

using testing_support::TempDir;

namespace {

std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// The C library takes the large-block setting (where it is glibc).
TEST(LargeBlocks, TheSettingIsTaken) {
    EXPECT_TRUE(text::keepLargeBlocksMapped());
}

TEST(Trim, RemovesControlCharactersAndBlanksAtBothEnds) {
    EXPECT_EQ(text::trim(" 4711 "), "4711");
    EXPECT_EQ(text::trim("\t\r\n\x01 47 11\x1f "), "47 11");
    EXPECT_EQ(text::trim(" \t "), "");
    EXPECT_EQ(text::trim("Grüße\xC2\xA0"), "Grüße\xC2\xA0") << "bytes above 32 stay";
}

TEST(Utf, RoundTripsAndReplacesBrokenInput) {
    const std::string s = "A Grüße € 😀";
    EXPECT_EQ(text::toUtf8(text::toUtf16(s)), s);
    EXPECT_EQ(text::toUtf16("😀").size(), 2u);
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(text::toUtf8(std::u16string_view(lone, 3)),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(text::toUtf8(text::toUtf16("a\xFF"
                                         "b")),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(DateTimeText, StartupFormats) {
    text::applyStartupFormats();
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    EXPECT_EQ(text::dateText(t), "05.03.2024");
    EXPECT_EQ(text::timeText(t), "09:07:03");
    EXPECT_EQ(text::formatDateTime("hh:nn", t), "09:07");
    t.tm_year = 99 - 1900;  // a year of two digits is written with four
    t.tm_mon = 11;
    t.tm_mday = 31;
    EXPECT_EQ(text::dateText(t), "31.12.0099");
    EXPECT_EQ(text::formatDateTime("d.m.yy", t), "31.12.99");
    const std::string now = text::currentDateTimeText();
    ASSERT_EQ(now.size(), 19u) << now;
    EXPECT_EQ(now[2], '.');
    EXPECT_EQ(now[5], '.');
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[13], ':');
    EXPECT_EQ(now[16], ':');
    // Counts are grouped in threes, as the operators write them.
    for (const auto& [count, shown] :
         std::vector<std::pair<std::size_t, std::string>>{{0, "0"},
                                                          {999, "999"},
                                                          {1000, "1.000"},
                                                          {2109198, "2.109.198"},
                                                          {100000, "100.000"}}) {
        EXPECT_EQ(text::countText(count), shown);
    }
}

TEST(GridFile, CellQuoting) {
    const struct {
        std::string cell;
        std::string written;
    } cases[] = {
        {"4711", "4711"},       {"", ""},
        {"47 11", "\"47 11\""}, {"47,11", "\"47,11\""},
        {"4\"7", "\"4\"\"7\""}, {"a\tb", "\"a\tb\""},
        {"Grüße", "Grüße"},     {"x;y", "x;y"},
    };
    for (const auto& c : cases) {
        std::string line;
        text::appendGridCell(line, c.cell);
        EXPECT_EQ(line, c.written) << c.cell;
    }
    EXPECT_EQ(text::gridRowLine(2, [](int) { return std::string(); }), ",");
    EXPECT_EQ(text::gridRowLine(1, [](int) { return std::string(); }), "\"\"")
        << "a row of one empty cell";
    EXPECT_EQ(text::gridRowLine(3, [](int c) { return std::to_string(c); }), "0,1,2");
}

TEST(GridFile, ResultGridByteForByte) {
    TempDir dir;
    check::ResultGrid grid;
    check::saveGrid(grid, dir / "none.txt");
    EXPECT_EQ(readBytes(dir / "none.txt"), "5000\r\n2\r\nNR,ANLAGE\r\n" + repeat(",\r\n", 4999));

    grid.beginRun();
    grid.appendListed("4711");
    grid.appendListed("a \"b\",c");
    check::saveGrid(grid, dir / "two.txt");
    EXPECT_EQ(
        readBytes(dir / "two.txt"),
        "5002\r\n2\r\nNR,ANLAGE\r\n1,4711\r\n2,\"a \"\"b\"\",c\"\r\n" + repeat(",\r\n", 4999));
}

TEST(ResultGrid, ANewRunEmptiesBothColumnsButKeepsTheRowCount) {
    check::ResultGrid grid;
    grid.beginRun();
    for (const char* k : {"A", "B", "C"}) {
        grid.appendListed(k);
    }
    EXPECT_EQ(grid.rowCount(), 5003);
    grid.beginRun();
    EXPECT_EQ(grid.diffCount(), 0);
    EXPECT_EQ(grid.cell(1, 0), "");
    EXPECT_EQ(grid.cell(1, 1), "") << "no installation of the earlier run is left";
    grid.appendListed("X");
    EXPECT_EQ(grid.rowCount(), 5004);
    EXPECT_EQ(grid.cell(0, 0), "NR");
    EXPECT_EQ(grid.cell(0, 1), "ANLAGE");
    EXPECT_EQ(grid.cell(1, 0), "1");
    EXPECT_EQ(grid.cell(1, 1), "X");
    EXPECT_EQ(grid.cell(2, 0), "");
    EXPECT_EQ(grid.cell(2, 1), "");
    EXPECT_EQ(grid.cell(3, 1), "");
    EXPECT_EQ(grid.cell(5004, 1), "") << "outside the grid";
}

// The run lists into blocks and hands each finished one to the window's own
// grid; both read every row from its own block, at the first and the last
// row of each, whatever the blocks' sizes (one row, several, and rows still
// open after the last).
TEST(ResultGrid, EveryRowIsReadFromItsOwnBlock) {
    const std::vector<std::vector<int>> blockSizes = {{1}, {3}, {1, 1, 1}, {2, 1, 3}, {4, 1, 2, 5}};
    for (const auto& sizes : blockSizes) {
        check::ResultGrid run;
        check::ResultGrid window;
        run.beginRun();
        window.beginRun();
        std::vector<std::string> listed;
        for (const int size : sizes) {
            for (int i = 0; i < size; ++i) {
                listed.push_back(std::to_string(listed.size() + 1));
                listed.back().insert(0, 1, 'I');
                run.appendListed(listed.back());
            }
            window.appendBlock(run.finishBlock());
        }
        listed.push_back("open");
        run.appendListed(listed.back());
        ASSERT_EQ(window.diffCount() + 1, run.diffCount());
        for (std::size_t row = 1; row <= listed.size(); ++row) {
            const int r = static_cast<int>(row);
            EXPECT_EQ(run.cell(r, 1), listed[row - 1]) << "run, row " << row;
            EXPECT_EQ(run.cell(r, 0), std::to_string(row));
            if (row < listed.size()) {
                EXPECT_EQ(window.cell(r, 1), listed[row - 1]) << "window, row " << row;
            }
        }
        EXPECT_EQ(window.cell(static_cast<int>(listed.size()), 1), "") << "not handed over yet";
    }
}

TEST(TextFile, ReplacesAndEndsEveryLineWithCrLf) {
    TempDir dir;
    const auto file = dir / "startstopanl.txt";
    files::writeLines(file, {"old", "longer old content"});
    check::saveStartStop("24.12.2024 17:05:09", "24.12.2024 17:31:40", file);
    EXPECT_EQ(readBytes(file), "Start: 24.12.2024 17:05:09; Stop: 24.12.2024 17:31:40\r\n");
    EXPECT_THROW(files::writeLines(dir / "no-folder" / "x.txt", {"a"}), std::runtime_error);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "nothing but the file is left in the folder";
}

// A line longer than the writer's buffer goes to the file in its place,
// after the short lines before it and before the ones after it.
TEST(TextFile, ALongLineStandsBetweenItsNeighbours) {
    TempDir dir;
    const std::string longLine(70'000, 'x');
    files::writeLines(dir / "long.txt", {"before", longLine, "after"});
    EXPECT_EQ(readBytes(dir / "long.txt"), "before\r\n" + longLine + "\r\nafter\r\n");
}

// A file is only ever created new: an existing file and a link at the name,
// even one that points nowhere, are refused and left as they are.
TEST(ExclusiveFile, RefusesAnExistingFileAndALink) {
    TempDir dir;
    files::writeLines(dir / "there.txt", {"somebody's"});
    const std::string there = readBytes(dir / "there.txt");
    files::ExclusiveFile file;
    EXPECT_FALSE(file.create(dir / "there.txt"));
    EXPECT_EQ(readBytes(dir / "there.txt"), there);
#ifndef _WIN32
    std::filesystem::create_symlink(dir / "nowhere.txt", dir / "dangling.txt");
    EXPECT_FALSE(file.create(dir / "dangling.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.txt"));
#endif
    EXPECT_TRUE(file.create(dir / "new.txt"));
}

#ifndef _WIN32
// The output folder may be shared (/tmp/): what another user left at the
// names a write might use, a link to the operator's own file among them, is
// neither followed nor touched, and the result is a file of its own.
TEST(TextFile, NamesPlantedInTheFolderAreNeitherFollowedNorTouched) {
    TempDir dir;
    TempDir elsewhere;
    const auto victim = elsewhere / "victim.txt";
    files::writeLines(victim, {"the operator's own file"});
    const std::string victimBytes = readBytes(victim);
    const auto file = dir / "diff_anlagen1.txt";
    std::filesystem::create_symlink(victim, dir / "diff_anlagen1.txt.partial");
    files::writeLines(dir / "planted.txt", {"somebody else's"});
    std::filesystem::copy_file(dir / "planted.txt", dir / "startstopanl.txt.partial");

    check::ResultGrid grid;
    grid.appendListed("4000000001");
    check::saveGrid(grid, file);
    check::saveStartStop("24.12.2024 17:05:09", "24.12.2024 17:31:40", dir / "startstopanl.txt");

    EXPECT_EQ(readBytes(victim), victimBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "diff_anlagen1.txt.partial"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / "diff_anlagen1.txt.partial"), victim);
    EXPECT_EQ(readBytes(dir / "startstopanl.txt.partial"), readBytes(dir / "planted.txt"));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(readBytes(file),
              "5001\r\n2\r\nNR,ANLAGE\r\n1,4000000001\r\n" + repeat(",\r\n", 4999));
    EXPECT_EQ(readBytes(dir / "startstopanl.txt"),
              "Start: 24.12.2024 17:05:09; Stop: 24.12.2024 17:31:40\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5)
        << "the two results beside the three planted names, nothing else";
}

// A write that fails half-way (the file-size limit stands in for a full
// disk) leaves the last good file byte for byte, and nothing beside it.
TEST(TextFile, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const auto file = dir / "diff_anlagen1.txt";
    files::writeLines(file, {"the last good result"});
    const std::string old = readBytes(file);

    struct FileSizeLimit {
        rlimit before{};
        explicit FileSizeLimit(rlim_t bytes) {
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &before);
            rlimit limited = before;
            limited.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before); }
    };
    {
        FileSizeLimit limit(100'000);
        EXPECT_THROW(files::writeLines(file, std::vector<std::string>(20'000, "4000000001")),
                     std::runtime_error);
        check::ResultGrid grid;
        for (int i = 0; i < 20'000; ++i) {
            grid.appendListed("4000000001");
        }
        EXPECT_THROW(check::saveGrid(grid, file), std::runtime_error);
    }
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// What killed runs left of a result is removed by the next run that writes
// it: this user's stale partial files of that name, and nothing else.
TEST(TextFile, StalePartialFilesOfTheResultAreRemovedAndNothingElse) {
    TempDir dir;
    const auto stale = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    auto plant = [&dir](const std::string& name, std::filesystem::file_time_type written) {
        files::writeLines(dir / "source.txt", {"left behind"});
        std::filesystem::rename(dir / "source.txt", dir / name);
        std::filesystem::last_write_time(dir / name, written);
    };
    const std::string killed = "diff_anlagen1.txt.0123456789abcdef.partial";
    plant(killed, stale);
    const struct {
        const char* name;
        const char* why;
    } kept[] = {
        {"diff_anlagen1.txt.fedcba9876543210.partial", "fresh: a running check may write it"},
        {"startstopanl.txt.0123456789abcdef.partial", "another result's"},
        {"diff_anlagen2.txt.0123456789abcdef.partial", "another result's, of the same length"},
        {"diff_anlagen1.txt.0123456789abcdeg.partial", "not a name the writer makes"},
        {"diff_anlagen1.txt.0123456789ABCDEF.partial", "upper case: not a name the writer makes"},
        {"diff_anlagen1.txt.partial", "not a name the writer makes"},
        {"diff_anlagen1.txt.0123456789abcdef.partial.x", "not a name the writer makes"},
    };
    for (const auto& k : kept) {
        plant(k.name,
              k.name == kept[0].name ? std::filesystem::file_time_type::clock::now() : stale);
    }
    // A stale link of the partial form is somebody's trap, not ours.
    TempDir elsewhere;
    files::writeLines(elsewhere / "victim.txt", {"the operator's own file"});
    const std::string link = "diff_anlagen1.txt.00000000000000aa.partial";
    std::filesystem::create_symlink(elsewhere / "victim.txt", dir / link);
    // A stale second name of a file elsewhere: removing it would empty
    // nothing of ours, but it is not a file the writer made.
    const std::string hardLink = "diff_anlagen1.txt.00000000000000cc.partial";
    files::writeLines(elsewhere / "linked.txt", {"the operator's other file"});
    std::filesystem::create_hard_link(elsewhere / "linked.txt", dir / hardLink);
    std::filesystem::last_write_time(dir / hardLink, stale);

    files::writeLines(dir / "diff_anlagen1.txt", {"the new result"});

    EXPECT_FALSE(std::filesystem::exists(dir / killed));
    for (const auto& k : kept) {
        EXPECT_TRUE(std::filesystem::exists(dir / k.name)) << k.name << ": " << k.why;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / link));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "victim.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / hardLink));
}

// What a writer leaves when it is killed half-way (SIGKILL, which nothing
// catches), under the name it made itself: the next run that writes the
// same file removes it once it is older than a running check could be, and
// leaves it while it may still be written.
TEST(TextFile, AKilledWritersPartialFileIsRemovedOnceStale) {
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const auto age : {files::kStalePartialAge + std::chrono::minutes(1),
                           files::kStalePartialAge - std::chrono::minutes(1)}) {
        TempDir dir;
        EXPECT_EXIT(
            {
                files::TextFileWriter writer(dir / "diff_anlagen1.txt");
                writer.writeLine(std::string(100'000, 'x'));
                std::raise(SIGKILL);
            },
            testing::KilledBySignal(SIGKILL), "");
        std::vector<std::filesystem::path> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            left.push_back(entry.path());
        }
        ASSERT_EQ(left.size(), 1u) << "the killed writer left its partial file";
        std::filesystem::last_write_time(left[0],
                                         std::filesystem::file_time_type::clock::now() - age);
        files::writeLines(dir / "diff_anlagen1.txt", {"the next run's"});
        const bool stale = age > files::kStalePartialAge;
        EXPECT_EQ(std::filesystem::exists(left[0]), !stale) << left[0].filename();
        EXPECT_EQ(readBytes(dir / "diff_anlagen1.txt"), "the next run's\r\n");
    }
}

// Another user's stale file of the partial form is not this user's to remove.
TEST(TextFile, AnotherUsersStalePartialFileStays) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can plant another user's file";
    }
    TempDir dir;
    const std::string foreign = "diff_anlagen1.txt.00000000000000bb.partial";
    files::writeLines(dir / foreign, {"another user's"});
    std::filesystem::last_write_time(
        dir / foreign, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_EQ(::chown((dir / foreign).c_str(), 65534, 65534), 0);
    files::writeLines(dir / "diff_anlagen1.txt", {"the new result"});
    EXPECT_TRUE(std::filesystem::exists(dir / foreign));
}

// An end from outside that comes while steps are held together takes effect
// once they are done, with the signal's own status.
TEST(TextFile, AnEndHeldOffComesAfterTheStepsHeldTogether) {
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    EXPECT_EXIT(
        {
            {
                const files::EndingHeldOff together;
                std::raise(SIGTERM);
                files::writeLines(dir / "done.txt", {"the steps held together"});
            }
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(std::filesystem::exists(dir / "done.txt"));
}

// A run ended by a signal while it writes removes its partial file and ends
// as the signal ends a program.
TEST(TextFile, ARunEndedWhileWritingLeavesNoPartialFile) {
    // Forked, not run anew: the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TempDir dir;
        EXPECT_EXIT(
            {
                files::TextFileWriter writer(dir / "diff_anlagen1.txt");
                writer.writeLine(std::string(100'000, 'x'));
                std::raise(signal);
            },
            testing::KilledBySignal(signal), "")
            << signal;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0)
            << "signal " << signal;
    }
}
#endif

namespace {

// A column of `kind` made of the texts a driver gives, as the program reads
// them.
rows::Column columnOf(text::ValueKind kind, const std::vector<std::string>& driverTexts) {
    rows::Column column(kind);
    for (const std::string& value : driverTexts) {
        rows::appendDriverText(column, value);
    }
    return column;
}

}  // namespace

// A viewer's sort reads each cell as the operators read it: numbers as
// numbers, dates and times as such, texts without letter case; empty cells
// first, equal ones in their order; descending is the reverse but for equal
// cells, which keep their order.
TEST(RowOrder, CellsAreOrderedAsTheyRead) {
    text::applyStartupFormats();
    using K = text::ValueKind;
    const struct {
        K kind;
        std::vector<std::string> cells;
        std::vector<std::uint32_t> ascending;
        std::vector<std::uint32_t> descending;
    } cases[] = {
        {K::Integer, {"10", "2", "", "-3", "2"}, {2, 3, 1, 4, 0}, {0, 1, 4, 3, 2}},
        // Integers beyond 2^53 exactly, where doubles would tie; one beyond
        // 64 bits (an unsigned driver type) above them.
        {K::Integer,
         {"9007199254740993", "9223372036854775807", "9007199254740992", "18446744073709551615",
          "9223372036854775806", "-9223372036854775808"},
         {5, 2, 0, 4, 1, 3},
         {3, 1, 4, 0, 2, 5}},
        {K::Float, {"1,5E-7", "770,11", "-0,5", "1E20"}, {2, 0, 1, 3}, {3, 1, 0, 2}},
        // Infinities at the ends of the numbers, NAN after them all.
        {K::Float,
         {"NAN", "1E20", "-INF", "-2", "INF", "0,1", "", "-0,5", "770,11", "NAN"},
         {6, 2, 3, 7, 5, 8, 1, 4, 0, 9},
         {0, 9, 4, 1, 8, 5, 7, 3, 2, 6}},
        {K::Date, {"20.11.2018", "05.01.2019", "31.12.2017"}, {2, 0, 1}, {1, 0, 2}},
        // One year, the days' order against the months'.
        {K::Date, {"02.03.2020", "01.04.2020", "03.01.2020"}, {2, 0, 1}, {1, 0, 2}},
        {K::Timestamp,
         {"02.03.2020 00:00:01", "01.04.2020 00:00:00", "02.03.2020 00:00:00"},
         {2, 0, 1},
         {1, 0, 2}},
        {K::Timestamp,
         {"24.01.2023 06:54:38", "24.01.2023", "23.01.2023 23:59:59"},
         {2, 1, 0},
         {0, 1, 2}},
        {K::Time, {"10:00:00", "09:59:59", ""}, {2, 1, 0}, {0, 1, 2}},
        // Values not of the column's kind pass for none of it: a date stored
        // in another form sorts after the dates, as a text; a date with a
        // time by both.
        {K::Date,
         {"20.11.2018", "2018/11/19", "05.01.2018 10:00:00", "05.01.2018", "", "19.11.18"},
         {4, 3, 2, 0, 5, 1},
         {1, 5, 0, 2, 3, 4}},
        {K::Timestamp, {"31.12.2017 25:00:00", "01.01.2018 00:00:00"}, {1, 0}, {0, 1}},
        // A time alone (Access's day zero) before every date, by its time.
        {K::Timestamp,
         {"24.01.2023", "06:54:38", "01.01.1900 00:00:00", "00:00:01"},
         {3, 1, 2, 0},
         {0, 2, 1, 3}},
        {K::Text, {"b", "A", "a", "B", ""}, {4, 1, 2, 0, 3}, {0, 3, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        for (const bool descending : {false, true}) {
            rows::RowOrder order = rows::readOrder(c.cells.size());
            rows::sortRows(order, columnOf(c.kind, c.cells), descending);
            EXPECT_EQ(order, descending ? c.descending : c.ascending)
                << c.cells[0] << (descending ? " descending" : " ascending");
        }
    }
}

// Texts are ordered by the collation keys handed in, compared byte by byte
// (a key byte above 127 after one below), each cell keyed once; texts of
// equal keys keep their order.
TEST(RowOrder, TextsFollowTheCollationKeysHandedIn) {
    const std::vector<std::string> cells = {"bb", "a", "ccc", "", "d", "a", "bb", "eeee"};
    std::size_t keyed = 0;
    const text::CollationKey byLength = [&keyed](std::string_view text, std::string& key) {
        ++keyed;
        key.push_back(text.size() == 4 ? '\x80' : static_cast<char>(text.size()));
    };
    for (const bool descending : {false, true}) {
        rows::RowOrder order = rows::readOrder(cells.size());
        rows::sortRows(order, columnOf(text::ValueKind::Text, cells), descending, byLength);
        EXPECT_EQ(order, (descending ? rows::RowOrder{7, 2, 0, 6, 1, 4, 5, 3}
                                     : rows::RowOrder{3, 1, 4, 5, 0, 6, 2, 7}));
    }
    EXPECT_EQ(keyed, 14u) << "the seven texts that are not empty, once a sort";
}

// Filter by selection keeps the rows whose cell passes, in the order they
// were shown in (here the reverse of the read order): numbers, dates and
// times by value, texts letter case aside; a blank cell passes "Is Blank"
// alone, as a database leaves NULL out of every comparison.
TEST(RowFilter, EachTestKeepsTheRowsItNamesInTheirOrder) {
    text::applyStartupFormats();
    using K = text::ValueKind;
    using T = rows::FilterTest;
    const std::vector<std::string> integers = {"10", "2", "", "-3", "2"};
    const std::vector<std::string> large = {"9007199254740993", "9007199254740992",
                                            "9223372036854775807", "9223372036854775806"};
    const std::vector<std::string> floats = {"0.1", "1E20", "-inf", "nan", "", "770.11", "inf"};
    const std::vector<std::string> dates = {"2018-11-20", "2019-01-05", "2017-12-31", "",
                                            "2018/11/19", "2018-02-31", "2020-02-29"};
    const std::vector<std::string> stamps = {"2023-01-24 06:54:38", "2023-01-24",
                                             "2023-01-23 23:59:59"};
    const std::vector<std::string> times = {"10:00:00", "09:59:59", ""};
    const std::vector<std::string> texts = {"Ulm", "ulm", "ULM ", "Ulmen", "", "Ülm"};
    const struct {
        K kind;
        const std::vector<std::string>& cells;
        T test;
        const char* value;
        rows::RowOrder kept;  // shown first to last
    } cases[] = {
        {K::Integer, integers, T::Equals, "2", {4, 1}},
        {K::Integer, integers, T::DoesNotEqual, "2", {3, 0}},
        {K::Integer, integers, T::AtMost, "2", {4, 3, 1}},
        {K::Integer, integers, T::AtLeast, "2", {4, 1, 0}},
        {K::Integer, integers, T::IsBlank, "", {2}},
        // Beyond 2^53 exactly: a neighbour is not equal.
        {K::Integer, large, T::Equals, "9007199254740993", {0}},
        {K::Integer, large, T::Equals, "9223372036854775807", {2}},
        {K::Integer, large, T::AtMost, "9007199254740992", {1}},
        {K::Integer, large, T::AtLeast, "9223372036854775807", {2}},
        {K::Integer, integers, T::IsNotBlank, "", {4, 3, 1, 0}},
        {K::Float, floats, T::AtMost, "0,1", {2, 0}},
        {K::Float, floats, T::AtLeast, "1E20", {6, 1}},
        {K::Float, floats, T::Equals, "NAN", {3}},
        {K::Float, floats, T::DoesNotEqual, "770,11", {6, 3, 2, 1, 0}},
        // Dates by value; one stored in another form, or a day its month
        // does not have, equals none of them and passes no bound.
        {K::Date, dates, T::AtMost, "20.11.2018", {2, 0}},
        {K::Date, dates, T::AtLeast, "20.11.2018", {6, 1, 0}},
        {K::Date, dates, T::DoesNotEqual, "20.11.2018", {6, 5, 4, 2, 1}},
        {K::Date, dates, T::Equals, "2018/11/19", {4}},
        {K::Date, dates, T::Equals, "31.02.2018", {5}},
        // A date alone is its midnight.
        {K::Timestamp, stamps, T::AtLeast, "24.01.2023", {1, 0}},
        {K::Timestamp, stamps, T::AtMost, "24.01.2023", {2, 1}},
        {K::Timestamp, stamps, T::Equals, "24.01.2023 06:54:38", {0}},
        {K::Time, times, T::AtMost, "09:59:59", {1}},
        {K::Text, texts, T::Equals, "ulm", {1, 0}},
        {K::Text, texts, T::DoesNotEqual, "ULM", {5, 3, 2}},
        // A bound needs a value of the column's kind.
        {K::Text, texts, T::AtMost, "Ulm", {}},
    };
    for (const auto& c : cases) {
        rows::RowOrder order = rows::readOrder(c.cells.size());
        std::reverse(order.begin(), order.end());
        rows::filterRows(order, columnOf(c.kind, c.cells), {0, c.test, c.value, {}});
        EXPECT_EQ(order, c.kept) << c.cells[0] << " test " << static_cast<int>(c.test) << " "
                                 << c.value;
    }
}

// A filter over many rows tells how far it is every 65,536 rows, past the
// first block to the last.
TEST(RowFilter, TellsTheRowsLookedAtAsItGoes) {
    const std::size_t count = 2 * 65'536 + 1;
    rows::Column column(text::ValueKind::Integer);
    for (std::size_t row = 0; row < count; ++row) {
        column.appendWhole(row % 2 ? 131'072 : 1);
    }
    rows::RowOrder order = rows::readOrder(count);
    std::vector<std::size_t> told;
    rows::filterRows(order, column, {0, rows::FilterTest::AtLeast, "131072", {}}, {},
                     [&told](std::size_t looked) { told.push_back(looked); });
    EXPECT_EQ(told, (std::vector<std::size_t>{65'536, 131'072}));
    EXPECT_EQ(order.size(), 65'536u);
    EXPECT_EQ(order.back(), 131'071u);
}

// What a cell offers: a blank one the blank tests, a number, date or time
// also the bounds, anything else the equal tests alone.
TEST(RowFilter, ACellOffersTheTestsOfItsKind) {
    text::applyStartupFormats();
    using K = text::ValueKind;
    using T = rows::FilterTest;
    const std::vector<T> equal = {T::Equals, T::DoesNotEqual};
    const std::vector<T> bounded = {T::Equals, T::DoesNotEqual, T::AtMost, T::AtLeast};
    const std::vector<T> blank = {T::IsBlank, T::IsNotBlank};
    const auto offered = [](K kind, const char* driver) {
        return rows::testsOffered(columnOf(kind, {driver}), 0);
    };
    EXPECT_EQ(offered(K::Integer, ""), blank);
    EXPECT_EQ(offered(K::Text, ""), blank);
    EXPECT_EQ(offered(K::Decimal, "770.11"), bounded);
    EXPECT_EQ(offered(K::Float, "-inf"), bounded);
    EXPECT_EQ(offered(K::Float, "nan"), equal);
    EXPECT_EQ(offered(K::Timestamp, "2023-01-24 06:54:38"), bounded);
    EXPECT_EQ(offered(K::Time, "06:54:38"), bounded);
    EXPECT_EQ(offered(K::Date, "2018/11/19"), equal);
    EXPECT_EQ(offered(K::Text, "12"), equal);
    EXPECT_EQ(offered(K::Bit, "1"), equal);
}

// The rows a viewer shows: filters narrow them in the order shown, a sort
// orders every row and the filters stay, removing them shows every row in
// the sort's order.
TEST(RowFilter, ShownRowsKeepTheFiltersAcrossASortAndTheSortAcrossThem) {
    rows::ShownRows shown(6);
    EXPECT_FALSE(shown.filtered());
    EXPECT_EQ(shown.shown(), (rows::RowOrder{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(shown.kept().empty());
    shown.narrowedTo({4, 1, 3});
    shown.narrowedTo({4, 3});  // a second filter on top
    EXPECT_TRUE(shown.filtered());
    EXPECT_EQ(shown.kept(), (std::vector<bool>{false, false, false, true, true, false}));
    shown.sortedAs({5, 3, 1, 4, 2, 0});
    EXPECT_EQ(shown.shown(), (rows::RowOrder{3, 4}));
    EXPECT_EQ(shown.all(), (rows::RowOrder{5, 3, 1, 4, 2, 0}));
    shown.removeFilters();
    EXPECT_FALSE(shown.filtered());
    EXPECT_TRUE(shown.kept().empty());
    EXPECT_EQ(shown.shown(), (rows::RowOrder{5, 3, 1, 4, 2, 0}));
}

// What Find matches: the whole cell or a part, letter case ignored (also
// beyond ASCII) unless asked for.
// Texts equal as an Access filter compares them, the same on Linux (ICU)
// and on Windows (its own comparison): letter case aside, accents counting,
// ß and ẞ as "ss".
TEST(Collation, TextsAreEqualAsAccessComparesThem) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Ulm", "ulm", true},        {"Müller", "MÜLLER", true},  {"Müller", "Muller", false},
        {"Öl", "Ol", false},         {"ärger", "Ärger", true},    {"Straße", "STRASSE", true},
        {"Straße", "Strasse", true}, {"STRAẞE", "straße", true},  {"Maße", "Masse", true},
        {"Maße", "Mase", false},     {"Straße", "Strase", false}, {"ß", "SS", true},
        {"Grüße", "GRÜSSE", true},   {"Grüße", "Grusse", false},  {"Straße 1", "Strasse 2", false},
    };
    text::TextsEqual equal = operatorsEquality();
    for (const auto& c : cases) {
        EXPECT_EQ(equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(equal(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(CellMatch, WholeOrPartWithOrWithoutCase) {
    const struct {
        const char* wanted;
        bool whole;
        bool matchCase;
        const char* cell;
        bool matches;
    } cases[] = {
        {"770", false, false, "770,11", true},     {"770", true, false, "770,11", false},
        {"ABC", false, false, "xabcx", true},      {"ABC", false, true, "xabcx", false},
        {"grüsse", false, false, "GRÜSSE!", true}, {"Ärger", true, false, "ärger", true},
        {"łódź", true, false, "ŁÓDŹ", true},       {"ä", false, false, "abc", false},
        {"", false, false, "abc", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::CellMatch(c.wanted, c.whole, c.matchCase)(c.cell), c.matches)
            << c.wanted << " in " << c.cell;
    }
}

// The driver's text of a typed value as the operators read it. Exact
// decimals are checked here: the SQLite driver hands NUMERIC over as DOUBLE.
TEST(TypedText, DriverTextsInTheStartupFormats) {
    text::applyStartupFormats();
    using K = text::ValueKind;
    const struct {
        K kind;
        std::string driver;
        std::string shown;
    } cases[] = {
        {K::Decimal, "770.1100", "770,11"},
        {K::Decimal, "12.0000", "12"},
        {K::Decimal, "12345678901234.5678", "12345678901234,5678"},
        {K::Decimal, "-0.0000", "0"},
        {K::Decimal, ".5", "0,5"},
        {K::Decimal, "-007.250", "-7,25"},
        {K::Decimal, "-0.5", "-0,5"},
        {K::Decimal, "-0.0500", "-0,05"},
        {K::Decimal, "1e5", "1e5"},
        {K::Float, "1.5", "1,5"},
        {K::Float, "0.30000000000000004", "0,3"},
        {K::Float, "1E+20", "1E20"},
        {K::Float, "0.00001", "0,00001"},
        {K::Float, "1.5e-7", "1,5E-7"},
        {K::Float, "123456789012345", "123456789012345"},
        {K::Float, "1234567890123456", "1,23456789012346E15"},
        {K::Float, "-2.0", "-2"},
        // Beyond a double's range: the driver's 15 digits of the largest ones.
        {K::Float, "1.79769313486232e+308", "1,79769313486232E308"},
        {K::Float, "-1.79769313486232e+308", "-1,79769313486232E308"},
        {K::Float, "2.5e-400", "2,5E-400"},
        {K::Float, "0.0012e+312", "1,2E309"},
        {K::Float, "1.79769313486232e+3x8", "1.79769313486232e+3x8"},
        {K::Float, "n/a", "n/a"},
        {K::Integer, "-9223372036854775808", "-9223372036854775808"},
        {K::Date, "2018-11-20", "20.11.2018"},
        {K::Timestamp, "2018-11-20 00:00:00.000", "20.11.2018"},
        {K::Timestamp, "2023-01-24 06:54:38", "24.01.2023 06:54:38"},
        {K::Timestamp, "2023-01-24 00:00:00.5", "24.01.2023 00:00:00"},
        // Access's time alone: a date-time on its day zero.
        {K::Timestamp, "1899-12-30 06:54:38", "06:54:38"},
        {K::Timestamp, "1899-12-30 00:00:00", "00:00:00"},
        {K::Timestamp, "1899-12-31 06:54:38", "31.12.1899 06:54:38"},
        {K::Time, "07:05:09", "07:05:09"},
        {K::Date, "yesterday", "yesterday"},
        {K::Bit, "1", "True"},
        {K::Bit, "0", "False"},
        {K::Text, "2018-11-20", "2018-11-20"},
        {K::Float, "", ""},
    };
    for (const auto& c : cases) {
        std::string value = c.driver;
        text::toDisplayText(c.kind, value);
        EXPECT_EQ(value, c.shown) << c.driver;
        // Kept typed, it shows the same.
        std::string scratch;
        EXPECT_EQ(columnOf(c.kind, {c.driver}).shown(0, scratch), c.shown) << c.driver << " kept";
    }
}

// A find passes over a column whose texts cannot hold what is looked for:
// never one that may (every part of every text a kind shows, in either
// letter case), and a column of values does not hold a letter it never
// shows.
TEST(TypedText, AFindPassesOverOnlyColumnsThatCannotShowTheText) {
    text::applyStartupFormats();
    using K = text::ValueKind;
    const struct {
        K kind;
        std::vector<std::string> driver;
    } columns[] = {
        {K::Integer, {"-9223372036854775808", "0", "4711"}},
        {K::Float, {"1.5e-7", "-inf", "nan", "1E+20", "770.11"}},
        {K::Decimal, {"-770.1100", "0.5"}},
        {K::Date, {"2018-11-20", "1899-12-30"}},
        {K::Timestamp, {"2023-01-24 06:54:38", "1899-12-30 06:54:38"}},
        {K::Time, {"07:05:09"}},
        {K::Bit, {"1", "0"}},
    };
    for (const auto& c : columns) {
        const rows::Column column = columnOf(c.kind, c.driver);
        std::string scratch;
        for (std::size_t r = 0; r < column.size(); ++r) {
            const std::string shown(column.shown(r, scratch));
            for (std::size_t at = 0; at < shown.size(); ++at) {
                for (std::size_t n = 1; at + n <= shown.size(); ++n) {
                    std::string part = shown.substr(at, n);
                    ASSERT_TRUE(rows::mayShow(column, part, true)) << part;
                    std::transform(part.begin(), part.end(), part.begin(), ::tolower);
                    ASSERT_TRUE(rows::mayShow(column, part, false)) << part;
                }
            }
        }
    }
    const rows::Column dates = columnOf(K::Date, {"2018-11-20"});
    EXPECT_FALSE(rows::mayShow(dates, "Z", false));
    EXPECT_FALSE(rows::mayShow(dates, "20.11.2018 x", true));
    EXPECT_FALSE(rows::mayShow(columnOf(K::Float, {"1.5"}), "inf", true));
    EXPECT_FALSE(rows::mayShow(columnOf(K::Integer, {"4711"}), "\xC3\xA4", true));
    // Beyond ASCII a letter may fold to one a text shows (the Kelvin sign).
    EXPECT_TRUE(rows::mayShow(columnOf(K::Integer, {"4711"}), "\xC3\xA4", false));
    // A column that holds a text among its values, or texts, may show any.
    EXPECT_TRUE(rows::mayShow(columnOf(K::Date, {"2018-11-20", "yesterday"}), "Z", true));
    EXPECT_TRUE(rows::mayShow(columnOf(K::Text, {"x"}), "Z", true));
}

TEST(SemicolonExport, PlainValuesStandAsTheyAreOthersAreQuoted) {
    const struct {
        std::string value;
        std::string written;
    } cases[] = {
        {"1", "1;"},
        {"", ";"},
        {"a b,c", "a b,c;"},
        {"x;y", "\"x;y\";"},
        {"say \"hi\"", "\"say \"\"hi\"\"\";"},
        {"two\r\nlines", "\"two\r\nlines\";"},
        {"lf\n", "\"lf\n\";"},
    };
    for (const auto& c : cases) {
        std::string line;
        text::appendExportField(line, c.value);
        EXPECT_EQ(line, c.written) << c.value;
    }
}

}  // namespace
