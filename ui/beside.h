#pragma once
// Work beside the window's thread, started one way wherever the window
// waits for nothing (a sort, an export, a large copy): the work runs on a
// thread of its own and reports to a QPromise: its result, its progress
// (Qt hands the window at most 25 a second), and whether it is to stop
// (isCanceled). A QFutureWatcher on future() brings the result and the
// progress back to the owner's thread, where result() then takes it. The
// owner keeps the Beside: going first, it cancels the work and waits for
// its end, and nothing is told any more.

#include <QFuture>
#include <QPromise>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace ui {

template <class Result>
class Beside {
  public:
    using Work = std::function<Result(QPromise<Result>& promise)>;

    explicit Beside(Work work) {
        QPromise<Result> promise;
        future_ = promise.future();
        thread_.reset(QThread::create(
            [work = std::move(work)](QPromise<Result> reporting) {
                reporting.start();
                try {
                    reporting.addResult(work(reporting));
                } catch (...) {
                    reporting.setException(std::current_exception());
                }
                reporting.finish();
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

    const QFuture<Result>& future() const { return future_; }
    // Waits for the work; its result, or what it threw, thrown again.
    Result result() {
        future_.waitForFinished();
        return future_.takeResult();
    }

  private:
    QFuture<Result> future_;
    std::unique_ptr<QThread> thread_;
};

}  // namespace ui
