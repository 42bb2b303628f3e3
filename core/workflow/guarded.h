#pragma once
// The one place where the program drops failures on purpose: a guarded block
// runs its steps until the first one fails, the failure is dropped without a
// message, and the caller goes on after the block. A caller that tells the
// failure gets it whole: the database's SQLSTATE and native code where the
// database failed, and its words, which the boxes show.

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace workflow {

// A failure as it reached the program (empty state and code where it was
// not the database's).
struct Failure {
    std::string sqlState;
    long nativeCode = 0;
    std::string words;
};

// A failure as the operator reads it, from what was thrown: the database's
// state, code and words; "Not enough memory ..." where memory ran out; a
// misuse of the ODBC layer as the program's own fault; otherwise the words
// thrown with it.
Failure failureFrom(std::exception_ptr thrown) noexcept;

// Runs a guarded block for a caller that names the cause of a failure: the
// failure, or nothing when the block ran through.
template <class Block>
std::optional<Failure> failureOf(Block&& block) noexcept {
    try {
        std::forward<Block>(block)();
        return std::nullopt;
    } catch (...) {
        return failureFrom(std::current_exception());
    }
}

// Returns whether the block ran through.
template <class Block>
bool guarded(Block&& block) noexcept {
    return !failureOf(std::forward<Block>(block));
}

}  // namespace workflow
