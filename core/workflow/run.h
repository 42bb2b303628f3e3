#pragma once
// The program's run without its windows: start-up, "Check", "Down",
// "Target" and "ETTIFN", step by step, in their order, with their words,
// the process-wide formats, the database components and the transactions.
// The main window and the unattended check each present one run; what
// happens is told to a Presenter. The state of a run (the lists, the
// result grid, the stamps and counts) lives here.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/result_grid.h"
#include "rows/row_set.h"
#include "text/chunked_text_list.h"
#include "workflow/check_steps.h"
#include "workflow/database.h"
#include "workflow/presenter.h"
#include "workflow/scratch_table.h"

namespace workflow {

// Measures the widest text of each column over every row, telling
// `measured` how many rows so far; on the run's thread, before a viewer
// shows the rows.
using ColumnFit = std::function<std::vector<int>(
    const rows::RowSet& rows, const std::function<void(std::size_t measured)>& measured)>;

struct RunSetup {
    std::string fileDsn;       // a full path
    std::string outputFolder;  // with its trailing separator
    // How long a check waits for another one writing into the folder.
    std::chrono::milliseconds outputFolderWait = kOutputFolderWait;
};

class Run {
  public:
    enum class CheckEnd {
        Completed,   // listed, "Data successfully analized!", files written
        EmptyTable,  // a view has no rows: the program ends
        Failed,      // told; the operator may check again
    };

    Run(RunSetup setup, Presenter& presenter);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Start-up: the process-wide formats, the probe and its message, the
    // sources opened and closed again. False when the database cannot be
    // reached: the program then ends.
    bool startUp();
    // Empties both lists and says so ("leer": empty).
    void A5000leer();

    // "Check": reads both views, lists what ETTIFN lacks, says so and
    // writes the run's files (VorzeitigesAus).
    CheckEnd check();

    // "Down": the grid to diff_anlagen.txt; true when written (the program
    // then ends).
    bool download();

    // "Target" and "ETTIFN", each after its question; the database is
    // closed afterwards whatever became of them.
    void showTargetData();
    void showRawData();

    void CloseDatabase() { db.CloseDatabase(); }

    // Set before the first detail view; without it the viewer gets no widths.
    void fitColumnsWith(ColumnFit fit) { fitColumns_ = std::move(fit); }

    // ODBCConnection1, SQLTransaction1-3, SQLQuery1-3.
    Database db;

    const text::ChunkedTextList& everList() const { return everList_; }
    const text::ChunkedTextList& ettifnList() const { return ettifnList_; }
    const check::ResultGrid& grid() const { return grid_; }
    bool dbAccessOk() const { return dbAccessOk_; }
    const std::string& startStamp() const { return startStamp_; }
    const std::string& stopStamp() const { return stopStamp_; }
    std::size_t everCount() const { return everCount_; }
    std::size_t ettifnCount() const { return ettifnCount_; }
    // What became of the files of the last completed check.
    const RunFilesOutcome& runFiles() const { return runFiles_; }

  private:
    CheckEnd checkSteps();
    // Both views read and compared, the last check's lists let go first.
    check::CheckResult readAll();
    // Writes the files of a completed check and closes the database:
    // despite its name ("early out") the check's regular last step.
    void VorzeitigesAus();
    // A detail view after its question; the database closed afterwards.
    void detailView(std::string_view caption, std::string_view question,
                    void (Run::*steps)(Presenter&));
    // The steps of "Target" and "ETTIFN", telling `p`.
    void targetSteps(Presenter& p);
    void rawSteps(Presenter& p);
    // Tells what became of the scratch table where "Target" ended unsaved
    // and the table is not simply as it was.
    static void tellUndone(Presenter& p, const ScratchTable::Undone& undone);
    // Reads every row of `query` into a row set, telling `tell` how many so
    // far, and closes it; nothing when `tell` answered false (the operator
    // abandoned it).
    std::optional<rows::RowSet> readRows(odbc::Query& query,
                                         const std::function<bool(std::size_t rows)>& tell);
    // Shows `rows` with their columns measured, after a word when a row
    // could not be read.
    void showReadRows(Presenter& p, DetailView view, const rows::RowSet& rows);

    RunSetup setup_;
    Presenter& presenter_;
    text::ChunkedTextList everList_;
    text::ChunkedTextList ettifnList_;
    check::ResultGrid grid_;
    bool dbAccessOk_ = false;
    std::string startStamp_;
    std::string stopStamp_;
    std::size_t everCount_ = 0;
    std::size_t ettifnCount_ = 0;
    RunFilesOutcome runFiles_;
    ColumnFit fitColumns_;
};

}  // namespace workflow
