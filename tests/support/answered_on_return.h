#pragma once
// A front end for the crossing presenter made of a presenter whose calls
// are answered when they return (a test's recorder): each box, question and
// viewer is answered as soon as the presenter's own call has returned.

#include "workflow/presenter.h"

namespace testing_support {

class AnsweredOnReturn : public workflow::AnsweringFront {
  public:
    explicit AnsweredOnReturn(workflow::Presenter& presenter) : p_(presenter) {}

    void openMessage(const std::string& text, std::function<void()> answered) override {
        p_.message(text);
        answered();
    }
    void openQuestion(std::string_view caption, std::string_view question,
                      std::function<void(bool yes)> answered) override {
        answered(p_.confirm(caption, question));
    }
    void openRows(workflow::DetailView view, const rows::RowSet& rows,
                  const std::vector<int>& columnWidths, std::function<void()> closed) override {
        p_.showRows(view, rows, columnWidths);
        closed();
    }

    void runBusy(bool busy) override { p_.runBusy(busy); }
    void checkStarted(const std::string& startText) override { p_.checkStarted(startText); }
    void gridCleared() override { p_.gridCleared(); }
    void reading(check::RunProgress::View view, std::size_t rows) override {
        p_.reading(view, rows);
    }
    void counted(std::size_t ever, std::size_t ettifn) override { p_.counted(ever, ettifn); }
    void listed(check::ListedBlock block) override { p_.listed(std::move(block)); }
    void allListed() override { p_.allListed(); }
    void checkEnded(const std::string& stopText) override { p_.checkEnded(stopText); }
    bool abandonableStep(std::string_view what, std::size_t count) override {
        return p_.abandonableStep(what, count);
    }
    void longStep(std::string_view what, std::size_t count) override { p_.longStep(what, count); }

  private:
    workflow::Presenter& p_;
};

}  // namespace testing_support
