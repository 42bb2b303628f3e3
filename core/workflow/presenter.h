#pragma once
// What a run tells its front end, and the questions it asks. The main
// window shows it in boxes, labels, the grid and the viewers; the unattended
// check writes the messages to standard error and a progress line. Every
// call comes on the thread that runs the run, in the order of the steps.
//
// The run talks to a Presenter, whose calls are answered when they return.
// A front end with an event loop of its own (the window) is an
// AnsweringFront instead: it opens a box, a question or a viewer and
// answers later, once the operator has; a CrossingPresenter
// (crossing_presenter.h) lets the run on its worker thread wait for that.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_run.h"
#include "check/result_grid.h"

namespace rows {
class RowSet;
}

namespace workflow {

enum class DetailView { Target, Raw };

// What the run tells without waiting for the operator.
class Telling {
  public:
    virtual ~Telling() = default;

    // The run is busy from here on (true) or no longer (false): the wait
    // label shows meanwhile.
    virtual void runBusy(bool busy) = 0;

    // The steps of a check, for what the window shows as it goes.
    virtual void checkStarted(const std::string& startText) = 0;
    virtual void gridCleared() = 0;
    virtual void reading(check::RunProgress::View, std::size_t rows) = 0;
    virtual void counted(std::size_t ever, std::size_t ettifn) = 0;
    // A block of listed installations, finished: it stays as it is.
    virtual void listed(check::ListedBlock block) = 0;
    virtual void allListed() = 0;
    virtual void checkEnded(const std::string& stopText) = 0;

    // A long step of "Target" goes on: `what` and how many so far. Answers
    // false when the operator abandons "Target" (Esc, or Cancel).
    virtual bool abandonableStep(std::string_view what, std::size_t count) = 0;
    // Another long step goes on ("ETTIFN", saving DIFF_ANLAGEN, the wait for
    // the output folder): `what` and how many so far (0: nothing to count).
    // It cannot be abandoned.
    virtual void longStep(std::string_view what, std::size_t count) = 0;
};

class Presenter : public Telling {
  public:
    // A message the operator confirms (a box with OK).
    virtual void message(const std::string& text) = 0;
    // A question answered Yes (true) or No.
    virtual bool confirm(std::string_view caption, std::string_view question) = 0;
    // Shows the rows of a detail view ("Target", "ETTIFN") until the operator
    // closes it; `rows` were read whole before and stay until this returns.
    // `columnWidths`: the widest text of each column, measured before (none
    // when the run has nothing to measure with).
    virtual void showRows(DetailView, const rows::RowSet& rows,
                          const std::vector<int>& columnWidths) = 0;
};

// The same calls for a front end that answers from its own event loop:
// each opens what the operator answers and returns; the callback is called
// once, on the front end's thread, when the operator has answered (a box
// closed, a viewer closed). The run waits for it meanwhile, and `rows`
// stay until then.
class AnsweringFront : public Telling {
  public:
    virtual void openMessage(const std::string& text, std::function<void()> answered) = 0;
    virtual void openQuestion(std::string_view caption, std::string_view question,
                              std::function<void(bool yes)> answered) = 0;
    virtual void openRows(DetailView, const rows::RowSet& rows,
                          const std::vector<int>& columnWidths, std::function<void()> closed) = 0;
};

}  // namespace workflow
