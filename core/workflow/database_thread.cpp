#include "workflow/database_thread.h"

#include <thread>
#include <utility>

namespace workflow {

void Relay::onFront(const std::function<void()>& work) {
    call([&work](Presenter&) { work(); });
}

void Relay::message(const std::string& text) {
    relay([&text](Presenter& p) { p.message(text); });
}

bool Relay::confirm(std::string_view caption, std::string_view question) {
    bool yes = false;
    relay([&](Presenter& p) { yes = p.confirm(caption, question); });
    return yes;
}

void Relay::waiting(bool shown) {
    relay([shown](Presenter& p) { p.waiting(shown); });
}

void Relay::showRows(DetailView view, const odbc::RowSet& rows) {
    relay([view, &rows](Presenter& p) { p.showRows(view, rows); });
}

bool Relay::stepping(std::string_view what, std::size_t count) {
    return note(what, count, true);
}

void Relay::busy(std::string_view what, std::size_t count) {
    note(what, count, false);
}

void Relay::reading(check::RunProgress::View view, std::size_t rows) {
    const std::lock_guard lock(mutex_);
    read_ = Read{view, rows};
}

void Relay::finished(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    failure_ = failure;
    finished_ = true;
    changed_.notify_all();
}

void Relay::serve() {
    std::unique_lock lock(mutex_);
    while (!finished_ || request_) {
        changed_.wait_for(lock, kStepToldEvery, [this] { return request_ || finished_; });
        const Request* request = request_;
        lock.unlock();
        tellLatest();  // with a request: the last count before it
        if (request) {
            try {
                (*request)(front_);
            } catch (...) {
                // It goes back to the work, which unwinds as it would have.
                requestFailure_ = std::current_exception();
            }
        }
        lock.lock();
        if (request) {
            request_ = nullptr;
            changed_.notify_all();
        }
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void Relay::call(const Request& request) {
    std::unique_lock lock(mutex_);
    request_ = &request;
    changed_.notify_all();
    changed_.wait(lock, [this] { return request_ == nullptr; });
    if (requestFailure_) {
        std::rethrow_exception(std::exchange(requestFailure_, nullptr));
    }
}

void Relay::relay(const Request& request) {
    call([&request, this](Presenter& p) {
        {
            const std::lock_guard lock(mutex_);
            step_ = {};
        }
        request(p);
    });
}

bool Relay::note(std::string_view what, std::size_t count, bool abandonable) {
    // A new step is told at once; a further count of the same step only by
    // the front end's thread, when it tells the latest.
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
        tellLatest();
    });
    const std::lock_guard lock(mutex_);
    return !abandoned_;
}

void Relay::tellLatest() {
    // On the front end's thread: the step as it is now, else the rows read
    // since the last time, else nothing to tell, which lets a window paint.
    Step step;
    std::optional<Read> read;
    {
        const std::lock_guard lock(mutex_);
        step = step_;
        read.swap(read_);
    }
    if (step.what.empty()) {
        if (read) {
            front_.reading(read->view, read->rows);
        } else {
            front_.idle();
        }
    } else if (step.abandonable) {
        if (!front_.stepping(step.what, step.count)) {
            const std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
    } else {
        front_.busy(step.what, step.count);
    }
}

void onDatabaseThread(Presenter& front, const std::function<void(Relay& relay)>& work) {
    Relay relay(front);
    std::thread database([&relay, &work] {
        std::exception_ptr failure;
        try {
            work(relay);
        } catch (...) {
            failure = std::current_exception();
        }
        relay.finished(failure);
    });
    try {
        relay.serve();
    } catch (...) {
        database.join();
        throw;
    }
    database.join();
}

}  // namespace workflow
