#pragma once
// One database call that can take long with nothing to count on the way (a
// select that the database works through before its first row, dropping a
// large table): it runs on a thread of its own while the run's thread tells
// its front end, many times a second, that it goes on, so that a window
// keeps being painted and answered. The call's handles are used by one
// thread at a time, as ODBC allows for every driver.

#include <chrono>
#include <functional>

namespace workflow {

inline constexpr std::chrono::milliseconds kTellEvery{40};

// Tells `tell` once, runs `call` and, until it returns, tells `tell` every
// kTellEvery. Answers false when `tell` answered false (the operator
// abandoned the step): at once, without running `call`, when it did so
// before; otherwise once the call has ended. What `call` throws is thrown
// here, on the caller's thread.
bool offThread(const std::function<void()>& call, const std::function<bool()>& tell);

}  // namespace workflow
