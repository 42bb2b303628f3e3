#pragma once
// What a cell of a viewer sorts and filters by: its display text read as
// its column's kind, as the operators read it. Numbers as numbers (the
// decimal comma read as a point), dates and times as one number that orders
// them (in the process-wide formats; a date may carry a time), anything else
// as a text; empty cells first, "-INF" below every number and "INF" above,
// "NAN" after them all, as a database orders them, then texts.

#include <cstdint>
#include <string_view>

#include "text/typed_text.h"

namespace text {

struct CellKey {
    enum Class : std::uint8_t { Empty, Number, NotANumber, Text } cls = Empty;
    double number = 0;
    std::string_view text;  // the cell's own text, or its collation key
};

// Reads a display text of a column of `kind`; a text that is not of the
// kind ("2018/11/19" in a date column) is a Text. Allocates nothing.
CellKey cellKey(std::string_view cell, ValueKind kind);

// <0, 0, >0 as `a` orders before, with or after `b`. Texts compare by their
// bytes (unsigned): `collated` when they are collation keys, otherwise with
// the letter case of A to Z ignored.
int compareCellKeys(const CellKey& a, const CellKey& b, bool collated);

}  // namespace text
