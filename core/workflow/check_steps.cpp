#include "workflow/check_steps.h"

#include "check/key_reader.h"
#include "check/result_files.h"
#include "text/folder_lock.h"
#include "text/text_file.h"
#include "workflow/database.h"
#include "workflow/guarded.h"
#include "workflow/messages.h"

namespace workflow {

std::filesystem::path outputFile(const std::string& folder, std::string_view name) {
    return text::pathFromUtf8(folder + std::string(name));
}

SourceCounts openSourcesForCheck(Database& db) {
    db.openSources();
    return {db.SQLQuery1.recordCount(), db.SQLQuery2.recordCount()};
}

check::CheckResult readViews(Database& db, const check::RunProgress& progress) {
    check::requireKeyColumn(db.SQLQuery2);
    check::requireKeyColumn(db.SQLQuery1);
    check::CheckResult result = check::readAndCompare(db.ODBCConnection1.fileDsn(), progress);
    db.CloseDatabase();
    return result;
}

void listMissing(check::ResultGrid& grid, const text::ChunkedTextList& ever,
                 const std::vector<std::uint32_t>& missing,
                 const std::function<void()>& afterEach) {
    for (const std::uint32_t position : missing) {
        grid.appendListed(ever[position]);
        if (afterEach) {
            afterEach();
        }
    }
}

RunFilesOutcome writeRunFiles(const check::ResultGrid& grid, std::string_view startStamp,
                              std::string_view stopStamp, const std::string& folder,
                              std::chrono::milliseconds wait,
                              const std::function<void()>& whileWaiting) {
    const text::FolderLock lock(text::pathFromUtf8(folder), wait, whileWaiting);
    if (lock.state() == text::FolderLock::State::Busy) {
        return {.folderBusy = true, .failed = {}};
    }
    RunFilesOutcome outcome;
    const std::filesystem::path gridFile = outputFile(folder, check::kRunGridFile);
    const std::filesystem::path startStop = outputFile(folder, check::kStartStopFile);
    if (const auto cause = failureOf([&] { check::saveGrid(grid, gridFile); })) {
        outcome.failed = {{gridFile, *cause},
                          {startStop, std::string(messages::kStampsFollowTheGrid)}};
    } else if (const auto cause =
                   failureOf([&] { check::saveStartStop(startStamp, stopStamp, startStop); })) {
        outcome.failed = {{startStop, *cause}};
    }
    return outcome;
}

std::optional<std::string> download(const check::ResultGrid& grid, const std::string& folder) {
    return failureOf([&] { check::saveGrid(grid, outputFile(folder, check::kDownloadGridFile)); });
}

}  // namespace workflow
