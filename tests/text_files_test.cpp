// The file formats and texts the program writes.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "check/result_files.h"
#include "check/result_grid.h"
#include "temp_dir.h"
#include "text/date_time_text.h"
#include "text/grid_file.h"
#include "text/semicolon_export.h"
#include "text/text_file.h"
#include "text/trim.h"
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
    EXPECT_EQ(text::formatDateTime(text::formatSettings().shortTimeFormat, t), "09:07");
    const std::string now = text::currentDateTimeText();
    ASSERT_EQ(now.size(), 19u) << now;
    EXPECT_EQ(now[2], '.');
    EXPECT_EQ(now[5], '.');
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[13], ':');
    EXPECT_EQ(now[16], ':');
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

TEST(ResultGrid, ANewRunEmptiesColumnZeroButNotColumnOne) {
    check::ResultGrid grid;
    grid.beginRun();
    for (const char* k : {"A", "B", "C"}) {
        grid.appendListed(k);
    }
    EXPECT_EQ(grid.rowCount(), 5003);
    grid.beginRun();
    EXPECT_EQ(grid.diffCount(), 0);
    EXPECT_EQ(grid.cell(1, 0), "");
    EXPECT_EQ(grid.cell(1, 1), "A") << "column 1 keeps the earlier run's text";
    grid.appendListed("X");
    EXPECT_EQ(grid.rowCount(), 5004);
    EXPECT_EQ(grid.cell(0, 0), "NR");
    EXPECT_EQ(grid.cell(0, 1), "ANLAGE");
    EXPECT_EQ(grid.cell(1, 0), "1");
    EXPECT_EQ(grid.cell(1, 1), "X");
    EXPECT_EQ(grid.cell(2, 0), "");
    EXPECT_EQ(grid.cell(2, 1), "B");
    EXPECT_EQ(grid.cell(3, 1), "C");
    EXPECT_EQ(grid.cell(4, 1), "");
    EXPECT_EQ(grid.cell(5004, 1), "") << "outside the grid";
}

TEST(TextFile, ReplacesAndEndsEveryLineWithCrLf) {
    TempDir dir;
    const auto file = dir / "startstopanl.txt";
    text::writeLines(file, {"old", "longer old content"});
    check::saveStartStop("24.12.2024 17:05:09", "24.12.2024 17:31:40", file);
    EXPECT_EQ(readBytes(file), "Start: 24.12.2024 17:05:09; Stop: 24.12.2024 17:31:40\r\n");
    EXPECT_THROW(text::writeLines(dir / "no-folder" / "x.txt", {"a"}), std::runtime_error);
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
