#include "workflow/unattended_check.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "check/result_files.h"
#include "check/result_grid.h"
#include "text/date_time_text.h"
#include "text/text_file.h"
#include "workflow/check_steps.h"
#include "workflow/database.h"
#include "workflow/guarded.h"
#include "workflow/messages.h"

namespace workflow {

CheckStatus runUnattendedCheck(const UnattendedCheck& run, std::ostream& summary,
                               std::ostream& messages) {
    namespace m = messages;
    text::applyStartupFormats();
    Database db;
    if (const auto cause = db.DBexists(run.fileDsn)) {
        db.CloseDatabase();
        messages << m::withCause(m::kAccessFailed, *cause) << '\n';
        return CheckStatus::NotDone;
    }
    messages << m::accessSucceeded(run.outputFolder) << '\n';
    db.openSourcesAtStartUp();
    messages << m::kInitialized << '\n';

    const std::string startStamp = text::currentDateTimeText();
    check::RunProgress progress;
    progress.reading = run.progress;
    check::CheckResult result;
    const auto failure = failureOf([&] {
        const SourceCounts counts = openSourcesForCheck(db);
        if (counts.anyEmpty()) {
            throw std::runtime_error(std::string(m::kTableEmpty));
        }
        result = readViews(db, progress);
    });
    if (failure) {
        db.CloseDatabase();
        messages << *failure << '\n';
        return CheckStatus::NotDone;
    }
    check::ResultGrid grid;
    grid.beginRun();
    listMissing(grid, result.ever, result.missing);
    messages << m::kAnalyzed << '\n';

    const RunFilesOutcome written =
        writeRunFiles(grid, startStamp, text::currentDateTimeText(), run.outputFolder);
    if (written.folderBusy) {
        messages << m::outputFolderBusy(run.outputFolder) << '\n';
        return CheckStatus::NotDone;
    }
    for (const NotWritten& failed : written.failed) {
        messages << m::withCause(m::fileNotWritten(text::pathToUtf8(failed.file)), failed.cause)
                 << '\n';
    }
    summary << "DSN " << run.fileDsn << "; EVER " << result.everCount << ", ETTIFN "
            << result.ettifnCount << ", listed " << grid.diffCount() << "; written:";
    for (std::string_view name : {check::kRunGridFile, check::kStartStopFile}) {
        const std::filesystem::path file = outputFile(run.outputFolder, name);
        if (std::none_of(written.failed.begin(), written.failed.end(),
                         [&file](const NotWritten& failed) { return failed.file == file; })) {
            summary << ' ' << text::pathToUtf8(file);
        }
    }
    summary << '\n';
    if (!written.failed.empty()) {
        return CheckStatus::NotDone;
    }
    return grid.diffCount() > 0 ? CheckStatus::Listed : CheckStatus::NothingListed;
}

}  // namespace workflow
