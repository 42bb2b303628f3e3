#include "workflow/unattended_check.h"

#include <algorithm>
#include <ostream>

#include "check/result_files.h"
#include "files/text_file.h"
#include "workflow/check_steps.h"
#include "workflow/presenter.h"
#include "workflow/run.h"

namespace workflow {
namespace {

// The console: what the window would say in its boxes goes to `messages`,
// one line each, and each long wait once; the rows read so far to the
// progress line. It presents on the run's own thread; what a window shows
// of the grid and the steps has no place on it.
class ConsolePresenter final : public Presenter {
  public:
    ConsolePresenter(std::ostream& messages, const UnattendedCheck& run)
        : messages_(messages), run_(run) {}

    void message(const std::string& text) override { messages_ << text << '\n'; }
    // The unattended check asks nothing.
    bool confirm(std::string_view, std::string_view) override { return false; }
    void reading(check::RunProgress::View view, std::size_t rows) override {
        if (run_.progress) {
            run_.progress(view, rows);
        }
    }

    // Said once a step: the log of a scheduled check shows where it waited.
    void longStep(std::string_view what, std::size_t) override {
        if (what != lastStep_) {
            lastStep_ = what;
            messages_ << what << "...\n";
        }
    }
    bool abandonableStep(std::string_view what, std::size_t count) override {
        longStep(what, count);
        return true;
    }

    void runBusy(bool) override {}
    void checkStarted(const std::string&) override {}
    void gridCleared() override {}
    void counted(std::size_t, std::size_t) override {}
    void listed(check::ListedBlock) override {}
    void allListed() override {}
    void checkEnded(const std::string&) override {}
    // The unattended check shows no viewer: it never asks for one.
    void showRows(DetailView, const rows::RowSet&, const std::vector<int>&) override {}

  private:
    std::ostream& messages_;
    const UnattendedCheck& run_;
    std::string lastStep_;
};

}  // namespace

CheckStatus runUnattendedCheck(const UnattendedCheck& run, std::ostream& summary,
                               std::ostream& messages) {
    ConsolePresenter console(messages, run);
    Run check({run.fileDsn, run.outputFolder, run.outputFolderWait}, console);
    if (!check.startUp()) {
        return CheckStatus::NotDone;
    }
    check.A5000leer();
    if (check.check() != Run::CheckEnd::Completed) {
        return CheckStatus::NotDone;
    }
    const RunFilesOutcome& written = check.runFiles();
    if (written.folderBusy) {
        return CheckStatus::NotDone;
    }
    summary << "DSN " << run.fileDsn << "; EVER " << check.everCount() << ", ETTIFN "
            << check.ettifnCount() << ", listed " << check.grid().diffCount() << "; written:";
    for (std::string_view name : {check::kRunGridFile, check::kStartStopFile}) {
        const std::filesystem::path file = outputFile(run.outputFolder, name);
        if (std::none_of(written.failed.begin(), written.failed.end(),
                         [&file](const NotWritten& failed) { return failed.file == file; })) {
            summary << ' ' << files::pathToUtf8(file);
        }
    }
    summary << '\n';
    if (!written.failed.empty()) {
        return CheckStatus::NotDone;
    }
    return check.grid().diffCount() > 0 ? CheckStatus::Listed : CheckStatus::NothingListed;
}

}  // namespace workflow
