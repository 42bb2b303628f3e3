#pragma once
// The one place where the windows drop failures on purpose: a guarded block
// runs its steps until the first one fails, the failure is dropped without a
// message, and the caller goes on after the block.

#include <utility>

namespace ui {

// Returns whether the block ran through.
template <class Block>
bool guarded(Block&& block) noexcept {
    try {
        std::forward<Block>(block)();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ui
