#include "workflow/off_thread.h"

#include <future>

namespace workflow {

bool offThread(const std::function<void()>& call, const std::function<bool()>& tell) {
    if (!tell()) {
        return false;
    }
    std::future<void> running = std::async(std::launch::async, call);
    bool goOn = true;
    while (running.wait_for(kTellEvery) != std::future_status::ready) {
        goOn = tell() && goOn;
    }
    running.get();
    return goOn;
}

}  // namespace workflow
