#pragma once
// One table of value kinds, read through a real driver as a viewer reads
// its rows and checked at every output: the texts shown, the sort, Filter
// by Selection, the workbook's cell (read back by openpyxl) and what a copy
// gives Excel. Each kind stands in a table of its own, three rows: a value,
// a neighbour that only an exact comparison tells apart, and NULL or a
// third value. The same bodies run on SQLite and on PostgreSQL.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "odbc/connection.h"
#include "odbc/query.h"
#include "rows/copied_type.h"
#include "rows/row_filter.h"
#include "rows/row_order.h"
#include "text/collation.h"
#include "workbook_reader.h"
#include "workflow/workbook_export.h"

namespace testing_support {

enum class KindDriver { Sqlite, Postgres };

struct KindCase {
    const char* name;
    const char* sqliteType;    // nullptr: not on SQLite
    const char* postgresType;  // nullptr: not on PostgreSQL
    std::vector<std::string> literals;
    std::vector<std::string> shown;
    std::vector<std::uint32_t> ascending;
    std::vector<std::uint32_t> equalsFirst;  // rows Filter by Selection of row 0 keeps
    std::string workbookFirst;               // row 0 as openpyxl reads it
    std::string copiedFirst;                 // row 0's x:num, or "text"
};

inline const std::vector<KindCase>& kindCases() {
    static const std::vector<KindCase> cases = {
        {"integer beyond 2^53",
         "BIGINT",
         "bigint",
         {"9007199254740993", "9007199254740992", "9223372036854775807"},
         {"9007199254740993", "9007199254740992", "9223372036854775807"},
         {1, 0, 2},
         {0},
         "s:9007199254740993",
         "text"},
        {"negative integer",
         "INTEGER",
         "integer",
         {"-42", "7", "NULL"},
         {"-42", "7", ""},
         {2, 0, 1},
         {0},
         "n:-42[0]",
         "-42"},
        {"decimal beyond a double",
         nullptr,
         "numeric(30,10)",
         {"12345678901234567890.1234567891", "12345678901234567890.1234567890", "-0.5"},
         {"12345678901234567890,1234567891", "12345678901234567890,123456789", "-0,5"},
         {2, 1, 0},
         {0},
         "s:12345678901234567890,1234567891",
         "text"},
        {"decimal",
         nullptr,
         "numeric(19,4)",
         {"622.56", "622.5600", "-0.5"},
         {"622,56", "622,56", "-0,5"},
         {2, 0, 1},
         {0, 1},
#ifdef QUORVAST_XLSXWRITER_SHORTEST
         "n:622.56[0.00]",
#else
         "n:622.5599999999999[0.00]",
#endif
         "622.56"},
        // SQLite's driver hands a double over through its text of 15
        // digits: 17 digits are PostgreSQL's alone.
        {"double of 17 digits",
         nullptr,
         "double precision",
         {"0.30000000000000004", "0.3", "1.2345678901234567"},
         {"0,3", "0,3", "1,23456789012346"},
         {1, 0, 2},
         {0},
         "n:0.30000000000000004[General]",
         "0.30000000000000004"},
        {"double of 15 digits",
         "DOUBLE",
         "double precision",
         {"1.23456789012346", "1.23456789012345", "NULL"},
         {"1,23456789012346", "1,23456789012345", ""},
         {2, 1, 0},
         {0},
         "n:1.23456789012346[General]",
         "1.23456789012346"},
        {"date",
         "DATE",
         "date",
         {"'2018-11-20'", "'2018-11-19'", "NULL"},
         {"20.11.2018", "19.11.2018", ""},
         {2, 1, 0},
         {0},
         "d:2018-11-20T00:00:00[dd.mm.yyyy]",
         "43424"},
        {"time alone (Access's day zero)",
         "TIMESTAMP",
         nullptr,
         {"'1899-12-30 06:54:38'", "'1899-12-30 00:00:01'", "NULL"},
         {"06:54:38", "00:00:01", ""},
         {2, 1, 0},
         {0},
         "t:06:54:38[hh:mm:ss]",
         "0.2879398148148148"},
        {"time",
         "TIME",
         "time",
         {"'06:54:38'", "'00:00:01'", "NULL"},
         {"06:54:38", "00:00:01", ""},
         {2, 1, 0},
         {0},
         "t:06:54:38[hh:mm:ss]",
         "0.2879398148148148"},
        {"timestamp",
         "TIMESTAMP",
         "timestamp",
         {"'2023-01-24 06:54:38'", "'2023-01-24 00:00:00'", "NULL"},
         {"24.01.2023 06:54:38", "24.01.2023", ""},
         {2, 1, 0},
         {0},
         "d:2023-01-24T06:54:38[dd.mm.yyyy hh:mm:ss]",
         "44950.287939814814"},
        {"timestamp with time zone (the session's UTC)",
         nullptr,
         "timestamptz",
         {"'2023-01-24 06:54:38+00'", "'2023-01-24 06:54:37.5+00'", "NULL"},
         {"24.01.2023 06:54:38", "24.01.2023 06:54:37", ""},
         {2, 1, 0},
         {0},
         "d:2023-01-24T06:54:38[dd.mm.yyyy hh:mm:ss]",
         "44950.287939814814"},
        {"impossible date",
         "DATE",
         nullptr,
         {"'2018-02-31'", "'2018-03-01'", "NULL"},
         {"31.02.2018", "01.03.2018", ""},
         {2, 1, 0},
         {0},
         "s:31.02.2018",
         "text"},
        {"boolean",
         "BOOLEAN",
         "boolean",
         {"1", "0", "NULL"},
         {"True", "False", ""},
         {2, 1, 0},
         {0},
         "b:True",
         "text"},
        {"number stored as text",
         "INTEGER",
         nullptr,
         {"'abc'", "5", "NULL"},
         {"abc", "5", ""},
         {2, 1, 0},
         {0},
         "s:abc",
         "text"},
        {"double stored as text",
         "DOUBLE",
         nullptr,
         {"'n/a'", "1.5", "NULL"},
         {"n/a", "1,5", ""},
         {2, 1, 0},
         {0},
         "s:n/a",
         "text"},
    };
    return cases;
}

template <class T>
std::string described(const std::vector<T>& values) {
    std::ostringstream out;
    for (const T& v : values) {
        out << "[" << v << "]";
    }
    return out.str();
}
inline std::string described(const std::string& value) {
    return value;
}

inline const char* kindType(const KindCase& c, KindDriver driver) {
    return driver == KindDriver::Sqlite ? c.sqliteType : c.postgresType;
}

// The tables K0, K1, ... of every case the driver takes.
inline std::string kindTables(KindDriver driver) {
    std::string sql;
    const std::vector<KindCase>& cases = kindCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const char* type = kindType(cases[i], driver);
        if (!type) {
            continue;
        }
        const std::string table = "K" + std::to_string(i);
        sql.append("CREATE TABLE ").append(table).append(" (V ").append(type).append(");");
        for (const std::string& literal : cases[i].literals) {
            // PostgreSQL's boolean takes no number.
            std::string value = literal;
            if (driver == KindDriver::Postgres && std::string(type) == "boolean") {
                value = literal == "1" ? "true" : literal == "0" ? "false" : literal;
            }
            sql.append("INSERT INTO ").append(table).append(" VALUES (").append(value).append(");");
        }
    }
    return sql;
}

