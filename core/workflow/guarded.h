#pragma once
// The one place where the program drops failures on purpose: a guarded block
// runs its steps until the first one fails, the failure is dropped without a
// message, and the caller goes on after the block.

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace workflow {

// Runs a guarded block for a caller that names the cause of a failure: the
// failure's text, or nothing when the block ran through.
template <class Block>
std::optional<std::string> failureOf(Block&& block) noexcept {
    try {
        std::forward<Block>(block)();
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("unknown failure");
    }
}

// Returns whether the block ran through.
template <class Block>
bool guarded(Block&& block) noexcept {
    return !failureOf(std::forward<Block>(block));
}

}  // namespace workflow
