#pragma once
// The main window: five buttons, the result grid, the labels and the whole
// state of a run. Its handlers run on the GUI thread, follow the conventions
// of ui:: (repaint at once, locked buttons, modal boxes) and only present:
// what a check, "Target" or "ETTIFN" does step by step is the workflow's
// (core/workflow), which the unattended check runs too.
//
// Controls, components and handlers carry the operators' names (ButtonCheck,
// SQLQuery1, Datenlauf); everything else follows the project's style. The
// controls, the database, the state getters and the handlers are public so
// that the tests can drive and read the window.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "check/comparison.h"
#include "check/result_grid.h"
#include "text/chunked_text_list.h"
#include "workflow/database.h"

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

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kDsnFileName = "Quorvast.dsn";

    explicit TForm1(Form1Setup setup, QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows a viewer modally over the rows of the query handed over to it
    // (DataSource3: SQLQuery3 as "Target" or "ETTIFN" left it).
    using ShowViewer = std::function<void(odbc::Query& DataSource3)>;
    // The viewers are created after this window.
    void setViewers(ShowViewer form2, ShowViewer form3);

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

    // ODBCConnection1, SQLTransaction1-3, SQLQuery1-3.
    workflow::Database db;

    // State of a run, read by the handlers and the tests.
    const text::ChunkedTextList& EverList() const { return everList_; }
    const text::ChunkedTextList& EttifnList() const { return ettifnList_; }
    bool DbAccessOk() const { return dbAccessOk_; }
    int DiffCount() const { return grid_.diffCount(); }
    const std::string& StartStamp() const { return startStamp_; }
    const std::string& StopStamp() const { return stopStamp_; }
    std::size_t EverCount() const { return everCount_; }
    std::size_t EttifnCount() const { return ettifnCount_; }
    const check::ResultGrid& Grid() const { return grid_; }

    // Closes the queries and the connection; the window's own name for it.
    void CloseDatabase() { db.CloseDatabase(); }

    // Click handlers, each run through runHandler().
    void ButtonQuitClick();
    void ButtonCheckClick();
    void ButtonDown1Click();
    void ButtonSol1Click();
    void ButtonRAWClick();

  signals:
    // The program should end now: a handler asked for it and has returned.
    void programEndRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void FormShow();
    // Empties both lists and says so ("leer": empty).
    void A5000leer();
    // The check run itself ("Datenlauf": data run).
    void Datenlauf();
    // The steps of a check run.
    void showRunStart();
    void clearResultGrid();
    void endOnEmptyTable();
    check::CheckResult readViews();
    void keepLists(check::CheckResult& result);
    void listMissing(const std::vector<std::uint32_t>& missing);
    void finishRun();
    void abandonRun(const std::string& cause);
    // Writes the normal result files of a completed check and closes the
    // database: despite its name ("early out") the run's regular last step.
    void VorzeitigesAus();

    void LockButtons();
    void showWait(bool visible);
    void message(const std::string& text);
    void QuitProgram() { quitRequested_ = true; }
    // Runs a handler; what it does not catch is shown in a message box, and
    // a quit request takes effect once it has returned.
    void runHandler(void (TForm1::*handler)());

    // The steps of "Target" and "ETTIFN".
    void showTargetData();
    void showRawData();
    void showDetailView(const ShowViewer& viewer);

    Form1Setup setup_;
    ShowViewer form2_;
    ShowViewer form3_;
    ResultGridModel* gridModel_ = nullptr;

    text::ChunkedTextList everList_;
    text::ChunkedTextList ettifnList_;
    bool dbAccessOk_ = false;
    std::string startStamp_;
    std::string stopStamp_;
    std::size_t everCount_ = 0;
    std::size_t ettifnCount_ = 0;
    check::ResultGrid grid_;
    bool quitRequested_ = false;
    bool endAnnounced_ = false;
    bool formShown_ = false;
};
