#pragma once
// The fast path for one column of a large result: a block cursor hands the
// values on without keeping the rows. Only the ODBC layer includes this.

#include <cstddef>
#include <functional>

#include "odbc/odbc_api.h"
#include "odbc/query.h"
#include "text/typed_text.h"

namespace odbc::detail {

struct ColumnRead {
    SQLHSTMT stmt;
    SQLHDBC dbc;
    std::size_t column;  // 0-based
    text::ValueKind kind;
    std::size_t declaredChars;  // 0 when the driver declares no length
    // Executes the statement anew, before its first row.
    std::function<void()> executeAgain;
};

// Hands every value from the statement's next row to its end to `sink`,
// whole at any length: a value longer than the bound width is read again
// inside its block where the driver reads there (SQL_GD_BLOCK) and its
// forward-only cursor can be positioned (SQL_CA1_POS_POSITION). Elsewhere the read
// starts over: `restart` voids what was handed on, and the statement is
// executed anew and read whole from its first row, row by row, so that
// every row of that one execution is handed on exactly once.
void readColumnBlocks(const ColumnRead& read, const Query::ColumnSink& sink,
                      const Query::Restart& restart, const Query::BlockRead& how);

}  // namespace odbc::detail
