#pragma once
// What a cell of a viewer sorts and filters by. A typed cell is read as it
// is kept (rows/column.h), nothing parsed: integers exactly, decimals by
// their digits, doubles as doubles, dates and times as microseconds. A text
// the operator typed, or one a typed column keeps as a text, is read as the
// process-wide formats show its kind (the decimal comma, dd.mm.yyyy).
// Empty cells first, "-INF" below every number and "INF" above, "NAN" after
// them all, as a database orders them, then texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "rows/column.h"
#include "text/typed_text.h"

namespace rows {

struct CellKey {
    enum Class : std::uint8_t { Empty, Number, NotANumber, Text } cls = Empty;
    // Orders numbers where two differ; where two are equal the exact value
    // below decides.
    double number = 0;
    // An integer, date or time exactly.
    std::int64_t whole = 0;
    bool isWhole = false;
    // A decimal's exact digits ("-770.11"), when it has them.
    std::string_view digits;
    std::string_view text;  // the cell's own text, or its collation key
};

// The key of a kept cell; its views point into the column. Allocates nothing.
CellKey keyOf(const Column& column, std::size_t row);

// A shown text of a column of `kind` ("770,11", "24.01.2023 06:54:38"); a
// text that is not of the kind ("2018/11/19" in a date column) is a Text.
// `digits` keeps a decimal's digits for the key's lifetime.
CellKey shownKey(std::string_view shown, text::ValueKind kind, std::string& digits);

// A number as the process-wide formats show it ("770,11", "-0,5",
// "1,5E-7", "INF", "NAN"): the decimal comma read as a point. Allocates
// nothing.
bool readShownNumber(std::string_view shown, double& out);

// A date, a time or both as the process-wide formats show them
// ("24.01.2023 06:54:38", "24.01.2023", "06:54:38"); a column of dates or
// date-times may carry a time, one of times holds times alone, and one of
// date-times may show a time alone (Access's day zero, before every date).
// Anything else ("2018/11/19", "19.11.18", "25:00:00", "31.02.2018") is no
// value of the kind. The moment as rows/moment.h counts it.
bool readShownMoment(std::string_view shown, text::ValueKind kind, std::int64_t& out);

// <0, 0, >0 as the number `a` is less than, equal to or greater than the
// number `b`, exactly.
int compareNumbers(const CellKey& a, const CellKey& b);

// <0, 0, >0 as `a` orders before, with or after `b`. Texts compare by their
// bytes (unsigned): `collated` when they are collation keys, otherwise with
// the letter case of A to Z ignored.
int compareCellKeys(const CellKey& a, const CellKey& b, bool collated);

}  // namespace rows
