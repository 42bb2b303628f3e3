#include "text/row_order.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>

#include "text/date_time_text.h"
#include "text/text_list.h"

namespace text {
namespace {

// What a cell sorts by: empty cells, then cells read as a number (a number,
// a date, a time; "-INF" below every number and "INF" above, "NAN" after
// them all, as a database orders them), then texts.
struct Key {
    enum Class : std::uint8_t { Empty, Number, NotANumber, Text } cls = Empty;
    double number = 0;
    std::string_view text;
};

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

Key keyOf(std::string_view cell, ValueKind kind) {
    Key key;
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
    key.cls = !number ? Key::Text : std::isnan(key.number) ? Key::NotANumber : Key::Number;
    return key;
}

int compareKeys(const Key& a, const Key& b, bool collated) {
    if (a.cls != b.cls) {
        return a.cls < b.cls ? -1 : 1;
    }
    switch (a.cls) {
        case Key::Empty:
        case Key::NotANumber:
            return 0;
        case Key::Number:
            return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
        case Key::Text:
            // A collation key compares byte by byte (char_traits compares
            // as unsigned).
            return collated ? a.text.compare(b.text) : compareTexts(a.text, b.text);
    }
    return 0;
}

// Every text's collation key, made once, in one buffer: a text key then
// sorts by its collation key instead of its text.
void collate(std::vector<std::pair<Key, std::uint32_t>>& keyed, const CollationKey& collationKey,
             TextList& keys) {
    std::string key;
    for (const auto& [k, row] : keyed) {
        if (k.cls == Key::Text) {
            key.clear();
            collationKey(k.text, key);
            keys.append(key);
        }
    }
    std::size_t next = 0;
    for (auto& [k, row] : keyed) {
        if (k.cls == Key::Text) {
            k.text = keys[next++];
        }
    }
}

}  // namespace

RowOrder readOrder(std::size_t rows) {
    RowOrder order(rows);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    return order;
}

void sortRows(RowOrder& order, ValueKind kind, bool descending,
              const std::function<std::string_view(std::uint32_t row)>& cell,
              const CollationKey& collationKey) {
    // Each cell read once, its key kept beside its place in the order.
    std::vector<std::pair<Key, std::uint32_t>> keyed;
    keyed.reserve(order.size());
    for (const std::uint32_t row : order) {
        keyed.emplace_back(keyOf(cell(row), kind), row);
    }
    const bool collated = static_cast<bool>(collationKey);
    TextList collationKeys;
    if (collated) {
        collate(keyed, collationKey, collationKeys);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [descending, collated](const auto& a, const auto& b) {
                         const int c = compareKeys(a.first, b.first, collated);
                         return descending ? c > 0 : c < 0;
                     });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        order[i] = keyed[i].second;
    }
}

}  // namespace text
