#pragma once
// The run on the thread that owns the database. One object owns the worker,
// the crossing presenter and the run, so that the run and its database are
// reached only by a step posted here and carried out on the worker: nothing
// on the front end's thread can touch them.
//
// A step runs on the worker with the run; what it returns for the front end
// runs on the front end's thread once it has ended, or the operator's words
// for whatever it threw are handed there instead: every step ends. What the run tells on the way
// crosses by the crossing presenter (`toFront`, in order). Going, the host answers what still waits
// for the front end with No, abandons the step, and lets the worker end it before the run and the
// database go.

#include <exception>
#include <functional>
#include <future>
#include <string>
#include <type_traits>
#include <utility>

#include "workflow/crossing_presenter.h"
#include "workflow/run.h"
#include "workflow/worker.h"

namespace workflow {

class RunHost {
  public:
    // What a step leaves to do on the front end's thread once it has ended.
    using Then = std::function<void()>;
    using Step = std::function<Then(Run&)>;
    // Handed the operator's words for what a step threw (workflow::failureFrom),
    // on the front end's thread.
    using Failed = std::function<void(const std::string&)>;

    RunHost(RunSetup setup, AnsweringFront& front, CrossingPresenter::Post toFront);
    ~RunHost();
    RunHost(const RunHost&) = delete;
    RunHost& operator=(const RunHost&) = delete;

    // Before the first step: how a detail view's columns are measured.
    void fitColumnsWith(ColumnFit fit);

    // On the front end's thread, as are the calls below.
    void post(Step step, Failed failed);
    // A step was posted and its end has not reached the front end yet.
    bool stepRunning() const { return stepsUnended_ > 0; }
    // The operator abandons the step that runs ("Cancel", Esc).
    void abandon() { crossing_.abandon(); }
    // A new step of the operator's begins: an earlier abandoning is not its.
    void resetAbandoned() { crossing_.resetAbandoned(); }

    // Asks the run between two steps: `question` runs on the worker with
    // the run, and its answer (a value, never a reference into the run)
    // comes back here; the caller waits for it. Only where no step runs
    // that waits for the caller (a box, a viewer) — the tests ask so.
    template <class Question>
    auto ask(Question question) -> std::invoke_result_t<Question, const Run&> {
        using Answer = std::invoke_result_t<Question, const Run&>;
        static_assert(!std::is_reference_v<Answer>, "an answer is a value");
        std::promise<Answer> answer;
        worker_.post([this, &question, &answer] {
            try {
                if constexpr (std::is_void_v<Answer>) {
                    question(std::as_const(run_));
                    answer.set_value();
                } else {
                    answer.set_value(question(std::as_const(run_)));
                }
            } catch (...) {
                answer.set_exception(std::current_exception());
            }
        });
        return answer.get_future().get();
    }

  private:
    CrossingPresenter::Post toFront_;
    CrossingPresenter crossing_;
    Run run_;
    int stepsUnended_ = 0;
    // Last: it ends (finishing its step) before the run and the rest go.
    Worker worker_;
};

}  // namespace workflow
