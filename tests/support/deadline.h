#pragma once
// Every wait of a test for another thread has a deadline of its own and
// says what it waited for once it passes: long enough for the thread
// sanitizer and Wine, well within CTest's time-out, so that a fault fails
// its test by name instead of holding the run until CTest ends it. Thrown
// on the test's own thread, where GoogleTest reports it as the test's
// failure.

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

inline constexpr std::chrono::seconds kDeadline{60};

struct DeadlinePassed : std::runtime_error {
    explicit DeadlinePassed(const std::string& what)
        : std::runtime_error("waited " + std::to_string(kDeadline.count()) + " s for " + what) {}
};

// Waits on `changed` until `ready` holds.
template <class Ready>
void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, Ready ready,
               const std::string& what) {
    if (!changed.wait_for(lock, kDeadline, ready)) {
        throw DeadlinePassed(what);
    }
}

// The future's value (or what it holds thrown) once it is ready.
template <class Future>
auto getWithin(Future&& future, const std::string& what) {
    if (future.wait_for(kDeadline) != std::future_status::ready) {
        throw DeadlinePassed(what);
    }
    return future.get();
}

// Looks every few milliseconds whether `ready` holds.
template <class Ready>
void pollUntil(Ready ready, const std::string& what) {
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) {
            throw DeadlinePassed(what);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace testing_support
