#include "check/comparison.h"

#include "check/key_set.h"

namespace check {

std::size_t countNonEmpty(const text::TextList& list) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        count += list[i].empty() ? 0 : 1;
    }
    return count;
}

void findMissing(const text::TextList& ever, const text::TextList& ettifn,
                 const std::function<void(std::size_t everPosition)>& missing,
                 const CompareProgress& progress) {
    const KeySet known(ettifn);
    for (std::size_t i = 0; i < ever.size(); ++i) {
        const std::string_view key = ever[i];
        if (!key.empty() && !known.contains(key)) {
            missing(i);
        }
        if (progress.tick && (i + 1) % progress.interval == 0) {
            progress.tick(i + 1);
        }
    }
}

}  // namespace check
