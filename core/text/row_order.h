#pragma once
// The order a viewer shows its rows in after a click on a column's title:
// an order over the rows (one number a row), never a copy of them. Cells
// are compared as the operators read them: numbers as numbers, dates and
// times as dates and times, texts without regard to letter case; empty
// cells come first. The sort is stable, so sorting by a second column and
// then by a first gives the rows sorted by both.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "text/typed_text.h"

namespace text {

using RowOrder = std::vector<std::uint32_t>;

// 0, 1, ..., rows - 1: the order the rows were read in.
RowOrder readOrder(std::size_t rows);

// Sorts `order` by the display texts that `cell` gives for a row of a column
// of `kind`, ascending or descending, keeping the order of equal cells.
void sortRows(RowOrder& order, ValueKind kind, bool descending,
              const std::function<std::string_view(std::uint32_t row)>& cell);

}  // namespace text
