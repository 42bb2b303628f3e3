#include "workflow/run.h"

#include <optional>
#include <utility>

#include "files/text_file.h"
#include "text/date_time_text.h"
#include "workflow/guarded.h"
#include "workflow/messages.h"
#include "workflow/raw_rows.h"
#include "workflow/scratch_table.h"

namespace workflow {

namespace m = messages;

namespace {

// Closes the database however the work ends.
struct ClosingDatabase {
    Database& db;
    ~ClosingDatabase() { db.CloseDatabase(); }
};

}  // namespace

Run::Run(RunSetup setup, Presenter& presenter) : setup_(std::move(setup)), presenter_(presenter) {}

bool Run::startUp() {
    // Every date, time and number the program turns into text from here on.
    text::applyStartupFormats();
    dbAccessOk_ = false;
    startStamp_.clear();
    stopStamp_.clear();
    everCount_ = 1;
    ettifnCount_ = 1;
    const auto failure = db.DBexists(setup_.fileDsn);
    dbAccessOk_ = !failure;
    if (failure) {
        db.CloseDatabase();
        presenter_.message(m::withCause(m::kAccessFailed, failure->words));
        return false;
    }
    presenter_.message(m::accessSucceeded(setup_.outputFolder));
    db.openSourcesAtStartUp();
    return true;
}

void Run::A5000leer() {
    // The lists hold no fixed number of slots: emptied, they hold nothing.
    everList_.release();
    ettifnList_.release();
    presenter_.message(std::string(m::kInitialized));
}

Run::CheckEnd Run::check() {
    CheckEnd end = CheckEnd::Failed;
    if (const auto failure = failureOf([&] { end = checkSteps(); })) {
        // The operator can check again or quit: nothing of the run stays open.
        db.CloseDatabase();
        presenter_.runBusy(false);
        presenter_.message(m::withCause(m::kCheckFailed, failure->words));
        return CheckEnd::Failed;
    }
    return end;
}

Run::CheckEnd Run::checkSteps() {
    presenter_.runBusy(true);
    presenter_.checkStarted(text::currentDateTimeText());
    startStamp_ = text::currentDateTimeText();
    std::optional<check::CheckResult> result;
    {
        // From opening the sources to closing them.
        const ClosingDatabase closing{db};
        const SourceCounts counts = openSourcesForCheck(db);
        grid_.beginRun();
        presenter_.gridCleared();
        if (!counts.anyEmpty()) {
            result = readAll();
        }
    }
    if (!result) {
        presenter_.message(std::string(m::kTableEmpty));
        return CheckEnd::EmptyTable;
    }
    everList_ = std::move(result->ever);
    ettifnList_ = std::move(result->ettifn);
    everCount_ = result->everCount;
    ettifnCount_ = result->ettifnCount;
    presenter_.counted(everCount_, ettifnCount_);

    listMissing(grid_, everList_, result->missing,
                [this](check::ListedBlock block) { presenter_.listed(std::move(block)); });
    presenter_.allListed();
    presenter_.runBusy(false);
    presenter_.checkEnded(text::currentDateTimeText());
    presenter_.message(std::string(m::kAnalyzed));
    VorzeitigesAus();
    return CheckEnd::Completed;
}

check::CheckResult Run::readAll() {
    // This check reads every entry anew: the last check's lists go
    // before the new ones are read, so that two checks' lists are never
    // held at once.
    everList_.release();
    ettifnList_.release();
    check::RunProgress progress;
    progress.reading = [this](check::RunProgress::View view, std::size_t rows) {
        presenter_.reading(view, rows);
    };
    return readViews(db, progress);
}

void Run::VorzeitigesAus() {
    stopStamp_ = text::currentDateTimeText();
    // A file that cannot be written is told by name; the closing of the
    // database is attempted all the same.
    runFiles_ =
        writeRunFiles(grid_, startStamp_, stopStamp_, setup_.outputFolder, setup_.outputFolderWait,
                      [this] { presenter_.longStep(m::kStepFolderWait, 0); });
    if (runFiles_.folderBusy) {
        presenter_.message(m::outputFolderBusy(setup_.outputFolder));
    }
    for (const NotWritten& failed : runFiles_.failed) {
        presenter_.message(
            m::withCause(m::fileNotWritten(files::pathToUtf8(failed.file)), failed.cause));
    }
    db.CloseDatabase();
}

bool Run::download() {
    if (const auto cause = workflow::download(grid_, setup_.outputFolder)) {
        presenter_.message(m::withCause(m::kDownloadFailed, cause->words));
        return false;
    }
    presenter_.message(m::downloadSucceeded(setup_.outputFolder));
    db.CloseDatabase();
    return true;
}

void Run::showTargetData() {
    detailView(m::kTargetCaption, m::kTargetQuestion, &Run::targetSteps);
}

void Run::showRawData() {
    detailView(m::kRawCaption, m::kRawQuestion, &Run::rawSteps);
}

void Run::detailView(std::string_view caption, std::string_view question,
                     void (Run::*steps)(Presenter&)) {
    // Closed whatever became of the steps, once the wait is over.
    const ClosingDatabase closing{db};
    if (presenter_.confirm(caption, question)) {
        (this->*steps)(presenter_);
    }
    presenter_.runBusy(false);
}

void Run::targetSteps(Presenter& p) {
    p.runBusy(true);
    if (grid_.diffCount() <= 0) {
        return;
    }
    // Each long step tells how far it is, and the operator may abandon
    // "Target" at any of them: the scratch table's work is undone, and no
    // viewer opens.
    if (!p.abandonableStep(m::kStepPreparing, 0)) {
        return;
    }
    ScratchTable target(db);
    if (const auto failure = target.prepare()) {
        p.runBusy(false);
        p.message(m::withCause(m::kTargetNotPrepared, failure->words));
        return tellUndone(p, target.undo());
    }
    const ScratchTable::Copied copied = target.copy(
        grid_, [&p](std::size_t offered) { return p.abandonableStep(m::kStepStoring, offered); });
    if (copied.lost) {
        p.runBusy(false);
        p.message(m::withCause(m::kTargetConnectionLost, copied.lost->words));
        return tellUndone(p, target.undo());
    }
    if (copied.abandoned || !p.abandonableStep(m::kStepSelecting, 0)) {
        return tellUndone(p, target.undo());
    }
    const auto notShown = target.openRows();
    std::optional<rows::RowSet> rows;
    if (!notShown) {
        rows = readRows(db.SQLQuery3, [&p](std::size_t read) {
            return p.abandonableStep(m::kStepReading, read);
        });
        if (!rows) {
            return tellUndone(p, target.undo());
        }
    }
    // Saved before the viewer opens: the rows to show are read already, and
    // nothing stays locked while the operator looks at them.
    p.longStep(m::kStepSaving, 0);
    const auto notSaved = target.save();
    p.runBusy(false);
    // Nothing is left out or failed without a word: a viewer that lacks
    // installations or rows, or an empty one, would read as "no target data".
    if (copied.refused > 0) {
        p.message(m::withCause(m::notStored(copied.refused), copied.firstCause));
    }
    if (notSaved) {
        p.message(m::withCause(m::kTargetNotSaved, notSaved->words));
        tellUndone(p, target.undo());
    }
    if (notShown) {
        p.message(m::withCause(m::kTargetNotShown, notShown->words));
        return;
    }
    showReadRows(p, DetailView::Target, *rows);
}

void Run::tellUndone(Presenter& p, const ScratchTable::Undone& undone) {
    // A whole rollback leaves the table as it was: nothing to tell.
    switch (undone.how) {
        case ScratchTable::Unsaved::RolledBack:
            return;
        case ScratchTable::Unsaved::Emptied:
            p.runBusy(false);
            p.message(std::string(m::kTargetEmptied));
            return;
        case ScratchTable::Unsaved::NotEmptied:
            p.runBusy(false);
            p.message(m::withCause(m::kTargetNotEmptied, undone.failure->words));
            return;
    }
}

std::optional<rows::RowSet> Run::readRows(odbc::Query& query,
                                          const std::function<bool(std::size_t)>& tell) {
    // The viewer measures every row to fit its columns: the rows are read
    // here, where the operator sees how far it is. A row that cannot be read
    // ends the reading; the viewer shows those before it, and says so.
    bool goOn = true;
    const auto unread = failureOf([&] { goOn = query.readToEnd(tell); });
    if (!goOn) {
        return std::nullopt;
    }
    return query.takeRows(unread ? unread->words : std::string());
}

void Run::showReadRows(Presenter& p, DetailView view, const rows::RowSet& rows) {
    if (!rows.unreadCause().empty()) {
        p.message(m::withCause(m::onlyRowsRead(rows.rowCount()), rows.unreadCause()));
    }
    std::vector<int> widths;
    const auto notMeasured = failureOf([&] {
        if (fitColumns_) {
            widths = fitColumns_(
                rows, [&p](std::size_t measured) { p.longStep(m::kStepFitting, measured); });
        }
    });
    if (notMeasured) {
        // Out of memory, most likely: a viewer now would fail the same way.
        p.runBusy(false);
        p.message(m::withCause(view == DetailView::Target ? m::kTargetNotShown : m::kRawNotShown,
                               notMeasured->words));
        return;
    }
    p.showRows(view, rows, widths);
}

void Run::rawSteps(Presenter& p) {
    p.runBusy(true);
    p.longStep(m::kStepSelectingRaw, 0);
    std::optional<Failure> failure;
    std::optional<rows::RowSet> rows;
    {
        // The rows are held by the program once read: the read's transaction
        // ends with this scope, before the viewer opens, so that no lock
        // outlasts the reading.
        std::optional<odbc::TransactionScope> reading;
        failure = openRawRows(db, reading);
        if (!failure) {
            rows = readRows(db.SQLQuery3, [&p](std::size_t read) {
                p.longStep(m::kStepReading, read);
                return true;
            });
        }
    }
    p.runBusy(false);
    if (failure) {
        // An empty viewer would tell the operator that there are no such rows.
        p.message(m::withCause(m::kRawNotShown, failure->words));
        return;
    }
    showReadRows(p, DetailView::Raw, *rows);
}

}  // namespace workflow
