#pragma once
// What a run tells its front end, and the one question it asks. The main
// window shows it in boxes, labels, the grid and the viewers; the unattended
// check writes the messages to standard error and a progress line. Every
// call comes on the thread that runs the run (what "Check", "Target" and
// "ETTIFN" tell from their database thread goes through a relay, see
// database_thread.h), in the order of the steps.

#include <cstddef>
#include <string>
#include <string_view>

#include "check/check_run.h"

namespace odbc {
class RowSet;
}

namespace workflow {

enum class DetailView { Target, Raw };

class Presenter {
  public:
    virtual ~Presenter() = default;

    // A message the operator confirms (a box with OK).
    virtual void message(const std::string& text) = 0;
    // A question answered Yes (true) or No.
    virtual bool confirm(std::string_view caption, std::string_view question) = 0;

    // The run is busy from here on (true) or no longer (false).
    virtual void waiting(bool) {}

    // The steps of a check, for what the window shows as it goes.
    virtual void checkStarted(const std::string& /*startText*/) {}
    virtual void gridCleared() {}
    virtual void reading(check::RunProgress::View, std::size_t /*rows*/) {}
    virtual void counted(std::size_t /*ever*/, std::size_t /*ettifn*/) {}
    virtual void rowListed() {}
    virtual void allListed() {}
    virtual void checkEnded(const std::string& /*stopText*/) {}

    // A long step of "Target" goes on: `what` and how many so far. Answers
    // false when the operator abandons "Target" (Esc, or Cancel).
    virtual bool stepping(std::string_view /*what*/, std::size_t /*count*/) { return true; }
    // Another long step goes on ("ETTIFN", fitting a viewer's columns, saving
    // DIFF_ANLAGEN, the wait for the output folder): `what` and how many so
    // far (0: nothing to count). It cannot be abandoned.
    virtual void busy(std::string_view /*what*/, std::size_t /*count*/) {}

    // The run waits on its database thread with nothing new to tell: a
    // window paints and answers now.
    virtual void idle() {}

    // Shows the rows of a detail view ("Target", "ETTIFN") until the operator
    // closes it; `rows` were read whole before and stay until this returns.
    virtual void showRows(DetailView, const odbc::RowSet& /*rows*/) {}
};

}  // namespace workflow