// Every difference from the table, one a line; empty when there is none.
inline std::string kindDifferences(const std::string& dsnPath, KindDriver driver,
                                   const std::filesystem::path& folder) {
    std::ostringstream told;
    odbc::Connection connection;
    connection.setFileDsn(dsnPath);
    const std::vector<KindCase>& cases = kindCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const KindCase& c = cases[i];
        if (!kindType(c, driver)) {
            continue;
        }
        odbc::Query query;
        query.setDatabase(&connection);
        query.setSql("SELECT V FROM K" + std::to_string(i));
        query.open();
        query.readToEnd();
        const rows::RowSet set = query.takeRows();
        const rows::Column& column = set.column(0);
        auto differs = [&](const char* what, const auto& seen, const auto& wanted) {
            if (seen != wanted) {
                told << c.name << ": " << what << " " << described(seen) << ", not "
                     << described(wanted) << "\n";
            }
        };
        std::vector<std::string> shown;
        for (std::size_t r = 0; r < set.rowCount(); ++r) {
            shown.push_back(set.text(r, 0));
        }
        differs("shown", shown, c.shown);
        rows::RowOrder order = rows::readOrder(set.rowCount());
        rows::sortRows(order, column, false, operatorsCollation());
        differs("ascending", order, c.ascending);
        order = rows::readOrder(set.rowCount());
        rows::filterRows(order, column, {0, rows::FilterTest::Equals, shown[0], 0u},
                         operatorsEquality());
        differs("Equals by selection", order, c.equalsFirst);
        const text::CopiedType copied = rows::copiedType(column, 0);
        std::string copiedText = "text";
        if (copied.format != text::CopiedType::Format::Text) {
            char buffer[32];
            copiedText.assign(buffer,
                              std::to_chars(buffer, buffer + sizeof buffer, copied.value).ptr);
        }
        differs("copied", copiedText, c.copiedFirst);
        const std::filesystem::path file = folder / ("k" + std::to_string(i) + ".xlsx");
        workflow::exportWorkbook(set, rows::readOrder(set.rowCount()), {{0, 100}}, file);
#ifndef _WIN32
        // The sheet, the widths, the header, then row 0.
        std::istringstream read(readWorkbook(file));
        std::string line;
        for (int skipped = 0; skipped < 4; ++skipped) {
            std::getline(read, line);
        }
        differs("workbook", line, c.workbookFirst);
#endif
    }
    return told.str();
}

}  // namespace testing_support
