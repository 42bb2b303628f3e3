#pragma once
// A kept cell as Excel takes it when it is pasted: a number or a date by
// its value and format, where Excel holds it whole; a text otherwise.

#include <cstddef>

#include "rows/column.h"
#include "text/copied_cells.h"

namespace rows {

// Integers of at most 15 digits ("0"), doubles and decimals of at most 15
// significant digits (General, which shows them as the grid does), dates
// from 01.03.1900 on (Excel counts a day too many before) and times; Yes/No,
// texts, NULL and the rest as texts.
text::CopiedType copiedType(const Column& column, std::size_t row);

}  // namespace rows
