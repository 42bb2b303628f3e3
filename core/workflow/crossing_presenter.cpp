#include "workflow/crossing_presenter.h"

#include <memory>
#include <utility>

namespace workflow {

// One call that waits for the front end's answer. It is shared with the
// callback that the front end holds, which may come after the run has
// stopped waiting (closed), even after this presenter has gone.
struct CrossingPresenter::Waiting {
    std::mutex mutex;
    std::condition_variable changed;
    bool answered = false;
    bool yes = false;
    bool closed = false;
    std::exception_ptr failure;  // what opening it threw

    void answer(bool y, std::exception_ptr f = nullptr) {
        {
            const std::lock_guard lock(mutex);
            if (answered) {
                return;  // answered once only
            }
            answered = true;
            yes = y;
            failure = std::move(f);
        }
        changed.notify_all();
    }
    void close() {
        {
            const std::lock_guard lock(mutex);
            closed = true;
        }
        changed.notify_all();
    }
};

CrossingPresenter::CrossingPresenter(AnsweringFront& front, Post post,
                                     std::chrono::milliseconds toldEvery)
    : front_(front), post_(std::move(post)), toldEvery_(toldEvery) {}

void CrossingPresenter::close() {
    std::shared_ptr<Waiting> waiting;
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        abandoned_ = true;
        waiting = waiting_;
    }
    if (waiting) {
        waiting->close();
    }
}

void CrossingPresenter::message(const std::string& text) {
    crossAndWaitForAnswer([&text](AnsweringFront& f, std::function<void(bool)> answer) {
        f.openMessage(text, [answer = std::move(answer)] { answer(true); });
    });
}

bool CrossingPresenter::confirm(std::string_view caption, std::string_view question) {
    return crossAndWaitForAnswer(
        [caption, question](AnsweringFront& f, std::function<void(bool)> answer) {
            f.openQuestion(caption, question, std::move(answer));
        });
}

void CrossingPresenter::showRows(DetailView view, const rows::RowSet& rows,
                                 const std::vector<int>& columnWidths) {
    crossAndWaitForAnswer(
        [view, &rows, &columnWidths](AnsweringFront& f, std::function<void(bool)> answer) {
            f.openRows(view, rows, columnWidths, [answer = std::move(answer)] { answer(true); });
        });
}

void CrossingPresenter::runBusy(bool shown) {
    crossWithoutWaiting([shown](Telling& p) { p.runBusy(shown); });
}

void CrossingPresenter::checkStarted(const std::string& startText) {
    crossWithoutWaiting([startText](Telling& p) { p.checkStarted(startText); });
}

void CrossingPresenter::gridCleared() {
    crossWithoutWaiting([](Telling& p) { p.gridCleared(); });
}

void CrossingPresenter::counted(std::size_t ever, std::size_t ettifn) {
    crossWithoutWaiting([ever, ettifn](Telling& p) { p.counted(ever, ettifn); });
}

void CrossingPresenter::listed(check::ListedBlock block) {
    crossWithoutWaiting([block = std::move(block)](Telling& p) { p.listed(block); });
}

void CrossingPresenter::allListed() {
    crossWithoutWaiting([](Telling& p) { p.allListed(); });
}

void CrossingPresenter::checkEnded(const std::string& stopText) {
    crossWithoutWaiting([stopText](Telling& p) { p.checkEnded(stopText); });
}

void CrossingPresenter::reading(check::RunProgress::View view, std::size_t rows) {
    noteProgress(Progress::Kind::Reading, {}, view, rows);
}

bool CrossingPresenter::abandonableStep(std::string_view what, std::size_t count) {
    noteProgress(Progress::Kind::AbandonableStep, what, check::RunProgress::View::Ever, count);
    return !abandoned_;
}

void CrossingPresenter::longStep(std::string_view what, std::size_t count) {
    noteProgress(Progress::Kind::LongStep, what, check::RunProgress::View::Ever, count);
}

bool CrossingPresenter::postUnlessClosedLocked(std::function<void()> job) {
    if (closed_) {
        return false;
    }
    post_(std::move(job));
    return true;
}

void CrossingPresenter::crossWithoutWaiting(Call call) {
    const std::lock_guard lock(mutex_);
    crossWithoutWaitingLocked(std::move(call));
}

void CrossingPresenter::crossWithoutWaitingLocked(Call call) {
    crossAfterProgressLocked(std::move(call), [this](std::exception_ptr failure) {
        if (failure) {
            const std::lock_guard lock(mutex_);
            frontFailure_ = failure;
        }
    });
}

