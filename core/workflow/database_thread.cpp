#include "workflow/database_thread.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace workflow {
namespace {

class Relay : public Presenter {
  public:
    explicit Relay(Presenter& front) : front_(front) {}

    // The database thread's side. A message, the viewer or the end of the
    // wait ends the step told so far.
    void message(const std::string& text) override {
        relay([&text](Presenter& p) { p.message(text); });
    }
    bool confirm(std::string_view caption, std::string_view question) override {
        bool yes = false;
        relay([&](Presenter& p) { yes = p.confirm(caption, question); });
        return yes;
    }
    void waiting(bool shown) override {
        relay([shown](Presenter& p) { p.waiting(shown); });
    }
    void showRows(DetailView view, odbc::Query& rows) override {
        relay([view, &rows](Presenter& p) { p.showRows(view, rows); });
    }
    bool stepping(std::string_view what, std::size_t count) override {
        return note(what, count, true);
    }
    void busy(std::string_view what, std::size_t count) override { note(what, count, false); }

    void finished(std::exception_ptr failure) {
        const std::lock_guard lock(mutex_);
        failure_ = failure;
        finished_ = true;
        changed_.notify_all();
    }

    // The front end's side: carries out what is asked, and tells the latest
    // step every kStepToldEvery, until the database thread has finished.
    void serve() {
        std::unique_lock lock(mutex_);
        while (!finished_ || request_) {
            changed_.wait_for(lock, kStepToldEvery, [this] { return request_ || finished_; });
            const Request* request = request_;
            lock.unlock();
            tellStep();  // with a request: the last count of the step so far
            if (request) {
                (*request)(front_);
            }
            lock.lock();
            if (request) {
                request_ = nullptr;
                changed_.notify_all();
            }
        }
    }
    std::exception_ptr failure() const { return failure_; }

  private:
    using Request = std::function<void(Presenter&)>;

    // Waits until the front end's thread has carried out `request`.
    void call(const Request& request) {
        std::unique_lock lock(mutex_);
        request_ = &request;
        changed_.notify_all();
        changed_.wait(lock, [this] { return request_ == nullptr; });
    }
    void relay(const Request& request) {
        call([&request, this](Presenter& p) {
            {
                const std::lock_guard lock(mutex_);
                step_ = {};
            }
            request(p);
        });
    }

    // A new step is told at once; a further count of the same step only by
    // the front end's thread, when it tells the latest.
    bool note(std::string_view what, std::size_t count, bool abandonable) {
        {
            const std::lock_guard lock(mutex_);
            if (what == step_.what && abandonable == step_.abandonable) {
                step_.count = count;
                return !abandoned_;
            }
        }
        call([&, this](Presenter&) {
            {
                const std::lock_guard lock(mutex_);
                step_ = {std::string(what), count, abandonable};
            }
            tellStep();
        });
        const std::lock_guard lock(mutex_);
        return !abandoned_;
    }

    // On the front end's thread: tells the step as it is now.
    void tellStep() {
        Step step;
        {
            const std::lock_guard lock(mutex_);
            if (step_.what.empty()) {
                return;
            }
            step = step_;
        }
        if (step.abandonable) {
            if (!front_.stepping(step.what, step.count)) {
                const std::lock_guard lock(mutex_);
                abandoned_ = true;
            }
        } else {
            front_.busy(step.what, step.count);
        }
    }

    struct Step {
        std::string what;
        std::size_t count = 0;
        bool abandonable = false;
    };

    Presenter& front_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const Request* request_ = nullptr;
    Step step_;
    bool abandoned_ = false;
    bool finished_ = false;
    std::exception_ptr failure_;
};

}  // namespace

void onDatabaseThread(Presenter& front, const std::function<void(Presenter& relay)>& steps) {
    Relay relay(front);
    std::thread database([&relay, &steps] {
        std::exception_ptr failure;
        try {
            steps(relay);
        } catch (...) {
            failure = std::current_exception();
        }
        relay.finished(failure);
    });
    relay.serve();
    database.join();
    if (relay.failure()) {
        std::rethrow_exception(relay.failure());
    }
}

}  // namespace workflow
