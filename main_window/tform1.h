#pragma once
// The main window: five buttons, the result grid, the labels, the database
// components and the whole state of a run. Its handlers run on the GUI
// thread and follow the conventions of ui:: (repaint at once, locked
// buttons, modal boxes).
//
// Controls, components and handlers carry the operators' names (ButtonCheck,
// SQLQuery1, Datenlauf); everything else follows the project's style. The
// controls, components, state getters and database steps are public so that
// the tests can drive and read the window.

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "check/comparison.h"
#include "check/result_grid.h"
#include "odbc/connection.h"
#include "odbc/data_source.h"
#include "odbc/query.h"
#include "odbc/transaction.h"
#include "text/chunked_text_list.h"

class QDialog;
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

    // The viewers are created after this window; they read DataSource3.
    void setViewers(QDialog* form2, QDialog* form3);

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

    // Database components. The connection outlives the others.
    odbc::Connection ODBCConnection1;
    odbc::Transaction SQLTransaction1;
    odbc::Transaction SQLTransaction2;
    odbc::Transaction SQLTransaction3;
    odbc::Query SQLQuery1;
    odbc::Query SQLQuery2;
    odbc::Query SQLQuery3;
    odbc::DataSource DataSource1;
    odbc::DataSource DataSource2;
    odbc::DataSource DataSource3;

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

    std::filesystem::path outputFile(std::string_view name) const;

    // Database steps.
    // The probe; returns the cause of a failure.
    std::string DBexists();
    void BindQuery(int slot, const std::string& statement);
    void CloseDatabase();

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
    void A5000leer();
    void Datenlauf();
    // The steps of a check run.
    void showRunStart();
    void openSources();
    void clearResultGrid();
    void endOnEmptyTable();
    check::CheckResult readViews();
    void keepLists(check::CheckResult& result);
    void listMissing(const std::vector<std::uint32_t>& missing);
    void finishRun();
    void abandonRun(const std::string& cause);
    void VorzeitigesAus();
    void SaveStringGridToFile(const std::filesystem::path& file);

    void LockButtons();
    void showWait(bool visible);
    void message(const QString& text);
    void QuitProgram() { quitRequested_ = true; }
    // Runs a handler; what it does not catch is shown in a message box, and
    // a quit request takes effect once it has returned.
    void runHandler(void (TForm1::*handler)());

    odbc::Transaction& transaction(int slot);
    odbc::Query& query(int slot);
    odbc::DataSource& dataSource(int slot);

    // The steps of "Target"; a failure comes back as its cause.
    void showTargetData();
    std::optional<std::string> prepareTargetTable();
    std::optional<std::string> runOnQuery3(const char* statement);
    void copyListedInstallations(int listed);
    void openTargetRows();
    void saveTargetTable();
    void showDetailView(QDialog* viewer);
    // The steps of "ETTIFN".
    void showRawData();
    std::optional<std::string> openRawRows();

    Form1Setup setup_;
    QDialog* form2_ = nullptr;
    QDialog* form3_ = nullptr;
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
