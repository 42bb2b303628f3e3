/*
 * Turns a kept cell into a number with a format for pasting, or into a default CopiedType where it
 * holds no value or its number would not carry over exactly. copiedType tests each kind in its own
 * way, and a cell that fails leaves the switch for the return at the end.
 */
#include "rows/copied_type.h"

#include <cmath>

#include "rows/moment.h"

namespace rows {
namespace {

constexpr std::int64_t kLargestExact = 1'000'000'000'000'000;  // 10^15

// Significant digits of exact digits ("0.00120": 3).
std::size_t significantDigits(std::string_view digits) {
    std::size_t count = 0;
    bool leading = true;
    for (const char c : digits) {
        if (c >= '0' && c <= '9') {
            // Zeros count once another digit has come, so trailing ones do: "-770.10" gives 5, "0"
            // gives 0.
            leading = leading && c == '0';
            count += leading ? 0 : 1;
        }
    }
    return count;
}

using Format = text::CopiedType::Format;

text::CopiedType numberOf(double value, Format format) {
    return {format, value};
}

}  // namespace

text::CopiedType copiedType(const Column& column, std::size_t row) {
    using K = text::ValueKind;
    if (column.cell(row) != Cell::Value) {
        return {};
    }
    switch (column.kind()) {
        case K::Integer:
            // Both bounds are left out: 999,999,999,999,999 goes as a number, 10^15 as a text.
            if (const std::int64_t v = column.whole(row); v > -kLargestExact && v < kLargestExact) {
                return numberOf(static_cast<double>(v), Format::Integer);
            }
            break;
        case K::Float:
            if (std::isfinite(column.number(row))) {
                return numberOf(column.number(row), Format::General);
            }
            break;
        case K::Decimal:
            if (significantDigits(column.text(row)) <= 15) {
                return numberOf(column.number(row), Format::General);
            }
            break;
        case K::Date:
        case K::Time:
        case K::Timestamp: {
            const std::int64_t moment = column.whole(row);
            const double dayFraction =
                static_cast<double>(moment % kMicrosPerDay) / static_cast<double>(kMicrosPerDay);
            // Must come before the 1900 limit below, which would make a text of a time on day
            // zero. 06:00 gives 0.25.
            if (column.kind() == K::Time || onDayZero(moment)) {
                return numberOf(dayFraction, Format::Time);
            }
            const std::int64_t days = moment / kMicrosPerDay;
            if (days < daysOf(1900, 3, 1)) {
                break;
            }
            // Day zero is serial 0, so 01.03.1900 is 61 and 24.01.2023 is 44950.
            const auto serial = static_cast<double>(days - dayZero() / kMicrosPerDay);
            return numberOf(serial + dayFraction,
                            moment % kMicrosPerDay == 0 ? Format::Date : Format::DateTime);
        }
        case K::Bit:
        case K::Text:
            break;
    }
    return {};
}

}  // namespace rows
