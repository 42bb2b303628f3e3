#include "workflow/worker.h"

#include <utility>

namespace workflow {

Worker::Worker() = default;

Worker::~Worker() {
    jobs_.finish();
}

void Worker::post(std::function<void()> job) {
    jobs_.put(std::move(job));
}

void Worker::serve(std::function<void()>& job) {
    try {
        job();
    } catch (...) {
        // Nobody waits for it here: a job tells its own failures.
    }
}

}  // namespace workflow
