#pragma once
// Work beside the window's thread, started one way wherever the window
// waits for nothing (a sort, an export, a large copy). The work runs on a
// thread of its own and reports to a QPromise: its progress (Qt hands the
// window at most 25 counts a second) and whether it is to stop
// (isCanceled()). A watcher of the job's own, connected before the work
// starts, brings the counts back to the owner's thread, and the end once:
// what the work returned or threw, handed to `ended` from the owner's event
// loop, where the owner may let go of the job.
//
// The result travels beside the future, never through its store: taking a
// result out of a QFuture resets it, and a promise that is still there
// then (its thread not yet out of the work's function) finishes the future
// a second time.
//
// An owner that lets go of the job before its end cancels it and waits for
// its thread; the work stops where it next asks isCanceled(), and nothing
// is told any more.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace ui {

// How a job beside the window ended: what it returned, or what it threw.
template <class Result>
struct Outcome {
    std::optional<Result> result;
    std::exception_ptr thrown;
};

// A count as a promise's progress value.
inline int progressOf(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

// A count of the work's, reported to its promise as the watcher's progress
// (at most INT_MAX); once the owner has let go of the job, the next count
// throws instead, so that the work stops there.
inline std::function<void(std::size_t count)> countedTo(QPromise<void>& promise) {
    return [&promise](std::size_t count) {
        if (promise.isCanceled()) {
            throw std::runtime_error("abandoned: the window went");
        }
        promise.setProgressValue(progressOf(count));
    };
}

template <class Result>
class Beside {
  public:
    using Work = std::function<Result(QPromise<void>& promise)>;
    using Ended = std::function<void(Outcome<Result> outcome)>;
    using Progress = std::function<void(int value)>;

    // `ended` and `progress` run on `owner`'s thread, and not once the
    // owner or this job has gone.
    Beside(QObject* owner, Work work, Ended ended, Progress progress = {})
        : state_(std::make_shared<State>()), ended_(std::move(ended)) {
        QPromise<void> promise;
        future_ = promise.future();
        if (progress) {
            QObject::connect(&watcher_, &QFutureWatcherBase::progressValueChanged, owner,
                             std::move(progress));
        }
        // Queued: the end comes from the owner's own event loop, never from
        // inside the watcher that is let go of with this job. A call still
        // on its way when the job has gone finds its token expired.
        QObject::connect(
            &watcher_, &QFutureWatcherBase::finished, owner,
            [this, alive = std::weak_ptr<State>(state_)] {
                if (!alive.expired()) {
                    deliver();
                }
            },
            Qt::QueuedConnection);
        watcher_.setFuture(future_);
        thread_.reset(QThread::create(
            [state = state_, work = std::move(work)](QPromise<void> reporting) mutable {
                reporting.start();
                try {
                    state->outcome.result.emplace(work(reporting));
                } catch (...) {
                    state->outcome.thrown = std::current_exception();
                }
                reporting.finish();
                // What the work holds goes on its own thread, not the owner's.
                work = nullptr;
            },
            std::move(promise)));
        thread_->start();
    }
    ~Beside() {
        future_.cancel();
        thread_->wait();
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

  private:
    struct State {
        Outcome<Result> outcome;  // written by the work's thread before it finishes
    };

    void deliver() {
        if (!ended_) {
            return;
        }
        Ended ended = std::exchange(ended_, nullptr);
        Outcome<Result> outcome = std::move(state_->outcome);
        ended(std::move(outcome));  // the owner may let go of this job here
    }

    std::shared_ptr<State> state_;
    Ended ended_;
    QFuture<void> future_;
    QFutureWatcher<void> watcher_;
    std::unique_ptr<QThread> thread_;
};

}  // namespace ui
