#include "rows/cell_key.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "rows/moment.h"
#include "text/date_time_text.h"

namespace rows {

using text::ValueKind;

namespace {

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int compareTexts(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(foldAscii(a[i]));
        const auto y = static_cast<unsigned char>(foldAscii(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Reads three groups of digits parted by `separator` ("20.11.2018",
// "06:54:38"), each of `least` to `most` digits, from the front of `s`.
bool readGroups(std::string_view& s, char separator, const std::array<std::size_t, 3>& least,
                const std::array<std::size_t, 3>& most, std::array<int, 3>& groups) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) {
            if (s.empty() || s.front() != separator) {
                return false;
            }
            s.remove_prefix(1);
        }
        std::size_t digits = 0;
        int value = 0;
        for (; digits < s.size() && s[digits] >= '0' && s[digits] <= '9'; ++digits) {
            value = value * 10 + (s[digits] - '0');
        }
        if (digits < least[g] || digits > most[g]) {
            return false;
        }
        groups[g] = value;
        s.remove_prefix(digits);
    }
    return true;
}

// Exact decimal digits of a number key as canonicalDecimal writes them.
void exactDigits(const CellKey& key, std::string& out) {
    if (!key.digits.empty()) {
        out.assign(key.digits);
        return;
    }
    char buffer[1200];
    if (key.isWhole) {
        out.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, key.whole).ptr);
        return;
    }
    // A double's exact value: every binary fraction ends within 1,074
    // decimals.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, key.number, std::chars_format::fixed, 1074)
            .ptr;
    text::canonicalDecimal(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), out);
}

// Compares two canonical decimals exactly.
int compareDigits(std::string_view a, std::string_view b) {
    const bool negativeA = !a.empty() && a[0] == '-';
    const bool negativeB = !b.empty() && b[0] == '-';
    if (negativeA != negativeB) {
        return negativeA ? -1 : 1;
    }
    const int sign = negativeA ? -1 : 1;
    if (negativeA) {
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    const std::size_t pointA = std::min(a.find('.'), a.size());
    const std::size_t pointB = std::min(b.find('.'), b.size());
    if (pointA != pointB) {
        return pointA < pointB ? -sign : sign;
    }
    // Same number of whole digits: the digits in order decide, a shorter
    // fraction being the smaller where the rest is equal.
    const int c = a.compare(b);
    return c == 0 ? 0 : (c < 0 ? -sign : sign);
}

CellKey numberKey(double number) {
    CellKey key;
    key.cls = std::isnan(number) ? CellKey::NotANumber : CellKey::Number;
    key.number = number;
    return key;
}

CellKey wholeKey(std::int64_t whole) {
    CellKey key;
    key.cls = CellKey::Number;
    key.number = static_cast<double>(whole);
    key.whole = whole;
    key.isWhole = true;
    return key;
}

}  // namespace

bool readShownNumber(std::string_view s, double& out) {
    char plain[64];
    if (s.size() >= sizeof plain) {
        return false;
    }
    std::replace_copy(s.begin(), s.end(), plain, ',', '.');
    const char* end = plain + s.size();
    const auto [last, error] = std::from_chars(plain, end, out);
    return error == std::errc() && last == end;
}

bool readShownMoment(std::string_view s, ValueKind kind, std::int64_t& out) {
    std::array<int, 3> date{};
    std::array<int, 3> time{};
    const text::FormatSettings& f = text::formatSettings();
    // A date-time shown as a time alone is one on Access's day zero.
    const bool timeAlone = kind == ValueKind::Timestamp &&
                           s.find(f.dateSeparator) == std::string_view::npos &&
                           s.find(f.timeSeparator) != std::string_view::npos;
    Fields fields;
    if (kind != ValueKind::Time && !timeAlone) {
        // A day the month does not have ("31.02.2018", as a database may
        // hold it in a text) is no date: it is not read as another day.
        if (!readGroups(s, f.dateSeparator, {1, 1, 4}, {2, 2, 4}, date) || date[2] < 1 ||
            !isDay(date[2], date[1], date[0])) {
            return false;
        }
        fields.year = date[2];
        fields.month = date[1];
        fields.day = date[0];
        if (!s.empty() && s.front() == ' ') {
            s.remove_prefix(1);
        } else if (!s.empty()) {
            return false;
        }
    } else if (timeAlone) {
        fields = fieldsOfDays(dayZero() / kMicrosPerDay);
    }
    if (!s.empty() || kind == ValueKind::Time || timeAlone) {
        if (!readGroups(s, f.timeSeparator, {1, 2, 2}, {2, 2, 2}, time) || time[0] > 23 ||
            time[1] > 59 || time[2] > 59) {
            return false;
        }
        fields.hour = time[0];
        fields.minute = time[1];
        fields.second = time[2];
    }
    if (!s.empty()) {
        return false;
    }
    out = momentOf(fields);
    return true;
}

