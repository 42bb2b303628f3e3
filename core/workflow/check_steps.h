#pragma once
// The steps of "Check" and "Down" that the run (run.h) goes through for the
// main window and the unattended check alike, so both leave the same files.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_run.h"
#include "check/result_grid.h"
#include "workflow/guarded.h"

namespace workflow {

class Database;

// A file of the fixed output folder (`folder` ends with its separator).
std::filesystem::path outputFile(const std::string& folder, std::string_view name);

struct SourceCounts {
    std::size_t ever = 0;
    std::size_t ettifn = 0;
    // A view without rows ends the program: there is nothing to check.
    bool anyEmpty() const { return ever < 1 || ettifn < 1; }
};

// Opens both sources anew and counts the rows of their first packets.
// Throws odbc::Error with the driver's words when a view cannot be opened.
SourceCounts openSourcesForCheck(Database& db);

// Reads both views (each must have ANLAGE1) through a connection of its
// own and compares them; closes the database afterwards.
check::CheckResult readViews(Database& db, const check::RunProgress& progress);

// Lists every missing installation (`missing`: positions in `ever`) in the
// grid, in EVER order, in blocks of kListedBlock; `finished` gets each block
// as it is finished, the last one too, so that a window shows the rows as
// they come.
inline constexpr std::size_t kListedBlock = 16384;
void listMissing(check::ResultGrid& grid, const text::ChunkedTextList& ever,
                 const std::vector<std::uint32_t>& missing,
                 const std::function<void(check::ListedBlock)>& finished = {});

// How long a check waits for another one to finish writing into the same
// output folder.
inline constexpr std::chrono::milliseconds kOutputFolderWait{30'000};

struct NotWritten {
    std::filesystem::path file;
    std::string cause;  // the system's reason
    bool operator==(const NotWritten&) const = default;
};

struct RunFilesOutcome {
    bool folderBusy = false;  // another check kept the folder: nothing written
    std::vector<NotWritten> failed;
};

// The files of a completed check: both written whole beside their places,
// then the last run's stamps removed, the grid put in place and the stamps
// after it, an end of the program from outside held off meanwhile; so the
// stamps in the folder always belong to the grid beside them, or there are
// none. Checks that write the same folder take turns. A failed write leaves
// the last good grid in place. `whileWaiting` is called many times a second
// while another check holds the folder.
RunFilesOutcome writeRunFiles(const check::ResultGrid& grid, std::string_view startStamp,
                              std::string_view stopStamp, const std::string& folder,
                              std::chrono::milliseconds wait = kOutputFolderWait,
                              const std::function<void()>& whileWaiting = {});

// "Down": the grid to diff_anlagen.txt; the system's reason when it could
// not be written.
std::optional<Failure> download(const check::ResultGrid& grid, const std::string& folder);

}  // namespace workflow
