#include "text/row_order.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>

namespace text {
namespace {

// What a cell sorts by: empty cells, then cells read as a number (a number,
// a date, a time), then texts.
struct Key {
    enum Class : std::uint8_t { Empty, Number, Text } cls = Empty;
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

// The digit groups of a date, a time or both ("24.01.2023 06:54:38"), as one
// number that orders them: years, months, days, hours, minutes, seconds.
bool readDateTime(std::string_view s, ValueKind kind, double& out) {
    std::array<long, 6> groups{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] < '0' || s[i] > '9') {
            ++i;
            continue;
        }
        if (count == groups.size()) {
            return false;
        }
        long value = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            value = value * 10 + (s[i] - '0');
        }
        groups[count++] = value;
    }
    const std::size_t wanted = kind == ValueKind::Timestamp ? 6 : 3;
    if (count != wanted && !(kind == ValueKind::Timestamp && count == 3)) {
        return false;
    }
    double key = 0;
    if (kind == ValueKind::Time) {
        key = static_cast<double>(groups[0] * 10000 + groups[1] * 100 + groups[2]);
    } else {
        key = static_cast<double>(groups[2] * 10000 + groups[1] * 100 + groups[0]) * 1e6;
        if (count == 6) {
            key += static_cast<double>(groups[3] * 10000 + groups[4] * 100 + groups[5]);
        }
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
    key.cls = number ? Key::Number : Key::Text;
    return key;
}

int compareKeys(const Key& a, const Key& b) {
    if (a.cls != b.cls) {
        return a.cls < b.cls ? -1 : 1;
    }
    switch (a.cls) {
        case Key::Empty:
            return 0;
        case Key::Number:
            return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
        case Key::Text:
            return compareTexts(a.text, b.text);
    }
    return 0;
}

}  // namespace

RowOrder readOrder(std::size_t rows) {
    RowOrder order(rows);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    return order;
}

void sortRows(RowOrder& order, ValueKind kind, bool descending,
              const std::function<std::string_view(std::uint32_t row)>& cell) {
    // Each cell read once, its key kept beside its place in the order.
    std::vector<std::pair<Key, std::uint32_t>> keyed;
    keyed.reserve(order.size());
    for (const std::uint32_t row : order) {
        keyed.emplace_back(keyOf(cell(row), kind), row);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        const int c = compareKeys(a.first, b.first);
        return descending ? c > 0 : c < 0;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        order[i] = keyed[i].second;
    }
}

}  // namespace text
