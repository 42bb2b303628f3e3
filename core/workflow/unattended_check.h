#pragma once
// One check without a window, for scheduled runs: the same probe, the same
// reading and comparison, and the same two result files as a first "Check"
// in the window. What the window would say in its boxes goes to `messages`
// (standard error), one summary line to `summary` (standard output).

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

#include "check/check_run.h"
#include "workflow/check_steps.h"

namespace workflow {

// What the exit status tells a scheduler.
enum class CheckStatus {
    NothingListed = 0,  // every EVER installation is in ETTIFN
    Listed = 1,         // installations are missing; the files list them
    NotDone = 2,        // no DSN, failed probe, empty view, no ANLAGE1, lock, file not written
};

struct UnattendedCheck {
    std::string fileDsn;       // the file DSN to connect by
    std::string outputFolder;  // with its trailing separator
    // Rows read so far of the view being read (for a progress line).
    std::function<void(check::RunProgress::View, std::size_t rows)> progress;
    // How long it waits for another check writing into the folder.
    std::chrono::milliseconds outputFolderWait = kOutputFolderWait;
};

CheckStatus runUnattendedCheck(const UnattendedCheck& run, std::ostream& summary,
                               std::ostream& messages);

}  // namespace workflow
