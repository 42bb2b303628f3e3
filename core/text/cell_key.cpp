#include "text/cell_key.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "text/date_time_text.h"

namespace text {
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

// "770,11", "-0,5", "1,5E-7": the decimal comma read as a point. Read for
// every row of a sort: no allocation.
bool readNumber(std::string_view s, double& out) {
    char plain[64];
    if (s.size() >= sizeof plain) {
        return false;
    }
    std::replace_copy(s.begin(), s.end(), plain, ',', '.');
    const char* end = plain + s.size();
    const auto [last, error] = std::from_chars(plain, end, out);
    return error == std::errc() && last == end;
}

// Reads three groups of digits parted by `separator` ("20.11.2018",
// "06:54:38"), each of `least` to `most` digits, from the front of `s`.
bool readGroups(std::string_view& s, char separator, const std::array<std::size_t, 3>& least,
                const std::array<std::size_t, 3>& most, std::array<long, 3>& groups) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) {
            if (s.empty() || s.front() != separator) {
                return false;
            }
            s.remove_prefix(1);
        }
        std::size_t digits = 0;
        long value = 0;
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

// A date, a time or both as the process-wide formats show them
// ("24.01.2023 06:54:38"), as one number that orders them: years, months,
// days, hours, minutes, seconds. A date may carry a time and sorts by both;
// anything else ("2018/11/19", "19.11.18") is no value of the kind.
bool readDateTime(std::string_view s, ValueKind kind, double& out) {
    std::array<long, 3> date{};
    std::array<long, 3> time{};
    bool hasDate = false;
    bool hasTime = false;
    const FormatSettings& f = formatSettings();
    if (kind != ValueKind::Time) {
        if (!readGroups(s, f.dateSeparator, {1, 1, 4}, {2, 2, 4}, date) || date[0] < 1 ||
            date[0] > 31 || date[1] < 1 || date[1] > 12) {
            return false;
        }
        hasDate = true;
        if (!s.empty() && s.front() == ' ') {
            s.remove_prefix(1);
        } else if (!s.empty()) {
            return false;
        }
    }
    if (!s.empty() || kind == ValueKind::Time) {
        if (!readGroups(s, f.timeSeparator, {1, 2, 2}, {2, 2, 2}, time) || time[0] > 23 ||
            time[1] > 59 || time[2] > 59) {
            return false;
        }
        hasTime = true;
    }
    if (!s.empty()) {
        return false;
    }
    double key = 0;
    if (hasDate) {
        key = static_cast<double>(date[2] * 10000 + date[1] * 100 + date[0]) * 1e6;
    }
    if (hasTime) {
        key += static_cast<double>(time[0] * 10000 + time[1] * 100 + time[2]);
    }
    out = key;
    return true;
}

}  // namespace

CellKey cellKey(std::string_view cell, ValueKind kind) {
    CellKey key;
    if (cell.empty()) {
        return key;
    }
    key.text = cell;
    bool number = false;
    switch (kind) {
        case ValueKind::Integer:
        case ValueKind::Float:
        case ValueKind::Decimal:
            number = readNumber(cell, key.number);
            break;
        case ValueKind::Date:
        case ValueKind::Time:
        case ValueKind::Timestamp:
            number = readDateTime(cell, kind, key.number);
            break;
        case ValueKind::Text:
        case ValueKind::Bit:
            break;
    }
    key.cls = !number                  ? CellKey::Text
              : std::isnan(key.number) ? CellKey::NotANumber
                                       : CellKey::Number;
    return key;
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
            return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
        case CellKey::Text:
            // A collation key compares byte by byte (char_traits compares
            // as unsigned).
            return collated ? a.text.compare(b.text) : compareTexts(a.text, b.text);
    }
    return 0;
}

}  // namespace text
