#pragma once
// A presenter for a run on another thread than its front end's: every call
// crosses to the front end's thread by `post` (the window's queued call),
// in the order the run made them.
// - A message, a question and a viewer are opened there, and the run waits
//   here until the front end answers from its event loop (or closes).
// - The other steps of a check are queued and not waited for: what they
//   carry (texts, finished blocks of the grid) goes with them by value.
// - Progress (rows read, a long step and its count): each new step is told
//   in its place among the calls; its further counts are coalesced, only
//   the latest told and at most every `toldEvery`, so that however fast the
//   run counts, the front end's thread only paints what is current.
//   Abandoning is a flag the run reads at its next step: set by abandon()
//   or by the front end answering a step with false.
// Every call of Presenter crosses: a call this class did not forward would
// not compile.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "workflow/presenter.h"

namespace workflow {

inline constexpr std::chrono::milliseconds kStepToldEvery{20};

class CrossingPresenter final : public Presenter {
  public:
    // Runs a job on the front end's thread, later, in the order posted.
    using Post = std::function<void(std::function<void()>)>;

    CrossingPresenter(AnsweringFront& front, Post post,
                      std::chrono::milliseconds toldEvery = kStepToldEvery);

    // The front end is going (on its own thread): what waits for it returns
    // at once, a question as No and a long step as abandoned, and nothing
    // crosses any more; an answer that comes later is dropped.
    void close();
    // The operator abandons the step (on any thread).
    void abandon() { abandoned_ = true; }
    // A new step of the front end's begins: an earlier abandoning is not its.
    void resetAbandoned() { abandoned_ = false; }

    void message(const std::string& text) override;
    bool confirm(std::string_view caption, std::string_view question) override;
    void showRows(DetailView view, const rows::RowSet& rows,
                  const std::vector<int>& columnWidths) override;

    void runBusy(bool shown) override;
    void checkStarted(const std::string& startText) override;
    void gridCleared() override;
    void counted(std::size_t ever, std::size_t ettifn) override;
    void listed(check::ListedBlock block) override;
    void allListed() override;
    void checkEnded(const std::string& stopText) override;

    void reading(check::RunProgress::View view, std::size_t rows) override;
    bool abandonableStep(std::string_view what, std::size_t count) override;
    void longStep(std::string_view what, std::size_t count) override;

  private:
    using Call = std::function<void(AnsweringFront&)>;
    // Opens what waits on the front end; it answers by calling `answer`.
    using Open = std::function<void(AnsweringFront&, std::function<void(bool yes)> answer)>;
    struct Waiting;
    struct Progress {
        enum class Kind { Reading, AbandonableStep, LongStep } kind;
        std::string what;  // a step's words; empty for rows read
        check::RunProgress::View view = check::RunProgress::View::Ever;
        std::size_t count = 0;
        bool sameStep(Kind k, std::string_view w, check::RunProgress::View v) const {
            return kind == k && what == w && view == v;
        }
    };

    // Crosses after the progress not told yet; crossWithoutWaiting() returns at once,
    // crossAndWaitForAnswer() when the front end has answered (false: No,
    // or closed).
    void crossWithoutWaiting(Call call);
    void crossWithoutWaitingLocked(Call call);
    bool crossAndWaitForAnswer(Open open);
    // Posts `call` after the progress not told yet, under the lock; `ended`
    // gets what it threw (nullptr: nothing), on the front end's thread.
    // Nothing of it runs once closed. False when closed already.
    bool crossAfterProgressLocked(Call call, std::function<void(std::exception_ptr)> ended);
    // Posts `job` unless closed; under the lock.
    bool postUnlessClosedLocked(std::function<void()> job);
    // Called for every row of a long step: a further count of the same
    // step makes nothing new but the count.
    void noteProgress(Progress::Kind kind, std::string_view what, check::RunProgress::View view,
                      std::size_t count);
    // On the front end's thread.
    void tellProgress(const Progress& progress);
    void tellLatestProgress(std::uint64_t generation);
    // The latest count, when it has not been told; under the lock.
    std::optional<Progress> takeUntoldProgress();
    void rethrowFrontFailure();

    AnsweringFront& front_;
    const Post post_;
    const std::chrono::milliseconds toldEvery_;

    std::mutex mutex_;
    bool closed_ = false;
    std::shared_ptr<Waiting> waiting_;  // the call that waits for an answer
    std::optional<Progress> lastStep_;  // the step noted last, its latest count
    bool countUntold_ = false;          // that count is not told yet
    // A job that tells the latest progress is on its way; it counts only
    // while no other call has crossed after it (the generation).
    bool tellPosted_ = false;
    std::uint64_t generation_ = 0;
    std::chrono::steady_clock::time_point lastTold_{};
    std::exception_ptr frontFailure_;  // of a call not waited for
    std::atomic<bool> abandoned_ = false;
};

}  // namespace workflow
