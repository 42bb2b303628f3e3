#pragma once
// Reading one value of the current row as the text the operators see: the
// driver's text, read whole at any length, then shown by the column's kind.

#include <string>

#include "odbc/odbc_api.h"
#include "rows/column.h"
#include "text/typed_text.h"

namespace odbc::detail {

// The kind of value a column of this SQL type holds.
text::ValueKind kindOfSqlType(SQLLEN sqlType);

// The column's kind from the statement's descriptor.
text::ValueKind columnKind(SQLHSTMT stmt, std::size_t column);

// Reads column `column` (0-based) of the current row with SQLGetData, in as
// many pieces as it takes; NULL reads as empty text.
void readValue(SQLHSTMT stmt, std::size_t column, text::ValueKind kind, std::string& out);

// The same value as the driver gives it, its UTF-16 units appended to `out`.
void appendDriverValue(SQLHSTMT stmt, std::size_t column, std::u16string& out);

// Reads a double column's value as a double, never as the driver's text
// (Access's driver rounds that to the decimals of the regional settings).
// A value the driver cannot give as a double (SQLite's driver says NULL for
// a text in such a column; another driver refuses it) is read again as its
// text where the driver gives it again, appended to `text`.
enum class DoubleRead { Null, Number, Text };
DoubleRead readDouble(SQLHSTMT stmt, std::size_t column, double& number, std::u16string& text);

// Appends the current row's value of `column` to `column`'s typed values.
void readCell(SQLHSTMT stmt, std::size_t column, rows::Column& into);

}  // namespace odbc::detail