CellKey shownKey(std::string_view cell, ValueKind kind, std::string& digits) {
    CellKey key;
    if (cell.empty()) {
        return key;
    }
    key.text = cell;
    key.cls = CellKey::Text;
    switch (kind) {
        case ValueKind::Integer:
        case ValueKind::Float:
        case ValueKind::Decimal: {
            const char* end = cell.data() + cell.size();
            if (std::int64_t whole = 0; kind == ValueKind::Integer) {
                if (const auto [stop, error] = std::from_chars(cell.data(), end, whole);
                    error == std::errc() && stop == end) {
                    return wholeKey(whole);
                }
            }
            double number = 0;
            if (!readShownNumber(cell, number)) {
                return key;
            }
            const CellKey read = numberKey(number);
            digits.assign(cell);
            std::replace(digits.begin(), digits.end(), ',', '.');
            if (kind != ValueKind::Float && text::canonicalDecimal(std::string(digits), digits)) {
                CellKey exact = read;
                exact.digits = digits;
                return exact;
            }
            return read;
        }
        case ValueKind::Date:
        case ValueKind::Time:
        case ValueKind::Timestamp:
            if (std::int64_t moment = 0; readShownMoment(cell, kind, moment)) {
                return wholeKey(moment);
            }
            return key;
        case ValueKind::Text:
        case ValueKind::Bit:
            return key;
    }
    return key;
}

CellKey keyOf(const Column& column, std::size_t row) {
    switch (column.cell(row)) {
        case Cell::Null:
            return {};
        case Cell::Text:
            if (column.kind() == ValueKind::Text || column.kind() == ValueKind::Bit) {
                CellKey key;
                key.cls = CellKey::Text;
                key.text = column.text(row);
                return key;
            } else {
                // Kept as the operators saw it: read as they read it, by
                // its double alone (the digits would not outlive the call).
                std::string digits;
                CellKey key = shownKey(column.text(row), column.kind(), digits);
                key.digits = {};
                return key;
            }
        case Cell::Value:
            break;
    }
    switch (column.kind()) {
        case ValueKind::Float:
            return numberKey(column.number(row));
        case ValueKind::Decimal: {
            CellKey key = numberKey(column.number(row));
            key.digits = column.text(row);
            return key;
        }
        case ValueKind::Bit: {
            CellKey key;
            key.cls = CellKey::Text;
            key.text = column.whole(row) != 0 ? "True" : "False";
            return key;
        }
        case ValueKind::Text:
        case ValueKind::Integer:
        case ValueKind::Date:
        case ValueKind::Time:
        case ValueKind::Timestamp:
            break;
    }
    return wholeKey(column.whole(row));
}

int compareNumbers(const CellKey& a, const CellKey& b) {
    if (a.isWhole && b.isWhole) {
        return a.whole < b.whole ? -1 : (b.whole < a.whole ? 1 : 0);
    }
    // Rounding to a double keeps the order: where the doubles differ, so do
    // the values, the same way.
    if (a.number != b.number) {
        return a.number < b.number ? -1 : 1;
    }
    const bool exactA = a.isWhole || !a.digits.empty();
    const bool exactB = b.isWhole || !b.digits.empty();
    if ((!exactA && !exactB) || !std::isfinite(a.number)) {
        return 0;  // two doubles, or infinities
    }
    if (!a.digits.empty() && !b.digits.empty()) {
        return compareDigits(a.digits, b.digits);
    }
    thread_local std::string x;
    thread_local std::string y;
    exactDigits(a, x);
    exactDigits(b, y);
    return compareDigits(x, y);
}

int compareCellKeys(const CellKey& a, const CellKey& b, bool collated) {
    if (a.cls != b.cls) {
        return a.cls < b.cls ? -1 : 1;
    }
    switch (a.cls) {
        case CellKey::Empty:
        case CellKey::NotANumber:
            return 0;
        case CellKey::Number:
            return compareNumbers(a, b);
        case CellKey::Text:
            // A collation key compares byte by byte (char_traits compares
            // as unsigned).
            return collated ? a.text.compare(b.text) : compareTexts(a.text, b.text);
    }
    return 0;
}

}  // namespace rows
