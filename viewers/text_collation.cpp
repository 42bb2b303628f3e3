#include "text_collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <numeric>

text::TextCollation operatorsCollation() {
    return [](const std::vector<std::string_view>& texts) {
        // Each text's sort key made once; comparing two keys is then a
        // comparison of bytes, not of the texts again.
        const QCollator collator(QLocale(QLocale::German, QLocale::Germany));
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const std::string_view t : texts) {
            keys.push_back(
                collator.sortKey(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))));
        }
        std::vector<std::uint32_t> byKey(texts.size());
        std::iota(byKey.begin(), byKey.end(), std::uint32_t{0});
        std::sort(byKey.begin(), byKey.end(), [&keys](std::uint32_t a, std::uint32_t b) {
            return keys[a].compare(keys[b]) < 0;
        });
        std::vector<std::uint32_t> ranks(texts.size());
        std::uint32_t rank = 0;
        for (std::size_t i = 0; i < byKey.size(); ++i) {
            if (i > 0 && keys[byKey[i - 1]].compare(keys[byKey[i]]) != 0) {
                ++rank;
            }
            ranks[byKey[i]] = rank;
        }
        return ranks;
    };
}
