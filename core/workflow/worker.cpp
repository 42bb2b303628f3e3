#include "workflow/worker.h"

#include <utility>

namespace workflow {

Worker::Worker() : thread_([this] { serve(); }) {}

Worker::~Worker() {
    jobs_.close();
    thread_.join();
}

void Worker::post(std::function<void()> job) {
    jobs_.put(std::move(job));
}

void Worker::serve() {
    while (std::optional<std::function<void()>> job = jobs_.take()) {
        try {
            (*job)();
        } catch (...) {
            // Nobody waits for it here: a job tells its own failures.
        }
    }
}

}  // namespace workflow
