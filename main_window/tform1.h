#pragma once
// The main window: five buttons, the result grid and the labels. Its
// handlers run on the GUI thread, follow the conventions of ui:: (locked
// buttons, boxes opened on the event loop) and only present: what start-up, a check, "Down",
// "Target" and "ETTIFN" do step by step is the run's (workflow::Run, in the
// core), which the unattended check runs too. The run lives on the thread
// that owns the database from the start-up probe to the program's end
// (workflow::RunHost); a handler posts its step there and returns to the
// event loop, and what the step tells crosses back to the window, the run's
// front end: a box, a question or a viewer is opened here and answered
// from a slot while the run waits on its thread.
//
// Controls and handlers carry the operators' names (ButtonCheck, Datenlauf);
// everything else follows the project's style. The controls, the run's host
// and the handlers are public so that the tests can drive the window and
// ask the run.

#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "activities.h"
#include "check/result_grid.h"
#include "find_bar.h"
#include "workflow/presenter.h"
#include "workflow/run_host.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class ResultGridModel;

struct Form1Setup {
    // The folder of the executable with its trailing separator; the file DSN
    // "Quorvast.dsn" lies there.
    std::string dsnDirectory;
    // The fixed output folder with its trailing separator: "c:\temp\" on
    // Windows, "/tmp/" elsewhere.
    std::string outputFolder;
};

class TForm1 : public QWidget, private workflow::AnsweringFront {
    Q_OBJECT
  public:
    static constexpr const char* kDsnFileName = "Quorvast.dsn";

    explicit TForm1(const Form1Setup& setup, QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows a viewer modally over the rows handed over to it
    // (DataSource3: the rows "Target" or "ETTIFN" read), its columns as wide
    // as measured by the fit given with it; `closed` runs once the operator
    // has closed it.
    using ShowViewer =
        std::function<void(const rows::RowSet& DataSource3, const std::vector<int>& columnWidths,
                           std::function<void()> closed)>;
    // The viewers are created after this window; `fit` measures their
    // columns on the worker before one shows.
    void setViewers(ShowViewer form2, ShowViewer form3, workflow::ColumnFit fit);

    // Controls, in creation order.
    QPushButton* ButtonQuit;
    QTableView* StringGrid1;
    QPushButton* ButtonCheck;
    QLabel* LabelWait;
    QPushButton* ButtonDown1;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* LabelStartL;
    QLabel* LabelStopL;
    QLabel* LabelStart;
    QLabel* LabelStop;
    QLabel* LabelVS1;
    QLabel* LabelVS2;
    QPushButton* ButtonSol1;
    QPushButton* ButtonRAW;
    QLabel* LabelStep;
    QPushButton* ButtonCancel;
    // Ctrl+F: finding in the result grid; its record line in the free column.
    ui::FindBar* FindBar1;
    QLabel* LabelRecord;

    // The run and its database, on their own thread: the tests ask it.
    workflow::RunHost& runHost() { return host_; }

    // A step runs on the worker (false again once the window is as the step
    // leaves it).
    bool stepRunning() const { return host_.stepRunning(); }

    // The result grid as the window shows it: the blocks the run handed over.
    const check::ResultGrid& Grid() const { return shownGrid_; }
    int DiffCount() const { return shownGrid_.diffCount(); }

    // Click handlers, each run through runHandler().
    void ButtonQuitClick();
    void ButtonCheckClick();
    void ButtonDown1Click();
    void ButtonSol1Click();
    void ButtonRAWClick();

  signals:
    // The program should end now: a handler asked for it and its step has
    // ended.
    void programEndRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc while "Target" runs is Cancel.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void createControls();
    void FormShow();
    // After the start-up probe: the buttons, then "Data were initialized!".
    void startedUp(bool reached);
    // The check run itself ("Datenlauf": data run).
    void Datenlauf();
    // `detailViews`: both views had more than one row.
    void enableButtonsAfterCheck(bool detailViews);
    // "Target" and "ETTIFN": the buttons around the run's step.
    void runDetailView(void (workflow::Run::*step)());

    // "Quit" answered with Yes.
    void quitAnswered();
    void LockButtons();
    void showWait(bool visible);
    // A box with OK; `then` runs once it is answered.
    void tell(const std::string& text, std::function<void()> then = {});
    void QuitProgram() { quitRequested_ = true; }
    // Runs a handler; what it does not catch is shown in a message box, and
    // a quit request takes effect once it has returned and its step ended.
    void runHandler(void (TForm1::*handler)());
    // Posts `step` to the run's thread; what it returns is done on this
    // thread when it has ended. What the step throws is shown in a message
    // box instead.
    void onWorker(workflow::RunHost::Step step);
    void announceEndWhenAsked();

    // What the run tells (workflow::AnsweringFront).
    void openMessage(const std::string& text, std::function<void()> answered) override;
    void openQuestion(std::string_view caption, std::string_view question,
                      std::function<void(bool yes)> answered) override;
    void runBusy(bool shown) override;
    bool abandonableStep(std::string_view what, std::size_t count) override;
    void longStep(std::string_view what, std::size_t count) override;
    void checkStarted(const std::string& startText) override;
    void gridCleared() override;
    void reading(check::RunProgress::View view, std::size_t rows) override;
    void counted(std::size_t ever, std::size_t ettifn) override;
    void listed(check::ListedBlock block) override;
    void allListed() override;
    void checkEnded(const std::string& stopText) override;
    void openRows(workflow::DetailView view, const rows::RowSet& rows,
                  const std::vector<int>& columnWidths, std::function<void()> closed) override;

    // A long step and its count below "Check".
    void showStep(std::string_view what, std::size_t count);
    void hideStep();

    ShowViewer form2_;
    ShowViewer form3_;
    check::ResultGrid shownGrid_;
    ResultGridModel* gridModel_ = nullptr;
    // The run's steps and a large copy of the grid share the wait label.
    ui::Activities* activities_ = nullptr;

    bool abandonRequested_ = false;
    bool quitRequested_ = false;
    bool endAnnounced_ = false;
    bool formShown_ = false;

    // Last: it ends the step that runs before the rest of the window goes.
    workflow::RunHost host_;
};
