#pragma once
// A thread of its own that serves the items handed to it, in order: the
// one way the core starts a thread (the run's worker, the texts turned
// beside a reading, the comparison's hashing, the second half of a viewer's
// columns measured). It starts as it is made;
// finish() lets it serve what waits and waits for its end; going without
// finish() stops it, dropping what waits. What `serve` throws stops the
// queue (the giver's next put() is refused) and comes back from finish().

#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

#include "threads/hand_off.h"

namespace threads {

template <class T>
class Served {
  public:
    using Serve = std::function<void(T& item)>;

    // `most`: how many items may wait at once (0: no bound).
    explicit Served(Serve serve, std::size_t most = 0)
        : items_(most), serve_(std::move(serve)), thread_([this] { serveAll(); }) {}
    ~Served() {
        items_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    Served(const Served&) = delete;
    Served& operator=(const Served&) = delete;

    // Hands `item` on, waiting while `most` wait already; false (the item
    // dropped) once the serving has failed or finished.
    bool put(T item) { return items_.put(std::move(item)); }

    // Serves what waits, then ends the thread; throws what `serve` threw.
    // Called again, it does nothing.
    void finish() {
        if (!thread_.joinable()) {
            return;
        }
        items_.close();
        thread_.join();
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
    }

  private:
    void serveAll() {
        while (std::optional<T> item = items_.take()) {
            try {
                serve_(*item);
            } catch (...) {
                failure_ = std::current_exception();  // read once the thread has ended
                items_.stop();
                return;
            }
        }
    }

    HandOff<T> items_;
    Serve serve_;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it starts once the rest is there
};

// Runs `here` on this thread while `beside` runs on a thread of its own;
// returns once both have ended, throwing what either threw (this thread's
// first).
template <class Here>
void bothAtOnce(Here&& here, std::function<void()> beside) {
    Served<std::function<void()>> other([](std::function<void()>& job) { job(); });
    other.put(std::move(beside));
    std::exception_ptr failure;
    try {
        std::forward<Here>(here)();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        other.finish();
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace threads
