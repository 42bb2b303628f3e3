#include "odbc/column_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "odbc/diagnostics.h"
#include "odbc/value_text.h"
#include "text/utf.h"

namespace odbc::detail {
namespace {

// An Access short text holds at most 255 characters, and so does a column
// whose driver declares no length; a huge declared length (SQLite's TEXT:
// 65536) is bound as 1,024 characters so that blocks stay large. Numbers,
// dates and Yes/No fit in 64 characters whatever their declared size.
std::size_t boundWidth(const ColumnRead& read, const Query::BlockRead& how) {
    constexpr std::size_t kUndeclaredChars = 255;
    constexpr std::size_t kMostChars = 1024;
    constexpr std::size_t kValueChars = 64;
    if (how.boundChars != 0) {
        return how.boundChars;
    }
    if (read.kind != text::ValueKind::Text) {
        return kValueChars;
    }
    return read.declaredChars == 0 ? kUndeclaredChars : std::min(read.declaredChars, kMostChars);
}

// Whether an over-long value can be read where it stands in the block: the
// driver reads inside blocks, and its forward-only cursor can be positioned
// on a row of the block. The Access driver offers the first, not the second
// (its forward-only cursor lists only SQL_CA1_NEXT), and so does psqlODBC.
bool readsInsideBlock(SQLHDBC dbc, Query::BlockRead::InBlock inBlock) {
    using InBlock = Query::BlockRead::InBlock;
    SQLUINTEGER extensions = 0;
    SQLUINTEGER cursor = 0;
    if (inBlock == InBlock::StartOver ||
        !SQL_SUCCEEDED(
            SQLGetInfo(dbc, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)) ||
        (extensions & SQL_GD_BLOCK) == 0) {
        return false;
    }
    return inBlock == InBlock::Position ||
           (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1, &cursor,
                                     sizeof cursor, nullptr)) &&
            (cursor & SQL_CA1_POS_POSITION) != 0);
}

// Puts the statement back to single, unbound rows.
void singleRows(SQLHSTMT stmt) {
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
}

// Executes the statement anew and reads all of it row by row, each value
// whole. The rows of another execution need not come in the same order (a
// view without a fixed order, a writer in between), so nothing is skipped.
void readAllRowByRow(const ColumnRead& read, const Query::ColumnSink& sink) {
    SQLFreeStmt(read.stmt, SQL_CLOSE);
    read.executeAgain();
    std::string value;
    for (;;) {
        const SQLRETURN rc = SQLFetch(read.stmt);
        if (rc == SQL_NO_DATA) {
            return;
        }
        check(rc, SQL_HANDLE_STMT, read.stmt, "fetch");
        readValue(read.stmt, read.column, read.kind, value);
        sink(value);
    }
}

}  // namespace

void readColumnBlocks(const ColumnRead& read, const Query::ColumnSink& sink,
                      const Query::Restart& restart, const Query::BlockRead& how) {
    const SQLHSTMT stmt = read.stmt;
    const std::size_t width = boundWidth(read, how);
    const std::size_t stride = width + 1;  // room for the terminating zero
    const std::size_t rows =
        std::clamp<std::size_t>(how.bufferBytes / (stride * sizeof(SQLWCHAR)), 1, how.maxRows);

    std::vector<SQLWCHAR> values(rows * stride);
    std::vector<SQLLEN> indicators(rows);
    SQLULEN fetched = 0;
    auto attr = [&](SQLINTEGER attribute, SQLPOINTER value) {
        check(SQLSetStmtAttr(stmt, attribute, value, 0), SQL_HANDLE_STMT, stmt, "set block cursor");
    };
    // The statement goes back to single rows however the read ends.
    struct Restore {
        SQLHSTMT stmt;
        ~Restore() { singleRows(stmt); }
    } restore{stmt};
    attr(SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN));
    attr(SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows));
    attr(SQL_ATTR_ROWS_FETCHED_PTR, &fetched);
    check(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(read.column + 1), SQL_C_WCHAR, values.data(),
                     static_cast<SQLLEN>(stride * sizeof(SQLWCHAR)), indicators.data()),
          SQL_HANDLE_STMT, stmt, "bind column");

    const bool insideBlock = readsInsideBlock(read.dbc, how.inBlock);
    std::string value;
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA) {
            return;
        }
        check(rc, SQL_HANDLE_STMT, stmt, "fetch block");
        for (SQLULEN i = 0; i < fetched; ++i) {
            const SQLLEN indicator = indicators[i];
            if (indicator == SQL_NULL_DATA) {
                sink({});
                continue;
            }
            const bool cut = indicator == SQL_NO_TOTAL ||
                             static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) > width;
            if (cut && !insideBlock) {
                singleRows(stmt);
                restart();
                readAllRowByRow(read, sink);
                return;
            }
            if (cut) {
                check(SQLSetPos(stmt, static_cast<SQLSETPOSIROW>(i + 1), SQL_POSITION,
                                SQL_LOCK_NO_CHANGE),
                      SQL_HANDLE_STMT, stmt, "position in block");
                readValue(stmt, read.column, read.kind, value);
            } else {
                value.clear();
                text::appendUtf8(value, units(&values[i * stride]),
                                 static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR));
                text::toDisplayText(read.kind, value);
            }
            sink(value);
        }
    }
}

}  // namespace odbc::detail
