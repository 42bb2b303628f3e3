#include "workflow/run_host.h"

#include <optional>

#include "workflow/guarded.h"

namespace workflow {

RunHost::RunHost(RunSetup setup, AnsweringFront& front, CrossingPresenter::Post toFront)
    : toFront_(std::move(toFront)), crossing_(front, toFront_), run_(std::move(setup), crossing_) {}

RunHost::~RunHost() {
    // A step still running is answered No and abandoned from here on; the
    // worker ends it before the run goes.
    crossing_.close();
}

void RunHost::fitColumnsWith(ColumnFit fit) {
    // The worker reads it only in a step posted later.
    run_.fitColumnsWith(std::move(fit));
}

void RunHost::post(Step step, Failed failed) {
    ++stepsUnended_;
    worker_.post([this, step = std::move(step), failed = std::move(failed)] {
        Then then;
        // What no guarded block catches ends the step here, whatever it is.
        std::optional<Failure> failure = failureOf([&] { then = step(run_); });
        // Posted in order after what the step told; dropped with the front end.
        toFront_([this, then = std::move(then), failure = std::move(failure), failed] {
            --stepsUnended_;
            if (failure) {
                failed(failure->words);
            } else if (then) {
                then();  // it may post the next step
            }
        });
    });
}

}  // namespace workflow