bool CrossingPresenter::crossAndWaitForAnswer(Open open) {
    const auto waiting = std::make_shared<Waiting>();
    {
        const std::lock_guard lock(mutex_);
        // Opened only while the run waits here (see crossAfterProgressLocked),
        // so what `open` refers to is still there.
        const bool posted = crossAfterProgressLocked(
            [&open, waiting](AnsweringFront& f) {
                open(f, [waiting](bool yes) { waiting->answer(yes); });
            },
            [waiting](std::exception_ptr failure) {
                if (failure) {
                    waiting->answer(false, failure);
                }
            });
        if (!posted) {
            return false;
        }
        waiting_ = waiting;
    }
    std::unique_lock lock(waiting->mutex);
    waiting->changed.wait(lock, [&] { return waiting->answered || waiting->closed; });
    const bool answered = waiting->answered;
    const bool yes = waiting->yes;
    const std::exception_ptr failure = waiting->failure;
    lock.unlock();
    {
        const std::lock_guard presenterLock(mutex_);
        waiting_.reset();
    }
    if (answered && failure) {
        std::rethrow_exception(failure);
    }
    return answered && yes;
}

bool CrossingPresenter::crossAfterProgressLocked(Call call,
                                                 std::function<void(std::exception_ptr)> ended) {
    rethrowFrontFailure();
    // The progress so far is told before the call, and a job still on its
    // way to tell progress no longer counts: what comes after this call
    // is told after it.
    std::optional<Progress> untold = takeUntoldProgress();
    ++generation_;
    tellPosted_ = false;
    return postUnlessClosedLocked(
        [this, untold = std::move(untold), call = std::move(call), ended = std::move(ended)] {
            {
                // Closed, nobody waits for it any more.
                const std::lock_guard lock(mutex_);
                if (closed_) {
                    return;
                }
            }
            std::exception_ptr failure;
            try {
                if (untold) {
                    tellProgress(*untold);
                }
                call(front_);
            } catch (...) {
                failure = std::current_exception();
            }
            ended(failure);
        });
}

void CrossingPresenter::noteProgress(Progress::Kind kind, std::string_view what,
                                     check::RunProgress::View view, std::size_t count) {
    const std::lock_guard lock(mutex_);
    if (!lastStep_ || !lastStep_->sameStep(kind, what, view)) {
        // Every step is told, in its place among the other calls and after
        // the step before's last count; only its further counts are coalesced.
        Progress next{.kind = kind, .what = std::string(what), .view = view, .count = count};
        crossWithoutWaitingLocked([this, next](Telling&) { tellProgress(next); });
        lastStep_ = std::move(next);
        return;
    }
    lastStep_->count = count;
    countUntold_ = true;
    const auto now = std::chrono::steady_clock::now();
    if (tellPosted_ || now - lastTold_ < toldEvery_) {
        return;  // told by the job on its way, or with a later count
    }
    tellPosted_ = true;
    lastTold_ = now;
    postUnlessClosedLocked([this, generation = generation_] { tellLatestProgress(generation); });
}

std::optional<CrossingPresenter::Progress> CrossingPresenter::takeUntoldProgress() {
    if (!std::exchange(countUntold_, false)) {
        return std::nullopt;
    }
    return lastStep_;
}

void CrossingPresenter::tellLatestProgress(std::uint64_t generation) {
    std::optional<Progress> latest;
    {
        const std::lock_guard lock(mutex_);
        if (closed_ || generation != generation_) {
            return;  // a call that crossed since has told it
        }
        latest = takeUntoldProgress();
        tellPosted_ = false;
    }
    if (latest) {
        tellProgress(*latest);
    }
}

void CrossingPresenter::tellProgress(const Progress& progress) {
    switch (progress.kind) {
        case Progress::Kind::Reading:
            front_.reading(progress.view, progress.count);
            break;
        case Progress::Kind::AbandonableStep:
            if (!front_.abandonableStep(progress.what, progress.count)) {
                abandoned_ = true;
            }
            break;
        case Progress::Kind::LongStep:
            front_.longStep(progress.what, progress.count);
            break;
    }
}

void CrossingPresenter::rethrowFrontFailure() {
    if (frontFailure_) {
        std::rethrow_exception(std::exchange(frontFailure_, nullptr));
    }
}

}  // namespace workflow
