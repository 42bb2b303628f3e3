#include "rows/row_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "rows/cell_key.h"
#include "text/text_list.h"

namespace rows {
namespace {

// Every text's collation key, made once, in one buffer: a text key then
// sorts by its collation key instead of its text.
void collate(std::vector<std::pair<CellKey, std::uint32_t>>& keyed,
             const text::CollationKey& collationKey, text::TextList& keys) {
    std::string key;
    for (const auto& [k, row] : keyed) {
        if (k.cls == CellKey::Text) {
            key.clear();
            collationKey(k.text, key);
            keys.append(key);
        }
    }
    std::size_t next = 0;
    for (auto& [k, row] : keyed) {
        if (k.cls == CellKey::Text) {
            k.text = keys[next++];
        }
    }
}

// A cell's key where a column holds values of one type: blank cells first,
// then the values, then NAN.
template <class Value>
struct Ranked {
    Value value;
    std::uint32_t row;
    std::uint8_t rank;  // 0 blank, 1 a value, 2 NAN
};

// Sorts by keys of one type, `read` making each row's: no key larger than
// 16 bytes for a number, nothing but a comparison of two values of a type.
template <class Value, class Read>
void sortRanked(RowOrder& order, bool descending, Read read) {
    std::vector<Ranked<Value>> keyed;
    keyed.reserve(order.size());
    for (const std::uint32_t row : order) {
        keyed.push_back(read(row));
    }
    const auto less = [](const Ranked<Value>& a, const Ranked<Value>& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.value < b.value;
    };
    if (descending) {
        std::stable_sort(keyed.begin(), keyed.end(),
                         [&less](const auto& a, const auto& b) { return less(b, a); });
    } else {
        std::stable_sort(keyed.begin(), keyed.end(), less);
    }
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        order[i] = keyed[i].row;
    }
}

// A text column by its collation keys, made once each, in one buffer.
void sortTexts(RowOrder& order, const Column& column, bool descending,
               const text::CollationKey& collationKey) {
    text::TextList keys;
    std::vector<std::uint64_t> place(column.size());  // a row's key in keys
    std::string key;
    for (const std::uint32_t row : order) {
        const std::string_view text = column.text(row);
        if (!text.empty()) {
            key.clear();
            collationKey(text, key);
            place[row] = keys.size();
            keys.append(key);
        }
    }
    sortRanked<std::string_view>(order, descending, [&](std::uint32_t row) {
        const bool blank = column.text(row).empty();
        return Ranked<std::string_view>{blank ? std::string_view() : keys[place[row]], row,
                                        std::uint8_t(blank ? 0 : 1)};
    });
}

}  // namespace

RowOrder readOrder(std::size_t rows) {
    RowOrder order(rows);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    return order;
}

void sortRows(RowOrder& order, const Column& column, bool descending,
              const text::CollationKey& collationKey) {
    using K = text::ValueKind;
    const K kind = column.kind();
    if (kind == K::Text && collationKey) {
        sortTexts(order, column, descending, collationKey);
        return;
    }
    if (column.valuesOnly() && kind == K::Float) {
        sortRanked<double>(order, descending, [&column](std::uint32_t row) {
            const bool blank = column.cell(row) == Cell::Null;
            const double v = blank ? 0 : column.number(row);
            return Ranked<double>{std::isnan(v) ? 0 : v, row,
                                  std::uint8_t(blank           ? 0
                                               : std::isnan(v) ? 2
                                                               : 1)};
        });
        return;
    }
    if (column.valuesOnly() && kind != K::Decimal) {
        // Integers, dates and times, Yes/No (No before Yes, as their texts).
        sortRanked<std::int64_t>(order, descending, [&column](std::uint32_t row) {
            const bool blank = column.cell(row) == Cell::Null;
            return Ranked<std::int64_t>{blank ? 0 : column.whole(row), row,
                                        std::uint8_t(blank ? 0 : 1)};
        });
        return;
    }
    // Decimals and columns that hold texts among their values: by keys of
    // every class.
    std::vector<std::pair<CellKey, std::uint32_t>> keyed;
    keyed.reserve(order.size());
    for (const std::uint32_t row : order) {
        keyed.emplace_back(keyOf(column, row), row);
    }
    const bool collated = static_cast<bool>(collationKey);
    text::TextList collationKeys;
    if (collated) {
        collate(keyed, collationKey, collationKeys);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [descending, collated](const auto& a, const auto& b) {
                         const int c = compareCellKeys(a.first, b.first, collated);
                         return descending ? c > 0 : c < 0;
                     });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        order[i] = keyed[i].second;
    }
}

}  // namespace rows
