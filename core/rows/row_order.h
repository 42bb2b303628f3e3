#pragma once
// The order a viewer shows its rows in after a click on a column's title:
// an order over the rows (one number a row), never a copy of them. Cells
// are compared as their column keeps them (rows/cell_key.h): numbers and
// dates by value, texts as their language collates them; empty cells come
// first, and a cell kept as a text in a column of another kind
// ("2018/11/19" in a date column) sorts after the cells of the kind. The
// sort is stable, so sorting by a second column and then by a first gives
// the rows sorted by both.

#include <cstdint>
#include <vector>

#include "rows/column.h"
#include "text/collation.h"

namespace rows {

using RowOrder = std::vector<std::uint32_t>;

// 0, 1, ..., rows - 1: the order the rows were read in.
RowOrder readOrder(std::size_t rows);

// Sorts `order` by the cells of `column`, ascending or descending, keeping
// the order of equal cells. Texts are ordered by their `collationKey`s;
// without one, by their bytes with the letter case of A to Z ignored.
void sortRows(RowOrder& order, const Column& column, bool descending,
              const text::CollationKey& collationKey = {});

}  // namespace rows
