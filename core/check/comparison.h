#pragma once
// The check itself: every EVER installation without an equal ETTIFN entry,
// in EVER order, once per occurrence. Texts are compared exactly (case and
// every character count); an empty text is no installation and is neither
// counted nor listed.

#include <cstddef>
#include <functional>
#include <string_view>

#include "text/text_list.h"

namespace check {

std::size_t countNonEmpty(const text::TextList& list);

struct CompareProgress {
    // Called with the number of EVER entries done, every `interval` entries.
    std::function<void(std::size_t done)> tick;
    std::size_t interval = 65536;
};

// Calls `missing` with the 0-based EVER position of each listed entry.
void findMissing(const text::TextList& ever, const text::TextList& ettifn,
                 const std::function<void(std::size_t everPosition)>& missing,
                 const CompareProgress& progress = {});

}  // namespace check
