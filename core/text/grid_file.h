#pragma once
// The grid file's lines: the row count, the column count, then one line per
// row with its cells joined by "," — a cell with a blank, a control character, a
// double quote or a comma is enclosed in double quotes, inner quotes doubled.

#include <functional>
#include <string>
#include <string_view>

namespace text {

// The row line of one grid row; `cell(c)` gives the text of column c.
std::string gridRowLine(int columnCount, const std::function<std::string(int)>& cell);

// The cell text as it stands in a row line.
void appendGridCell(std::string& line, std::string_view cell);

}  // namespace text
