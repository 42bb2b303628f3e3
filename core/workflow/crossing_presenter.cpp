#include "workflow/crossing_presenter.h"

#include <memory>
#include <utility>

namespace workflow {

CrossingPresenter::CrossingPresenter(Presenter& front, Post post,
                                     std::chrono::milliseconds toldEvery)
    : front_(front), post_(std::move(post)), toldEvery_(toldEvery) {}

void CrossingPresenter::close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        abandoned_ = true;
    }
    answered_.notify_all();
}

void CrossingPresenter::message(const std::string& text) {
    crossAndWaitForAnswer([&text](Presenter& p) { p.message(text); });
}

bool CrossingPresenter::confirm(std::string_view caption, std::string_view question) {
    bool yes = false;
    crossAndWaitForAnswer([&](Presenter& p) { yes = p.confirm(caption, question); });
    return yes;
}

void CrossingPresenter::showRows(DetailView view, const odbc::RowSet& rows,
                                 const std::vector<int>& columnWidths) {
    crossAndWaitForAnswer(
        [view, &rows, &columnWidths](Presenter& p) { p.showRows(view, rows, columnWidths); });
}

void CrossingPresenter::runBusy(bool shown) {
    crossWithoutWaiting([shown](Presenter& p) { p.runBusy(shown); });
}

void CrossingPresenter::checkStarted(const std::string& startText) {
    crossWithoutWaiting([startText](Presenter& p) { p.checkStarted(startText); });
}

void CrossingPresenter::gridCleared() {
    crossWithoutWaiting([](Presenter& p) { p.gridCleared(); });
}

void CrossingPresenter::counted(std::size_t ever, std::size_t ettifn) {
    crossWithoutWaiting([ever, ettifn](Presenter& p) { p.counted(ever, ettifn); });
}

void CrossingPresenter::listed(check::ListedBlock block) {
    crossWithoutWaiting([block = std::move(block)](Presenter& p) { p.listed(block); });
}

void CrossingPresenter::allListed() {
    crossWithoutWaiting([](Presenter& p) { p.allListed(); });
}

void CrossingPresenter::checkEnded(const std::string& stopText) {
    crossWithoutWaiting([stopText](Presenter& p) { p.checkEnded(stopText); });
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

void CrossingPresenter::crossAndWaitForAnswer(const Call& call) {
    struct Answer {
        bool given = false;
        std::exception_ptr failure;
    };
    const auto answer = std::make_shared<Answer>();
    std::unique_lock lock(mutex_);
    // Carried out only while the run waits here (see crossAfterProgressLocked), so `call`
    // is still there.
    const bool posted = crossAfterProgressLocked([&call](Presenter& p) { call(p); },
                                                 [this, answer](std::exception_ptr failure) {
                                                     {
                                                         const std::lock_guard lock(mutex_);
                                                         answer->failure = failure;
                                                         answer->given = true;
                                                     }
                                                     answered_.notify_all();
                                                 });
    if (!posted) {
        return;
    }
    answered_.wait(lock, [&] { return answer->given || closed_; });
    if (answer->given && answer->failure) {
        std::rethrow_exception(answer->failure);
    }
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
        crossWithoutWaitingLocked([this, next](Presenter&) { tellProgress(next); });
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
