#pragma once
// The order a viewer shows its rows in after a click on a column's title:
// an order over the rows (one number a row), never a copy of them. Cells
// are compared as the operators read them: numbers as numbers, dates and
// times as dates and times (in the process-wide formats; a date may carry a
// time), texts as their language collates them; empty cells come first, and
// a cell that is not of its column's kind ("2018/11/19" in a date column)
// sorts after the cells of the kind, as a text. The sort is stable, so
// sorting by a second column and then by a first gives the rows sorted by
// both.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "text/typed_text.h"

namespace text {

using RowOrder = std::vector<std::uint32_t>;

// 0, 1, ..., rows - 1: the order the rows were read in.
RowOrder readOrder(std::size_t rows);

// Appends to `key` the bytes by which `text` sorts in the operators'
// language: two texts compare as their keys do, byte by byte (unsigned).
using CollationKey = std::function<void(std::string_view text, std::string& key)>;

// Sorts `order` by the display texts that `cell` gives for a row of a column
// of `kind`, ascending or descending, keeping the order of equal cells.
// Texts are ordered by their `collationKey`s; without one, by their bytes
// with the letter case of A to Z ignored.
void sortRows(RowOrder& order, ValueKind kind, bool descending,
              const std::function<std::string_view(std::uint32_t row)>& cell,
              const CollationKey& collationKey = {});

}  // namespace text
