#include "rows/row_order.h"

#include <algorithm>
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

}  // namespace

RowOrder readOrder(std::size_t rows) {
    RowOrder order(rows);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    return order;
}

void sortRows(RowOrder& order, const Column& column, bool descending,
              const text::CollationKey& collationKey) {
    // Each cell's key made once, kept beside its place in the order.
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
