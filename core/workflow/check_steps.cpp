#include "workflow/check_steps.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "check/key_reader.h"
#include "check/result_files.h"
#include "files/folder_lock.h"
#include "files/system_reason.h"
#include "files/text_file.h"
#include "workflow/database.h"
#include "workflow/guarded.h"
#include "workflow/messages.h"

namespace workflow {
namespace {

// Takes the stamps of the last run, if any, out of their place; throws with
// the system's reason when they stay.
void moveOldStampsAside(std::optional<files::MovedAside>& oldStamps,
                        const std::filesystem::path& startStop) {
    try {
        oldStamps.emplace(startStop);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(messages::oldStampsStay(e.what()));
    }
}

}  // namespace

std::filesystem::path outputFile(const std::string& folder, std::string_view name) {
    return files::pathFromUtf8(folder + std::string(name));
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
                 const std::function<void(check::ListedBlock)>& finished) {
    const auto finish = [&grid, &finished] {
        if (check::ListedBlock block = grid.finishBlock(); block && finished) {
            finished(std::move(block));
        }
    };
    std::size_t inBlock = 0;
    for (const std::uint32_t position : missing) {
        grid.appendListed(ever[position]);
        if (++inBlock == kListedBlock) {
            finish();
            inBlock = 0;
        }
    }
    finish();
}

RunFilesOutcome writeRunFiles(const check::ResultGrid& grid, std::string_view startStamp,
                              std::string_view stopStamp, const std::string& folder,
                              std::chrono::milliseconds wait,
                              const std::function<void()>& whileWaiting) {
    const files::FolderLock lock(files::pathFromUtf8(folder), wait, whileWaiting);
    if (lock.state() == files::FolderLock::State::Busy) {
        return {.folderBusy = true, .failed = {}};
    }
    const std::filesystem::path gridFile = outputFile(folder, check::kRunGridFile);
    const std::filesystem::path startStop = outputFile(folder, check::kStartStopFile);
    const auto gridNotWritten = [&](const Failure& cause) -> RunFilesOutcome {
        return {.folderBusy = false,
                .failed = {{gridFile, cause.words},
                           {startStop, std::string(messages::kStampsFollowTheGrid)}}};
    };
    // Both files are written whole beside their places before either takes
    // its place, so a full disk changes nothing it cannot finish.
    std::optional<files::TextFileWriter> gridOut;
    if (const auto cause = failureOf([&] {
            gridOut.emplace(gridFile);
            check::writeGrid(*gridOut, grid);
            gridOut->finish();
        })) {
        return gridNotWritten(*cause);
    }
    std::optional<files::TextFileWriter> stampsOut;
    const auto stampsNotWritten = failureOf([&] {
        stampsOut.emplace(startStop);
        check::writeStartStop(*stampsOut, startStamp, stopStamp);
        stampsOut->finish();
    });
    // The stamps in the folder are the grid's or there are none: the last
    // run's stamps step aside before the new grid takes its place, and come
    // back when it cannot (a failed check changes neither file); an end of
    // the program from outside waits until both files are in place.
    const files::EndingHeldOff together;
    std::optional<files::MovedAside> oldStamps;
    if (const auto cause = failureOf([&] { moveOldStampsAside(oldStamps, startStop); })) {
        return gridNotWritten(*cause);
    }
    if (const auto cause = failureOf([&] { gridOut->putInPlace(); })) {
        oldStamps->putBack();
        return gridNotWritten(*cause);
    }
    if (stampsNotWritten) {
        return {.folderBusy = false, .failed = {{startStop, stampsNotWritten->words}}};
    }
    if (const auto cause = failureOf([&] { stampsOut->putInPlace(); })) {
        return {.folderBusy = false, .failed = {{startStop, cause->words}}};
    }
    return {};
}

std::optional<Failure> download(const check::ResultGrid& grid, const std::string& folder) {
    return failureOf([&] { check::saveGrid(grid, outputFile(folder, check::kDownloadGridFile)); });
}

}  // namespace workflow
