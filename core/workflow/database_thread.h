#pragma once
// "Check", "Target" and "ETTIFN" do their database work on a database thread
// of their own, so that the front end's thread stays free to paint and
// answer however long a single call of the driver takes (connecting to a
// database on a share, a select worked through before its first row,
// dropping a large table, a commit). Every ODBC call of such a step is made
// on that one thread, from connecting to disconnecting: the Access driver
// wants a connection connected, used and disconnected on one thread, and a
// statement never used by two.
//
// The work tells the front end through a relay: what needs the front end (a
// message, the viewer, the grid) is carried out on the front end's thread
// while the database thread waits; a step and its count, or the rows read,
// are noted, and the front end's thread tells the latest of them every
// kStepToldEvery, which is when a window paints and answers Esc or Cancel.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "workflow/presenter.h"

namespace workflow {

inline constexpr std::chrono::milliseconds kStepToldEvery{20};

class Relay : public Presenter {
  public:
    explicit Relay(Presenter& front) : front_(front) {}

    // Runs `work` on the front end's thread, waiting until it has.
    void onFront(const std::function<void()>& work);

    // A message, a question, the viewer or the end of the wait ends the
    // step told so far.
    void message(const std::string& text) override;
    bool confirm(std::string_view caption, std::string_view question) override;
    void waiting(bool shown) override;
    void showRows(DetailView view, const odbc::RowSet& rows) override;
    bool stepping(std::string_view what, std::size_t count) override;
    void busy(std::string_view what, std::size_t count) override;
    void reading(check::RunProgress::View view, std::size_t rows) override;

    // The front end's side: carries out what is asked and tells the latest
    // until finished() has been called; then throws what the work threw.
    void serve();
    void finished(std::exception_ptr failure);

  private:
    using Request = std::function<void(Presenter&)>;
    struct Step {
        std::string what;
        std::size_t count = 0;
        bool abandonable = false;
    };
    struct Read {
        check::RunProgress::View view;
        std::size_t rows = 0;
    };

    void call(const Request& request);
    void relay(const Request& request);
    bool note(std::string_view what, std::size_t count, bool abandonable);
    void tellLatest();

    Presenter& front_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const Request* request_ = nullptr;
    Step step_;
    std::optional<Read> read_;  // not told yet
    bool abandoned_ = false;
    bool finished_ = false;
    std::exception_ptr failure_;         // of the work
    std::exception_ptr requestFailure_;  // of what the front end was asked
};

// Runs `work` on a new thread with a relay of `front`, and carries out on
// this thread what it tells the relay until it has returned. What `work`
// throws is thrown here.
void onDatabaseThread(Presenter& front, const std::function<void(Relay& relay)>& work);

}  // namespace workflow
