// The check without a window: what it says and its exit status, through the
// real driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "answered_on_return.h"
#include "deadline.h"
#include "files/folder_lock.h"
#include "files/partial_files.h"
#include "files/text_file.h"
#include "fixture_database.h"
#include "held_lock.h"
#include "io_faults.h"
#include "odbc/connection.h"
#include "odbc/error.h"
#include "odbc/file_dsn.h"
#include "odbc/query.h"
#include "odbc_path.h"
#include "opened_query.h"
#include "rows/row_set.h"
#include "text/date_time_text.h"
#include "threads/hand_off.h"
#include "threads/served.h"
#include "typed_kinds.h"
#include "workbook_reader.h"
#include "workflow/check_steps.h"
#include "workflow/crossing_presenter.h"
#include "workflow/guarded.h"
#include "workflow/messages.h"
#include "workflow/presenter.h"
#include "workflow/row_export.h"
#include "workflow/run.h"
#include "workflow/run_host.h"
#include "workflow/scratch_table.h"
#include "workflow/unattended_check.h"
#include "workflow/workbook_export.h"
#include "workflow/worker.h"

using testing_support::FixtureDatabase;
using testing_support::keyTable;

namespace {

struct Outcome {
    workflow::CheckStatus status;
    std::string summary;
    std::string messages;
};

Outcome runIn(const std::filesystem::path& output, const std::string& dsn,
              std::chrono::milliseconds folderWait = workflow::kOutputFolderWait) {
    std::ostringstream summary;
    std::ostringstream messages;
    const auto status = workflow::runUnattendedCheck(
        {dsn, files::pathToUtf8(output) + "/", {}, folderWait}, summary, messages);
    return {status, summary.str(), messages.str()};
}

// Another program's exclusive lock on the whole database.
struct ExclusiveLock {
    explicit ExclusiveLock(const FixtureDatabase& db) {
        connection.setFileDsn(db.dsnPath());
        query.setDatabase(&connection);
        query.setSql("BEGIN EXCLUSIVE");
        EXPECT_THROW(query.open(), odbc::NoResultSet);
    }
    odbc::Connection connection;
    odbc::Query query;
};

// Whether a line of what was said begins with `start`.
bool hasLineStarting(const std::string& said, const std::string& start) {
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(start)) {
            return true;
        }
    }
    return false;
}

enum class Setting { Dsn, NoDsn, Locked, NoFolder, UndefinedSource, Garbled, BusyFolder };

}  // namespace

TEST(UnattendedCheck, ExitStatusTellsWhatBecameOfTheCheck) {
    using S = workflow::CheckStatus;
    using enum Setting;
    const std::string listedTwo =
        keyTable("EVERVAL", {"1", "2", "3", "2"}) + keyTable("ETTIFNVAL", {"1", "3"});
    const struct {
        const char* name;
        std::string sql;
        Setting setting;
        S status;
        std::string said;  // a line said begins so
    } cases[] = {
        {"nothing listed", keyTable("EVERVAL", {"1"}) + keyTable("ETTIFNVAL", {"1"}), Dsn,
         S::NothingListed, "Data successfully analized!"},
        {"installations listed", listedTwo, Dsn, S::Listed, "Data successfully analized!"},
        {"no DSN file", listedTwo, NoDsn, S::NotDone, "Database Access was not successful!"},
        {"an empty view", keyTable("EVERVAL", {}) + keyTable("ETTIFNVAL", {"1"}), Dsn, S::NotDone,
         "One data table is empty!"},
        {"a view without ANLAGE1",
         keyTable("EVERVAL", {"1"}, "OTHER") + keyTable("ETTIFNVAL", {"1"}), Dsn, S::NotDone,
         "Field not found : \"ANLAGE1\""},
        {"another program's lock", listedTwo, Locked, S::NotDone,
         "Database Access was not successful!"},
        {"an output folder that is not there", listedTwo, NoFolder, S::NotDone, "The file "},
        // A file DSN naming a data source the driver manager does not know:
        // IM002, and nothing in the file or the system says why.
        {"a DSN naming a data source that is not defined", listedTwo, UndefinedSource, S::NotDone,
         "Database Access was not successful!"},
        // A garbled file: IM002 too, and the file names no driver.
        {"a garbled file DSN", listedTwo, Garbled, S::NotDone, "The file DSN "},
        // A row of EVER that cannot be read, part-way through a block of the
        // reading (row by row inside the check's read transaction): no part
        // passes for the whole.
        {"a row that cannot be read",
         "CREATE VIEW EVERVAL AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
         "WHERE i < 5000) SELECT CASE WHEN i = 4500 THEN abs(-9223372036854775807 - 1) ELSE i END "
         "AS ANLAGE1 FROM n;" +
             keyTable("ETTIFNVAL", {"1"}),
         Dsn, S::NotDone, "fetch block: "},
        // Another check writes into the output folder for longer than this one waits.
        {"a busy output folder", listedTwo, BusyFolder, S::NotDone,
         "Another check kept writing its files to "},
    };
    for (const auto& c : cases) {
        FixtureDatabase db(c.sql);
        testing_support::TempDir out;
        std::filesystem::path folder = out.path();
        std::string dsn = db.dsnPath();
        std::optional<ExclusiveLock> lock;
        std::optional<files::FolderLock> otherCheck;
        switch (c.setting) {
            case Dsn:
                break;
            case NoDsn:
                dsn += ".gone";
                break;
            case Locked:
                db.setLockWait(100);
                lock.emplace(db);
                break;
            case NoFolder:
                folder /= "gone";
                break;
            case UndefinedSource:
                files::writeLines(db.dsn(), {"[ODBC]", "DSN=MS Access Database"});
                break;
            case Garbled:
                files::writeLines(db.dsn(), {std::string("\x01\x7f\xff[ODBC\x00]\xfe", 10)});
                break;
            case BusyFolder:
                otherCheck.emplace(folder, std::chrono::milliseconds(0));
                ASSERT_EQ(otherCheck->state(), files::FolderLock::State::Held);
                break;
        }
        const Outcome o = runIn(folder, dsn, std::chrono::milliseconds(200));
        EXPECT_EQ(o.status, c.status) << c.name << ": " << o.messages;
        EXPECT_TRUE(hasLineStarting(o.messages, c.said)) << c.name << ": " << o.messages;
        if (c.setting == Locked) {
            EXPECT_NE(o.messages.find("locked"), std::string::npos) << o.messages;
        }
        // The word on the driver's bitness comes only where the driver is
        // installed for the other bitness, which none of these is.
        EXPECT_EQ(o.messages.find("bit programs only"), std::string::npos)
            << c.name << ": " << o.messages;
        if (c.setting == UndefinedSource || c.setting == Garbled) {
            EXPECT_NE(o.messages.find("Data source name not found"), std::string::npos);
        }
        // A garbled file is named as it was given, with what it lacks.
        EXPECT_EQ(hasLineStarting(o.messages, workflow::messages::fileDsnNamesNoDriver(dsn)),
                  c.setting == Garbled)
            << c.name << ": " << o.messages;
        const bool wrote = c.status != S::NotDone;
        EXPECT_EQ(std::filesystem::exists(folder / "diff_anlagen1.txt"), wrote) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder / "startstopanl.txt") && !wrote) << c.name;
        // A summary only where the files were tried; it never names one not written.
        EXPECT_EQ(o.summary.empty(), c.status == S::NotDone && c.setting != NoFolder) << c.name;
        EXPECT_EQ(o.summary.find("diff_anlagen1.txt") != std::string::npos, wrote) << o.summary;
    }
}

namespace {

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

[[maybe_unused]] void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

check::ResultGrid gridListing(const std::string& key) {
    check::ResultGrid grid;
    grid.beginRun();
    grid.appendListed(key);
    return grid;
}

// The files of a check on `day` that listed `key`, written into `folder`.
workflow::RunFilesOutcome writeCheck(const std::string& folder, const std::string& key,
                                     const std::string& day) {
    return workflow::writeRunFiles(gridListing(key), day + " 10:00:00", day + " 10:00:05", folder);
}

}  // namespace

// The stamps in the folder always belong to the grid beside them: a grid
// that cannot take its place leaves no stamps of another grid.
// A grid that cannot be replaced (on Windows one open in Excel; here a
// directory at its name): the check fails and changes neither file, the
// last run's stamps among them.
TEST(RunFiles, StampsFollowOnlyAWrittenGrid) {
    testing_support::TempDir out;
    const std::string folder = files::pathToUtf8(out.path()) + "/";
    const auto first = writeCheck(folder, "4000000001", "01.01.2026");
    ASSERT_TRUE(first.failed.empty() && !first.folderBusy);
    const std::string oldStamps = bytesOf(out / "startstopanl.txt");

    std::filesystem::remove(out / "diff_anlagen1.txt");
    std::filesystem::create_directories(out / "diff_anlagen1.txt" / "inside");
    const auto second = writeCheck(folder, "4000000002", "02.01.2026");
    ASSERT_EQ(second.failed.size(), 2u);
    EXPECT_EQ(second.failed[0].file, out / "diff_anlagen1.txt");
    EXPECT_FALSE(second.failed[0].cause.empty());  // the system's reason
    EXPECT_EQ(second.failed[1],
              (workflow::NotWritten{out / "startstopanl.txt",
                                    std::string(workflow::messages::kStampsFollowTheGrid)}));
    EXPECT_EQ(bytesOf(out / "startstopanl.txt"), oldStamps);
    EXPECT_TRUE(std::filesystem::is_directory(out / "diff_anlagen1.txt" / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 2)
        << "no partial file stays behind";
}

#ifndef _WIN32
// A disk that fills up after the new grid: the grid takes its place, and the
// last run's stamps are gone rather than left beside a grid not theirs.
TEST(RunFiles, AFullDiskLeavesNoStampsOfAnotherGrid) {
    testing_support::TempDir out;
    const std::string folder = files::pathToUtf8(out.path()) + "/";
    ASSERT_TRUE(writeCheck(folder, "4000000001", "01.01.2026").failed.empty());
    const std::string oldGrid = bytesOf(out / "diff_anlagen1.txt");
    const std::string oldStamps = bytesOf(out / "startstopanl.txt");
    // Each file goes to the disk in one write. Full at the grid: the last
    // run's pair stays as it was.
    testing_support::io_faults::writesBeforeFullDisk = 0;
    const auto fullAtOnce = writeCheck(folder, "4000000002", "02.01.2026");
    ASSERT_EQ(fullAtOnce.failed.size(), 2u);
    EXPECT_EQ(fullAtOnce.failed[0].cause, std::strerror(ENOSPC));
    EXPECT_EQ(bytesOf(out / "diff_anlagen1.txt"), oldGrid);
    EXPECT_EQ(bytesOf(out / "startstopanl.txt"), oldStamps);
    // Full after the grid: the grid's write passes, the stamps' fails.
    testing_support::io_faults::writesBeforeFullDisk = 1;
    const auto full = writeCheck(folder, "4000000002", "02.01.2026");
    testing_support::io_faults::writesBeforeFullDisk = -1;
    ASSERT_EQ(full.failed.size(), 1u);
    EXPECT_EQ(full.failed[0].file, out / "startstopanl.txt");
    EXPECT_EQ(full.failed[0].cause, std::strerror(ENOSPC));
    EXPECT_TRUE(bytesOf(out / "diff_anlagen1.txt").find("1,4000000002") != std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out / "startstopanl.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1)
        << "no partial file stays behind";
}

// The last run's stamps cannot be removed: the new grid does not take its
// place beside them.
TEST(RunFiles, StampsThatCannotBeRemovedKeepTheOldGrid) {
    testing_support::TempDir out;
    const std::string folder = files::pathToUtf8(out.path()) + "/";
    ASSERT_TRUE(writeCheck(folder, "4000000001", "01.01.2026").failed.empty());
    const std::string oldGrid = bytesOf(out / "diff_anlagen1.txt");
    // A folder with something in it at the stamps' name stays where it is.
    std::filesystem::remove(out / "startstopanl.txt");
    std::filesystem::create_directories(out / "startstopanl.txt" / "inside");
    const auto kept = writeCheck(folder, "4000000002", "02.01.2026");
    ASSERT_EQ(kept.failed.size(), 2u);
    EXPECT_EQ(kept.failed[0].file, out / "diff_anlagen1.txt");
    EXPECT_TRUE(kept.failed[0].cause.starts_with(
        "It takes its place only once the stamps of the last check"))
        << kept.failed[0].cause;
    EXPECT_EQ(kept.failed[1].cause, workflow::messages::kStampsFollowTheGrid);
    EXPECT_EQ(bytesOf(out / "diff_anlagen1.txt"), oldGrid);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 2)
        << "no partial file stays behind";
}

// SIGTERM right after the grid has taken its place: the stamps follow it
// before the program ends as the signal ends it.
TEST(RunFiles, ASignalBetweenTheTwoFilesWaitsForTheStamps) {
    GTEST_FLAG_SET(death_test_style, "fast");
    testing_support::TempDir out;
    const std::string folder = files::pathToUtf8(out.path()) + "/";
    ASSERT_TRUE(writeCheck(folder, "4000000001", "01.01.2026").failed.empty());
    EXPECT_EXIT(
        {
            testing_support::io_faults::renamedNameEnd = "/diff_anlagen1.txt";
            testing_support::io_faults::signalAfterRenameTo = SIGTERM;
            writeCheck(folder, "4000000002", "02.01.2026");
            std::_Exit(0);  // not ended by the signal at all
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(bytesOf(out / "diff_anlagen1.txt").find("1,4000000002") != std::string::npos);
    EXPECT_EQ(bytesOf(out / "startstopanl.txt"),
              "Start: 02.01.2026 10:00:00; Stop: 02.01.2026 10:00:05\r\n");
}
#endif

// Checks that write one folder take turns: one waits while another writes,
// and gives up, writing nothing, when the other keeps the folder too long.
TEST(RunFiles, ChecksWritingOneFolderTakeTurns) {
    testing_support::TempDir out;
    const std::string folder = files::pathToUtf8(out.path()) + "/";
    const auto grid = gridListing("4000000001");
    {
        const files::FolderLock other(out.path(), std::chrono::milliseconds(0));
        ASSERT_EQ(other.state(), files::FolderLock::State::Held);
        const auto busy =
            workflow::writeRunFiles(grid, "01.01.2026 10:00:00", "01.01.2026 10:00:05", folder,
                                    std::chrono::milliseconds(200));
        EXPECT_TRUE(busy.folderBusy);
        EXPECT_FALSE(std::filesystem::exists(out / "diff_anlagen1.txt"));
        EXPECT_FALSE(std::filesystem::exists(out / "startstopanl.txt"));
    }
    std::optional<files::FolderLock> other;
    other.emplace(out.path(), std::chrono::milliseconds(0));
    std::thread lettingGo([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.reset();
    });
    int told = 0;
    const auto waited =
        workflow::writeRunFiles(grid, "01.01.2026 10:00:00", "01.01.2026 10:00:05", folder,
                                std::chrono::seconds(30), [&told] { ++told; });
    lettingGo.join();
    // The window runs its events meanwhile.
    EXPECT_GE(told, 3);
    EXPECT_FALSE(waited.folderBusy);
    EXPECT_TRUE(waited.failed.empty());
    EXPECT_EQ(bytesOf(out / "startstopanl.txt"),
              "Start: 01.01.2026 10:00:00; Stop: 01.01.2026 10:00:05\r\n");
}

namespace workflow {

// A failed status reads "Listed vs NotDone".
void PrintTo(CheckStatus status, std::ostream* os) {
    switch (status) {
        case CheckStatus::NothingListed:
            *os << "NothingListed";
            return;
        case CheckStatus::Listed:
            *os << "Listed";
            return;
        case CheckStatus::NotDone:
            *os << "NotDone";
            return;
    }
    *os << static_cast<int>(status);
}

}  // namespace workflow

namespace {

// What a run tells, as a front end would be told it.
struct Recorder : workflow::Presenter {
    std::vector<std::string> said;
    std::function<void(const std::string&)> onMessage;
    bool answer = true;
    std::size_t rowsShown = 0;
    bool shown = false;
    std::vector<std::string> steps;  // each step's words with its last count
    std::function<bool(std::string_view, std::size_t)> goOn;
    std::size_t mostRowsRead[2] = {0, 0};  // EVER, ETTIFN: the most rows told
    std::size_t listedRows = 0;            // in the blocks handed over
    std::vector<int> columnWidths;         // of the rows shown

    bool abandonableStep(std::string_view what, std::size_t count) override {
        longStep(what, count);
        return !goOn || goOn(what, count);
    }
    void reading(check::RunProgress::View view, std::size_t rows) override {
        std::size_t& most = mostRowsRead[view == check::RunProgress::View::Ever ? 0 : 1];
        most = std::max(most, rows);
    }
    void longStep(std::string_view what, std::size_t count) override {
        const std::string told = std::string(what) + " " + std::to_string(count);
        if (steps.empty() || !steps.back().starts_with(std::string(what) + " ")) {
            steps.push_back(told);
        } else {
            steps.back() = told;
        }
    }

    void message(const std::string& text) override {
        said.push_back(text);
        if (onMessage) {
            onMessage(text);
        }
    }
    bool confirm(std::string_view, std::string_view question) override {
        said.emplace_back(question);
        return answer;
    }
    void showRows(workflow::DetailView, const rows::RowSet& rows,
                  const std::vector<int>& widths) override {
        shown = true;
        rowsShown = rows.rowCount();
        columnWidths = widths;
    }
    void runBusy(bool) override {}
    void checkStarted(const std::string&) override {}
    void gridCleared() override { listedRows = 0; }
    void counted(std::size_t, std::size_t) override {}
    void listed(check::ListedBlock block) override { listedRows += block->size(); }
    void allListed() override {}
    void checkEnded(const std::string&) override {}
};

// The window's arrangement without a window: the run's steps on a worker,
// what they tell crossing to the thread that calls run(), which carries it
// out as a window's event loop would.
class FrontThread {
  public:
    explicit FrontThread(workflow::Presenter& front)
        : answering_(front), crossing(answering_, [this](std::function<void()> job) {
              {
                  const std::lock_guard lock(mutex_);
                  jobs_.push_back(std::move(job));
              }
              changed_.notify_one();
          }) {}

    // Runs `step` on the worker and carries out what crosses until it has ended.
    void run(const std::function<void()>& step) {
        bool ended = false;
        worker_.post([&] {
            step();
            const std::lock_guard lock(mutex_);
            ended = true;
            changed_.notify_one();
        });
        std::unique_lock lock(mutex_);
        for (;;) {
            testing_support::waitUntil(
                changed_, lock, [&] { return ended || !jobs_.empty(); },
                "the step on the worker to end or to hand something over");
            if (jobs_.empty()) {
                return;
            }
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

  private:
    testing_support::AnsweredOnReturn answering_;

  public:
    workflow::CrossingPresenter crossing;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    workflow::Worker worker_;  // last: it ends first
};

// The time of day of a date-time text "dd.mm.yyyy hh:nn:ss".
std::string timeOfDay(const std::string& stamp) {
    return stamp.substr(11);
}

}  // namespace

// The start stamp is taken as the check starts, the stop stamp after the
// operator has closed "Data successfully analized!"; the file holds them in
// that order.
TEST(Run, StampsAreTakenAtTheStartAndAfterTheAnalysis) {
    FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1"}));
    testing_support::TempDir out;
    Recorder said;
    std::string whenAnalyzed;
    said.onMessage = [&whenAnalyzed](const std::string& text) {
        if (text == workflow::messages::kAnalyzed) {
            whenAnalyzed = text::currentDateTimeText();
            // The box stays open a while: the stop stamp comes after it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        }
    };
    workflow::Run run({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, said);
    ASSERT_TRUE(run.startUp());
    ASSERT_EQ(run.check(), workflow::Run::CheckEnd::Completed);
    EXPECT_EQ(bytesOf(out / "startstopanl.txt"),
              "Start: " + run.startStamp() + "; Stop: " + run.stopStamp() + "\r\n");
    EXPECT_LE(timeOfDay(run.startStamp()), timeOfDay(whenAnalyzed));
    EXPECT_GT(timeOfDay(run.stopStamp()), timeOfDay(whenAnalyzed));
}

// A check that fails says so on its first line, the cause below it: the
// database's words, or running out of memory in the operator's words (here
// where the grid's blocks are handed over, and where a viewer's columns are
// measured, which shows no viewer then).
TEST(Run, AFailedStepSaysWhatFailedOnItsFirstLine) {
    namespace m = workflow::messages;
    FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1", "3"}) +
                       "CREATE TABLE Ever (ANLAGE TEXT); CREATE TABLE Ettifn (ANLAGE TEXT, "
                       "BELNR TEXT); INSERT INTO Ettifn VALUES ('1', NULL);");
    testing_support::TempDir out;
    struct OutOfMemory : Recorder {
        bool whenListed = false;
        void listed(check::ListedBlock block) override {
            if (whenListed) {
                throw std::bad_alloc();
            }
            Recorder::listed(std::move(block));
        }
    } said;
    workflow::Run run({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, said);
    ASSERT_TRUE(run.startUp());
    said.whenListed = true;
    EXPECT_EQ(run.check(), workflow::Run::CheckEnd::Failed);
    EXPECT_EQ(said.said.back(), m::withCause(m::kCheckFailed, m::kNotEnoughMemory));

    db.execute("DROP TABLE EVERVAL; " + keyTable("EVERVAL", {"1"}, "OTHER"));
    EXPECT_EQ(run.check(), workflow::Run::CheckEnd::Failed);
    EXPECT_EQ(said.said.back(), m::withCause(m::kCheckFailed, "Field not found : \"ANLAGE1\""));

    run.fitColumnsWith(
        [](const rows::RowSet&, const std::function<void(std::size_t)>&) -> std::vector<int> {
            throw std::bad_alloc();
        });
    said.shown = false;
    run.showRawData();
    EXPECT_FALSE(said.shown);
    EXPECT_EQ(said.said.back(), m::withCause(m::kRawNotShown, m::kNotEnoughMemory));
}

// The probe's failure keeps the database's state, code and words up to the
// box; a file that is not there is the program's own word, without a state.
TEST(Database, TheProbesFailureKeepsItsCause) {
    FixtureDatabase db(keyTable("ETTIFNVAL", {"1"}));
    workflow::Database probe;
    const auto noView = probe.DBexists(db.dsnPath());
    ASSERT_TRUE(noView);
    EXPECT_FALSE(noView->sqlState.empty());
    EXPECT_EQ(noView->nativeCode, 1) << "the driver's own code: SQLite's SQLITE_ERROR";
    EXPECT_NE(noView->words.find("EVERVAL"), std::string::npos) << noView->words;

    files::writeLines(db.dsn(), {"garbled"});
    const auto garbled = probe.DBexists(db.dsnPath());
    ASSERT_TRUE(garbled);
    EXPECT_EQ(garbled->sqlState, "IM002");
    EXPECT_NE(garbled->words.find(workflow::messages::fileDsnNamesNoDriver(db.dsnPath())),
              std::string::npos)
        << garbled->words;

    const auto missing = probe.DBexists(db.dsnPath() + ".gone");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->sqlState, "");
    EXPECT_EQ(missing->words, workflow::messages::fileDsnMissing(db.dsnPath() + ".gone"));
}

// A file DSN saved as UTF-8 with a byte-order mark (Notepad offers it): the
// driver manager does not read past the mark, the probe says how to mend the
// file, and naming the database anew mends it.
TEST(Database, AFileDsnWithAByteOrderMarkIsToldAndMendedByNamingTheDatabase) {
    FixtureDatabase db(keyTable("EVERVAL", {"1"}));
    std::string contents;
    {
        std::ifstream in(db.dsn(), std::ios::binary);
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(db.dsn(), std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBF" << contents;
    workflow::Database probe;
    const auto marked = probe.DBexists(db.dsnPath());
    ASSERT_TRUE(marked);
    EXPECT_NE(marked->words.find(workflow::messages::fileDsnByteOrderMark(db.dsnPath())),
              std::string::npos)
        << marked->words;
    odbc::setFileDsnDatabase(db.dsn(), testing_support::odbcPath(db.database()));
    const auto mended = probe.DBexists(db.dsnPath());
    EXPECT_FALSE(mended) << mended->words;
}

// Another check holds the output folder for 3.5 s: a check waits for it
// (up to 30 s) rather than giving up, and says that it waits, to the window
// as a step and to the console once.
TEST(Run, ACheckWaitsForTheOutputFolderAndSaysSo) {
    FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1"}));
    for (const bool console : {false, true}) {
        testing_support::TempDir out;
        const std::string folder = files::pathToUtf8(out.path()) + "/";
        std::optional<files::FolderLock> other;
        other.emplace(out.path(), std::chrono::milliseconds(0));
        ASSERT_EQ(other->state(), files::FolderLock::State::Held);
        std::thread lettingGo([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(3500));
            other.reset();
        });
        std::string told;
        if (console) {
            const Outcome o = runIn(out.path(), db.dsnPath());
            EXPECT_EQ(o.status, workflow::CheckStatus::Listed) << o.messages;
            told = o.messages;
        } else {
            Recorder said;
            workflow::Run run({db.dsnPath(), folder}, said);
            ASSERT_TRUE(run.startUp());
            EXPECT_EQ(run.check(), workflow::Run::CheckEnd::Completed);
            for (const std::string& step : said.steps) {
                told += step + "\n";
            }
        }
        lettingGo.join();
        EXPECT_TRUE(std::filesystem::exists(out / "startstopanl.txt")) << told;
        const std::string waited(workflow::messages::kStepFolderWait);
        EXPECT_NE(told.find(waited), std::string::npos) << told;
        EXPECT_EQ(told.find(waited), told.rfind(waited)) << "said once: " << told;
    }
}

// A check of more rows than the progress is told by (every 16,384) tells the
// front end the rows read as it goes; under the thread sanitizer the counts
// and the listed blocks cross from the worker to the front end's thread
// without a race.
TEST(Run, TheRowsReadAreToldAsTheCheckGoes) {
    const std::string rows =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "SELECT CAST(i AS TEXT) AS ANLAGE1 FROM n";
    // Every fifth of EVER is missing from ETTIFN: more than a block is listed.
    FixtureDatabase db("CREATE TABLE EVERVAL AS " + rows + "; CREATE TABLE ETTIFNVAL AS " + rows +
                       " WHERE i % 5 <> 0;");
    testing_support::TempDir out;
    Recorder said;
    FrontThread front(said);
    workflow::Run run({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, front.crossing);
    workflow::Run::CheckEnd end = workflow::Run::CheckEnd::Failed;
    front.run([&] {
        ASSERT_TRUE(run.startUp());
        end = run.check();
    });
    ASSERT_EQ(end, workflow::Run::CheckEnd::Completed);
    EXPECT_EQ(run.everCount(), 40000u);
    // The window's grid holds what the run listed, from finished blocks.
    EXPECT_EQ(said.listedRows, 8000u);
    EXPECT_EQ(run.grid().diffCount(), 8000);
    // EVER is read last: its latest count is told before the check goes on
    // (ETTIFN's may be overtaken by EVER's between two tellings).
    EXPECT_GE(said.mostRowsRead[0], 16384u);
    EXPECT_LE(said.mostRowsRead[0], 40000u);
    EXPECT_LE(said.mostRowsRead[1], 40000u);
}

// "Target" and "ETTIFN" through the worker: the rows read there, and their
// columns measured there, are handed over whole to the front end's thread,
// which reads every cell while the worker waits (under the thread sanitizer:
// without a race), and nothing is held open after the viewer.
TEST(Run, DetailViewsHandTheirRowsAcrossWhole) {
    FixtureDatabase db(keyTable("EVERVAL", {"101", "102", "103"}) + keyTable("ETTIFNVAL", {"1"}) +
                       "CREATE TABLE EVERALL (ANLAGE1 TEXT, NAME TEXT);"
                       "INSERT INTO EVERALL VALUES ('101', 'a'), ('102', 'bbbb'), ('103', 'cc');"
                       "CREATE TABLE Ettifn (ANLAGE TEXT, BELNR TEXT);"
                       "CREATE TABLE Ever (ANLAGE TEXT, VERTRAG TEXT);"
                       "INSERT INTO Ettifn VALUES ('1', NULL), ('22', NULL);");
    struct Front : Recorder {
        std::size_t cellBytes = 0;
        void showRows(workflow::DetailView view, const rows::RowSet& rows,
                      const std::vector<int>& widths) override {
            for (std::size_t r = 0; r < rows.rowCount(); ++r) {
                for (std::size_t c = 0; c < rows.fieldCount(); ++c) {
                    cellBytes += rows.text(r, c).size();
                }
            }
            Recorder::showRows(view, rows, widths);
        }
    } said;
    FrontThread front(said);
    testing_support::TempDir out;
    workflow::Run run({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, front.crossing);
    // A stand-in for the viewers' measure: the longest text of each column.
    run.fitColumnsWith([](const rows::RowSet& rows, const std::function<void(std::size_t)>&) {
        std::vector<int> widths(rows.fieldCount(), 0);
        for (std::size_t r = 0; r < rows.rowCount(); ++r) {
            for (std::size_t c = 0; c < rows.fieldCount(); ++c) {
                widths[c] = std::max(widths[c], static_cast<int>(rows.text(r, c).size()));
            }
        }
        return widths;
    });
    front.run([&] {
        ASSERT_TRUE(run.startUp());
        ASSERT_EQ(run.check(), workflow::Run::CheckEnd::Completed);
        run.showTargetData();
    });
    EXPECT_EQ(said.rowsShown, 3u);
    // ANLAGE1, ID, ANLAGE1 and NAME of EVERALL joined to DIFF_ANLAGEN.
    EXPECT_EQ(said.columnWidths.back(), 4);
    EXPECT_GT(said.cellBytes, 0u);
    EXPECT_FALSE(run.db.ODBCConnection1.connected());

    said.cellBytes = 0;
    front.run([&] { run.showRawData(); });
    EXPECT_EQ(said.rowsShown, 2u);
    EXPECT_EQ(said.columnWidths.front(), 2);  // "22"
    EXPECT_EQ(said.cellBytes, 3u);            // "1" and "22"; no BELNR, no Ever row
    EXPECT_FALSE(run.db.ODBCConnection1.connected());
}

// "Target" shows every row of its select, not the first packet that the
// source queries keep.
TEST(Run, TargetShowsEveryRowOfItsSelect) {
    std::vector<std::string> ever;
    std::string everall = "CREATE TABLE EVERALL (ANLAGE1 TEXT, NAME TEXT);";
    for (int i = 1; i <= 3 * static_cast<int>(odbc::Query::kPacketRows); ++i) {
        ever.push_back(std::to_string(100 + i));
        everall += "INSERT INTO EVERALL VALUES ('" + std::to_string(100 + i) + "', 'x');";
    }
    FixtureDatabase db(keyTable("EVERVAL", ever) + keyTable("ETTIFNVAL", {"1"}) + everall);
    testing_support::TempDir out;
    Recorder said;
    workflow::Run run({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, said);
    ASSERT_TRUE(run.startUp());
    ASSERT_EQ(run.check(), workflow::Run::CheckEnd::Completed);
    run.showTargetData();
    EXPECT_EQ(said.said.back(), workflow::messages::kTargetQuestion);
    EXPECT_EQ(said.rowsShown, ever.size());
    // Every long step was told, with its count at the end.
    const std::string n = std::to_string(ever.size());
    EXPECT_EQ(said.steps,
              (std::vector<std::string>{"Preparing DIFF_ANLAGEN 0", "Stored in DIFF_ANLAGEN: " + n,
                                        "Selecting from EVERALL 0", "Rows read: " + n,
                                        "Saving DIFF_ANLAGEN 0"}));
}

// "ETTIFN" reads every raw row before its viewer opens, telling how many.
TEST(Run, RawDataAreReadWholeAndTold) {
    std::string ettifn =
        "CREATE TABLE Ettifn (ANLAGE TEXT, BELNR TEXT);"
        "CREATE TABLE Ever (ANLAGE TEXT, VERTRAG TEXT);";
    const std::size_t rows = 3 * odbc::Query::kPacketRows + 1;
    for (std::size_t i = 0; i < rows; ++i) {
        ettifn += "INSERT INTO Ettifn VALUES ('" + std::to_string(i) + "', NULL);";
    }
    FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1"}) + ettifn);
    testing_support::TempDir out;
    Recorder said;
    workflow::Run run({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, said);
    ASSERT_TRUE(run.startUp());
    ASSERT_EQ(run.check(), workflow::Run::CheckEnd::Completed);
    run.showRawData();
    EXPECT_EQ(said.rowsShown, rows);
    EXPECT_EQ(said.steps, (std::vector<std::string>{"Selecting from ETTIFN 0",
                                                    "Rows read: " + std::to_string(rows)}));
    EXPECT_FALSE(run.db.ODBCConnection1.connected());
}

// An export tells how far it is before its first row and every 4,096 rows.
TEST(RowExport, TellsTheRowsWrittenAsItGoes) {
    FixtureDatabase db(testing_support::numbersTable(10000));
    testing_support::TempDir out;
    testing_support::OpenedQuery rows(db.dsnPath(), "SELECT * FROM M");
    std::vector<std::size_t> told;
    workflow::exportRows(testing_support::allRows(rows.query), {0}, out / "m.txt",
                         [&told](std::size_t written) { told.push_back(written); });
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 4096, 8192}));
    const std::string file = bytesOf(out / "m.txt");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 10001);
}

// A filtered view's export writes the rows marked, in the order they were
// read in; its count is of the rows written.
TEST(RowExport, WritesTheRowsKeptInTheOrderRead) {
    FixtureDatabase db(testing_support::numbersTable(10000));
    testing_support::TempDir out;
    testing_support::OpenedQuery rows(db.dsnPath(), "SELECT * FROM M");
    const rows::RowSet all = testing_support::allRows(rows.query);
    std::vector<bool> kept(all.rowCount(), false);
    std::string expected = "A;\r\n";
    for (std::size_t row = 1; row < all.rowCount(); row += 2) {  // the odd rows, and the last
        kept[row] = true;
        expected += std::string(all.text(row, 0)) + ";\r\n";
    }
    std::vector<std::size_t> told;
    workflow::exportRows(
        all, {0}, out / "m.txt", [&told](std::size_t written) { told.push_back(written); }, kept);
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 4096}));
    EXPECT_EQ(bytesOf(out / "m.txt"), expected);
}

namespace {

// Rows as a viewer holds them, each column of its kind, made of the texts a
// driver gives (row by row) as the program reads them.
rows::RowSet driverRows(const std::vector<std::pair<std::string, text::ValueKind>>& columns,
                        const std::vector<std::string>& cells) {
    std::vector<std::string> names;
    std::vector<rows::Column> kept;
    for (const auto& [name, kind] : columns) {
        names.push_back(name);
        kept.emplace_back(kind);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        rows::appendDriverText(kept[i % kept.size()], cells[i]);
    }
    return rows::RowSet(std::move(names), std::move(kept), "");
}

std::vector<workflow::WorkbookColumn> everyColumn(const rows::RowSet& rows) {
    std::vector<workflow::WorkbookColumn> columns;
    for (std::size_t c = 0; c < rows.fieldCount(); ++c) {
        columns.push_back({c, 100});
    }
    return columns;
}

}  // namespace

// Dates and date-times repeated over many rows (more days than the export
// keeps texts of, so that days share its slots) are written each as its
// own text, day by day and second by second.
TEST(RowExport, RepeatedDatesAreWrittenEachAsItself) {
    text::applyStartupFormats();
    std::vector<std::string> cells;
    std::string expected = "D;S;\r\n";
    for (int i = 0; i < 12'000; ++i) {
        const int day = i * 7 % 6'000;
        char date[32];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + day / 300, day % 12 + 1,
                      day % 28 + 1);
        cells.emplace_back(date);
        cells.push_back(std::string(date) + (i % 3 ? " 06:54:38" : " 00:00:00"));
        expected
            .append(std::string(date + 8, 2) + "." + std::string(date + 5, 2) + "." +
                    std::string(date, 4) + ";")
            .append(std::string(date + 8, 2) + "." + std::string(date + 5, 2) + "." +
                    std::string(date, 4) + (i % 3 ? " 06:54:38" : "") + ";\r\n");
    }
    const rows::RowSet rows =
        driverRows({{"D", text::ValueKind::Date}, {"S", text::ValueKind::Timestamp}}, cells);
    testing_support::TempDir out;
    workflow::exportRows(rows, {0, 1}, out / "d.txt");
    EXPECT_TRUE(bytesOf(out / "d.txt") == expected);
}

// A workbook's cells are typed as their columns: numbers as numbers (a
// decimal column with its decimals), dates, date-times and times as Excel's
// dates in the German formats, texts as texts (leading zeros, digits past
// what a double holds, NAN, a date before Excel's first, a text in a date
// column), NULL as an empty cell; the header bold, frozen, filtered; rows
// and columns in the order given.
TEST(WorkbookExport, CellsAreTypedAsTheirColumnsInTheOrderShown) {
    using K = text::ValueKind;
    text::applyStartupFormats();
    testing_support::TempDir out;
    const rows::RowSet rows = driverRows({{"ANLAGE", K::Text},
                                          {"N", K::Integer},
                                          {"P", K::Float},
                                          {"C", K::Decimal},
                                          {"D", K::Date},
                                          {"S", K::Timestamp},
                                          {"T", K::Time},
                                          {"X", K::Text}},
                                         {"0012345678",
                                          "12",
                                          "770.11",
                                          "770.11",
                                          "2018-11-20",
                                          "2023-01-24 06:54:38",
                                          "07:05:09",
                                          "Grüße 20.11.2018",  //
                                          "",
                                          "9223372036854775807",
                                          "NaN",
                                          "12",
                                          "",
                                          "2018-11-20 00:00:00",
                                          "",
                                          "",  //
                                          "Ü",
                                          "-42",
                                          "1E20",
                                          "-0.5",
                                          "1899-12-31",
                                          "2018/11/19",
                                          "23:59:59",
                                          "x"});
    std::vector<workflow::WorkbookColumn> columns = everyColumn(rows);
    std::rotate(columns.begin(), columns.end() - 1, columns.end());  // X dragged to the front
    const workflow::WorkbookWritten written =
        workflow::exportWorkbook(rows, {2, 0, 1}, columns, out / "w.xlsx");
    EXPECT_EQ(written.rows, 3u);
    EXPECT_EQ(written.sheets, 1u);
    EXPECT_EQ(written.textsCut, 0u);
#ifdef _WIN32
    GTEST_SKIP() << "written; read back on Linux only (no openpyxl under Wine)";
#else
    EXPECT_EQ(testing_support::readWorkbook(out / "w.xlsx"),
              "sheet w frozen=A2 filter=A1:H4\n"
              "widths 14 14 14 14 14 14 14 14\n"
              "s:X[bold] | s:ANLAGE[bold] | s:N[bold] | s:P[bold] | s:C[bold] | s:D[bold] | "
              "s:S[bold] | s:T[bold]\n"
              "s:x | s:Ü | n:-42[0] | n:1e+20[General] | n:-0.5[0.00] | s:31.12.1899 | "
              "s:2018/11/19 | t:23:59:59[hh:mm:ss]\n"
              "s:Grüße 20.11.2018 | s:0012345678 | n:12[0] | n:770.11[General] | n:770.11[0.00] | "
              "d:2018-11-20T00:00:00[dd.mm.yyyy] | d:2023-01-24T06:54:38[dd.mm.yyyy hh:mm:ss] | "
              "t:07:05:09[hh:mm:ss]\n"
              "empty | empty | s:9223372036854775807 | s:NAN | n:12[0.00] | empty | "
              "d:2018-11-20T00:00:00[dd.mm.yyyy] | empty\n");
#endif
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1)
        << "the partial file took the workbook's place";
}

// Each kind of value read through the SQLite driver keeps its value at
// every output: shown, sorted, filtered by selection, in the workbook and
// in a copy (tests/support/typed_kinds.h). QUORVAST_KEEP_WORKBOOKS names a
// folder to keep the workbooks in, for windows_workbook_numbers_test.sh.
TEST(TypedKinds, EveryOutputKeepsTheValueOnSqlite) {
    text::applyStartupFormats();
    const FixtureDatabase db(testing_support::kindTables(testing_support::KindDriver::Sqlite));
    testing_support::TempDir out;
    const char* keep = std::getenv("QUORVAST_KEEP_WORKBOOKS");
    EXPECT_EQ(testing_support::kindDifferences(db.dsnPath(), testing_support::KindDriver::Sqlite,
                                               keep ? std::filesystem::path(keep) : out.path()),
              "");
}

// Values at the edges of their kinds, each in a column of its own: the
// longest integer Excel holds exactly (15 digits) is a number, one digit
// more a text; the infinities and a decimal of more digits than a double
// holds stay texts; Excel's first day (01.01.1900) and the days around its
// leap-year error are dates, a day its month lacks a text; a cell of blanks is a text.
// The same under the operators' number locale, where the C library would
// print a decimal comma into the workbook's XML.
TEST(WorkbookExport, ValuesAtTheEdgesOfTheirKinds) {
    using K = text::ValueKind;
    text::applyStartupFormats();
    const struct {
        K kind;
        std::string driver;
        std::string read;
    } cases[] = {
        {K::Integer, "999999999999999", "n:999999999999999[0]"},
        {K::Integer, "-999999999999999", "n:-999999999999999[0]"},
        {K::Integer, "1000000000000000", "s:1000000000000000"},
        {K::Integer, "9007199254740993", "s:9007199254740993"},
        {K::Float, "inf", "s:INF"},
        {K::Float, "-inf", "s:-INF"},
        {K::Float, "0.1", "n:0.1[General]"},
        {K::Decimal, "12345678901234.5", "n:12345678901234.5[0.0]"},
    // A decimal in its shortest form, as Excel holds it: the project's
    // libxlsxwriter prints so; Debian's own prints "%.16g".
#ifdef QUORVAST_XLSXWRITER_SHORTEST
        {K::Decimal, "622.5600", "n:622.56[0.00]"},
#else
        {K::Decimal, "622.5600", "n:622.5599999999999[0.00]"},
#endif
        {K::Decimal, "1234567890123.4567", "s:1234567890123,4567"},
        {K::Date, "1900-01-01", "d:1900-01-01T00:00:00[dd.mm.yyyy]"},
        {K::Date, "1900-02-28", "d:1900-02-28T00:00:00[dd.mm.yyyy]"},
        {K::Date, "1900-03-01", "d:1900-03-01T00:00:00[dd.mm.yyyy]"},
        {K::Date, "1899-12-31", "s:31.12.1899"},
        // A day its month does not have is no date, not another day.
        {K::Date, "2018-02-31", "s:31.02.2018"},
        {K::Date, "2020-02-29", "d:2020-02-29T00:00:00[dd.mm.yyyy]"},
        {K::Text, "   ", "s:   "},
        // A date-time on Access's day zero is a time alone.
        {K::Timestamp, "1899-12-30 06:54:38", "t:06:54:38[hh:mm:ss]"},
        // Yes/No as Excel's booleans; anything else in such a column a text.
        {K::Bit, "1", "b:True"},
        {K::Bit, "0", "b:False"},
        {K::Bit, "-1", "s:-1"},
        {K::Integer, "   ", "s:   "},
    };
    std::vector<std::pair<std::string, K>> columns;
    std::vector<std::string> cells;
    std::string header, expected;
    for (const auto& c : cases) {
        // Appended, not added up: GCC 12 for Windows warns falsely
        // (-Wrestrict) of a literal added to a string.
        std::string name(1, 'C');
        name.append(std::to_string(columns.size()));
        columns.emplace_back(name, c.kind);
        cells.push_back(c.driver);
        header.append(header.empty() ? "" : " | ").append("s:").append(name).append("[bold]");
        expected.append(expected.empty() ? "" : " | ").append(c.read);
    }
    const rows::RowSet rows = driverRows(columns, cells);
    for ([[maybe_unused]] const char* numbers : {"C", "de_DE.UTF-8"}) {
        testing_support::TempDir out;
#ifndef _WIN32
        const std::string before = std::setlocale(LC_ALL, nullptr);
        ASSERT_TRUE(std::setlocale(LC_ALL, numbers)) << numbers << ": install locales-all";
#endif
        workflow::exportWorkbook(rows, {0}, everyColumn(rows), out / "e.xlsx");
#ifdef _WIN32
        GTEST_SKIP() << "written; read back on Linux only (no openpyxl under Wine)";
#else
        std::setlocale(LC_ALL, before.c_str());
        const std::string read = testing_support::readWorkbook(out / "e.xlsx");
        EXPECT_EQ(read.substr(read.find('\n', read.find("widths")) + 1),
                  header + "\n" + expected + "\n")
            << numbers;
#endif
    }
}

// Rows past a sheet's limit go on to further sheets, each with the header,
// at the first row and the last of each; a view of no rows is its header.
TEST(WorkbookExport, RowsPastASheetGoOnToTheNext) {
    FixtureDatabase db(testing_support::numbersTable(5));
    testing_support::TempDir out;
    testing_support::OpenedQuery query(db.dsnPath(), "SELECT * FROM M");
    const rows::RowSet rows = testing_support::allRows(query.query);
    const workflow::WorkbookWritten written =
        workflow::exportWorkbook(rows, {4, 3, 2, 1, 0}, everyColumn(rows), out / "m.xlsx", {}, 2);
    EXPECT_EQ(written.sheets, 3u);
    EXPECT_EQ(written.rows, 5u);
    EXPECT_EQ(workflow::exportWorkbook(rows, {}, everyColumn(rows), out / "none.xlsx").sheets, 1u);
#ifdef _WIN32
    GTEST_SKIP() << "written; read back on Linux only (no openpyxl under Wine)";
#else
    const std::string read = testing_support::readWorkbook(out / "m.xlsx");
    EXPECT_EQ(read,
              "sheet m frozen=A2 filter=A1:A3\nwidths 14\ns:A[bold]\ns:4\ns:3\n"
              "sheet m (2) frozen=A2 filter=A1:A3\nwidths 14\ns:A[bold]\ns:2\ns:1\n"
              "sheet m (3) frozen=A2 filter=A1:A2\nwidths 14\ns:A[bold]\ns:0\n");
    EXPECT_EQ(testing_support::readWorkbook(out / "none.xlsx"),
              "sheet none frozen=A2 filter=A1\nwidths 14\ns:A[bold]\n");
#endif
}

// Excel's real limit: 1,048,576 rows a sheet, the header among them. A
// view of exactly 1,048,575 rows fills one sheet to its last row; one more
// row opens a second sheet of the header and that row. Read back by
// Python's zipfile (openpyxl would take minutes): each sheet's dimension.
TEST(WorkbookExport, ASheetHoldsExactlyExcelsRows) {
    const rows::RowSet rows = driverRows({{"N", text::ValueKind::Integer}}, {"7"});
    for (const std::size_t shown : {workflow::kRowsPerSheet, workflow::kRowsPerSheet + 1}) {
        testing_support::TempDir out;
        const workflow::WorkbookWritten written = workflow::exportWorkbook(
            rows, std::vector<std::uint32_t>(shown, 0), everyColumn(rows), out / "r.xlsx");
        EXPECT_EQ(written.rows, shown);
        EXPECT_EQ(written.sheets, shown == workflow::kRowsPerSheet ? 1u : 2u);
#ifndef _WIN32
        const std::string command =
            "/usr/bin/python3 -c \"import re, sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
            "print(' '.join(re.search(r'<dimension ref=.([A-Z0-9:]+)', "
            "z.read(n).decode()).group(1) for n in sorted(z.namelist()) "
            "if n.startswith('xl/worksheets/sheet')))\" '" +
            (out / "r.xlsx").string() + "'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        char buffer[256] = {};
        const std::string read(buffer, std::fread(buffer, 1, sizeof buffer - 1, pipe));
        EXPECT_EQ(pclose(pipe), 0);
        EXPECT_EQ(read, shown == workflow::kRowsPerSheet ? "A1:A1048576\n" : "A1:A1048576 A1:A2\n");
#endif
    }
}

// The workbook's partial file as the text files' are: a stale one that a
// killed export left is removed by the next export of the same workbook, a
// fresh one (an export running now) and other names stay; an export ended
// by a signal while it writes removes its own and leaves the old workbook.
TEST(WorkbookExport, PartialFilesAreRemovedAsTheTextFilesAre) {
    const rows::RowSet rows = driverRows({{"N", text::ValueKind::Integer}}, {"7"});
    testing_support::TempDir out;
    const auto stale = std::filesystem::file_time_type::clock::now() - files::kStalePartialAge -
                       std::chrono::minutes(1);
    const std::pair<const char*, bool> planted[] = {
        {"w.xlsx.0123456789abcdef.partial", false},  // stale: removed
        {"w.xlsx.fedcba9876543210.partial", true},   // fresh: an export may write it
        {"v.xlsx.0123456789abcdef.partial", true},   // another workbook's
    };
    for (const auto& [name, kept] : planted) {
        std::ofstream(out / name) << "left behind";
        if (name != planted[1].first) {
            std::filesystem::last_write_time(out / name, stale);
        }
    }
    workflow::exportWorkbook(rows, {0}, everyColumn(rows), out / "w.xlsx");
    for (const auto& [name, kept] : planted) {
        EXPECT_EQ(std::filesystem::exists(out / name), kept) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(out / "w.xlsx"));
#ifndef _WIN32
    // Forked, not run anew: the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const auto& [name, kept] : planted) {
        std::filesystem::remove(out / name);
    }
    const std::string before = bytesOf(out / "w.xlsx");
    EXPECT_EXIT(
        {
            workflow::exportWorkbook(rows, std::vector<std::uint32_t>(10'000, 0), everyColumn(rows),
                                     out / "w.xlsx", [](std::size_t) { std::raise(SIGTERM); });
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1)
        << "the ended export left its partial file";
    EXPECT_EQ(bytesOf(out / "w.xlsx"), before);
#endif
}

// A text longer than an Excel cell holds is cut at its last whole character
// that fits, and counted.
TEST(WorkbookExport, ATextLongerThanACellIsCutAndCounted) {
    std::string umlauts;
    for (int i = 0; i < 40'000; ++i) {
        umlauts += "ü";
    }
    const rows::RowSet rows = driverRows({{"X", text::ValueKind::Text}}, {umlauts, "short"});
    testing_support::TempDir out;
    EXPECT_EQ(workflow::exportWorkbook(rows, {0, 1}, everyColumn(rows), out / "t.xlsx").textsCut,
              1u);
#ifdef _WIN32
    GTEST_SKIP() << "written; read back on Linux only (no openpyxl under Wine)";
#else
    std::string kept;
    for (int i = 0; i < 32'767; ++i) {
        kept += "ü";
    }
    EXPECT_TRUE(testing_support::readWorkbook(out / "t.xlsx") ==
                "sheet t frozen=A2 filter=A1:A3\nwidths 14\ns:X[bold]\ns:" + kept + "\ns:short\n");
#endif
}

// Characters XML 1.0 does not allow (U+FFFE, U+FFFF) become U+FFFD and are
// counted, so that a reader takes the workbook and every row after them;
// control characters, which the library escapes as Excel does (openpyxl
// shows the escape, Excel the character), and the other characters near
// them stay as they are.
TEST(WorkbookExport, CharactersAWorkbookCannotHoldAreReplacedAndCounted) {
    const std::string fffe = "\xEF\xBF\xBE", ffff = "\xEF\xBF\xBF", fffd = "\xEF\xBF\xBD";
    const rows::RowSet rows =
        driverRows({{"X" + ffff, text::ValueKind::Text}},
                   {"a" + fffe + "b" + ffff, "tab\tbell\x07", "\xEF\xBF\xBC\xEF\xBF\xBD", "after"});
    testing_support::TempDir out;
    const workflow::WorkbookWritten written =
        workflow::exportWorkbook(rows, {0, 1, 2, 3}, everyColumn(rows), out / "x.xlsx");
    EXPECT_EQ(written.textsMended, 1u);
#ifdef _WIN32
    GTEST_SKIP() << "written; read back on Linux only (no openpyxl under Wine)";
#else
    EXPECT_EQ(testing_support::readWorkbook(out / "x.xlsx"),
              "sheet x frozen=A2 filter=A1:A5\nwidths 14\ns:X" + fffd + "[bold]\ns:a" + fffd + "b" +
                  fffd + "\ns:tab\tbell_x0007_\ns:\xEF\xBF\xBC\xEF\xBF\xBD\ns:after\n");
#endif
}

// An export abandoned at a count (the viewer went: its count throws) leaves
// the old file as it was and no partial or temporary file, the text file's
// and the workbook's alike, at their first count and at a later one; and
// holds no file open afterwards (a sheet's temporary file would keep its
// disk space until the program ends).
TEST(RowExport, AnAbandonedExportLeavesTheOldFile) {
    const rows::RowSet rows = driverRows({{"N", text::ValueKind::Integer}}, {"7"});
    const std::vector<std::uint32_t> many(10'000, 0);
    std::vector<std::size_t> allColumns{0};
    std::vector<bool> kept;  // every row of the text file's: its one row, many times over
#ifndef _WIN32
    const auto openFiles = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
#endif
    for (const std::size_t abandonedAt : {std::size_t{0}, std::size_t{4096}}) {
        testing_support::TempDir out;
        std::ofstream(out / "t.txt") << "the old export";
        std::ofstream(out / "t.xlsx") << "the old workbook";
        auto abandon = [abandonedAt](std::size_t count) {
            if (count >= abandonedAt) {
                throw std::runtime_error("abandoned: the window went");
            }
        };
        const rows::RowSet tall =
            driverRows({{"N", text::ValueKind::Integer}}, std::vector<std::string>(10'000, "7"));
        EXPECT_THROW(workflow::exportRows(tall, allColumns, out / "t.txt", abandon, kept),
                     std::runtime_error);
        EXPECT_THROW(
            workflow::exportWorkbook(rows, many, everyColumn(rows), out / "t.xlsx", abandon),
            std::runtime_error);
        EXPECT_EQ(bytesOf(out / "t.txt"), "the old export") << abandonedAt;
        EXPECT_EQ(bytesOf(out / "t.xlsx"), "the old workbook") << abandonedAt;
        std::string left;
        for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
            left += " " + entry.path().filename().string();
        }
        EXPECT_EQ(left.find("partial"), std::string::npos)
            << "a partial file was left, abandoned at " << abandonedAt << ":" << left;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 2)
            << "files left, abandoned at " << abandonedAt << ":" << left;
#ifndef _WIN32
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}),
                  openFiles)
            << "files held open, abandoned at " << abandonedAt;
#endif
    }
}

// A workbook that cannot be written (the disk full; its name taken by a
// folder, as an open workbook locks its file on Windows) is told with the
// system's words, and the file that was there stays as it was: no partial
// file is left.
TEST(WorkbookExport, AFailureLeavesTheOldFileAndNothingHalfWritten) {
    FixtureDatabase db(testing_support::numbersTable(3));
    testing_support::TempDir out;
    testing_support::OpenedQuery query(db.dsnPath(), "SELECT * FROM M");
    const rows::RowSet rows = testing_support::allRows(query.query);
    std::filesystem::create_directory(out / "taken.xlsx");
    try {
        workflow::exportWorkbook(rows, {0, 1, 2}, everyColumn(rows), out / "taken.xlsx");
        ADD_FAILURE() << "a workbook took the place of a folder";
    } catch (const std::runtime_error& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(out / "taken.xlsx"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1);
#ifndef _WIN32
    writeText(out / "full.xlsx", "the last good one");
    testing_support::io_faults::diskStaysFull = true;
    try {
        workflow::exportWorkbook(rows, {0, 1, 2}, everyColumn(rows), out / "full.xlsx");
        ADD_FAILURE() << "a workbook was written to a full disk";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
            << e.what();
    }
    testing_support::io_faults::diskStaysFull = false;
    EXPECT_TRUE(bytesOf(out / "full.xlsx") == "the last good one")
        << "the old workbook was replaced";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 2);
#endif
}

// Work through a bound query connects again by itself after CloseDatabase,
// and is committed by the next CloseDatabase.
TEST(Database, CloseDatabaseThenImplicitReconnect) {
    FixtureDatabase fixture(keyTable("EVERVAL", {"1"}) + keyTable("ETTIFNVAL", {"1"}) +
                            "CREATE TABLE W (A INT);");
    workflow::Database db;
    ASSERT_FALSE(db.DBexists(fixture.dsnPath()));
    db.CloseDatabase();
    EXPECT_FALSE(db.ODBCConnection1.connected());
    EXPECT_FALSE(db.SQLTransaction1.active());
    // No result set to show, but the insert ran.
    EXPECT_THROW(db.BindQuery(db.SQLQuery3, db.SQLTransaction3, "INSERT INTO W VALUES (7)"),
                 odbc::Error);
    EXPECT_TRUE(db.ODBCConnection1.connected());
    EXPECT_EQ(db.ODBCConnection1.fileDsn(), fixture.dsnPath());
    db.CloseDatabase();
    db.BindQuery(db.SQLQuery3, db.SQLTransaction3, "SELECT * FROM W");
    EXPECT_EQ(testing_support::firstValue(db.SQLQuery3), "7");
    db.CloseDatabase();
}

// What the worker tells crosses to the front end's thread in the order it
// was told; a question waits for its answer; a long step's counts are
// coalesced, the last one told before the next call; abandoning reaches the
// worker at its next step and lasts until reset; what the front end throws
// reaches the worker.
TEST(CrossingPresenter, CallsCrossInOrderAndStepsAreCoalesced) {
    struct Front : Recorder {
        std::thread::id thread = std::this_thread::get_id();
        bool allOnFront = true;
        int told = 0;
        bool abandonableStep(std::string_view what, std::size_t count) override {
            allOnFront = allOnFront && std::this_thread::get_id() == thread;
            ++told;
            return Recorder::abandonableStep(what, count);
        }
        void message(const std::string& text) override {
            allOnFront = allOnFront && std::this_thread::get_id() == thread;
            if (text == "throw") {
                throw std::runtime_error("the box failed");
            }
            Recorder::message(text);
        }
    } said;
    said.answer = false;
    // The front end says no only to a count the worker makes after its first
    // "Read": however the two threads take turns, that first call goes on.
    said.goOn = [](std::string_view, std::size_t count) { return count <= 150'001; };
    FrontThread front(said);
    workflow::Presenter& p = front.crossing;
    std::thread::id worker;
    bool answered = true;
    std::size_t goneOnUpTo = 0;
    front.run([&] {
        worker = std::this_thread::get_id();
        answered = p.confirm("Show:", "Sure?");
        for (std::size_t i = 1; i <= 100'000; ++i) {
            p.abandonableStep("Stored", i);
        }
        p.abandonableStep("Selecting", 0);
        p.message("stored");
        // Abandoned once the front end has been told a count past 150,001.
        for (std::size_t i = 150'001; p.abandonableStep("Read", i); ++i) {
            goneOnUpTo = i;
        }
    });
    EXPECT_NE(worker, said.thread);
    EXPECT_TRUE(said.allOnFront);
    EXPECT_FALSE(answered);
    EXPECT_EQ(said.said, (std::vector<std::string>{"Sure?", "stored"}));
    // The last count of a step is told before the next step.
    ASSERT_GE(said.steps.size(), 3u);
    EXPECT_EQ(said.steps[0], "Stored 100000");
    EXPECT_EQ(said.steps[1], "Selecting 0");
    EXPECT_EQ(said.steps.back().substr(0, 5), "Read ");
    EXPECT_LT(said.told, 10'000);  // far fewer than the counts
    EXPECT_GE(goneOnUpTo, 150'001u);

    // Still abandoned, until the front end begins a new step.
    bool abandoned = false;
    front.run([&] { abandoned = !p.abandonableStep("Read", 1); });
    EXPECT_TRUE(abandoned);
    front.crossing.resetAbandoned();
    front.run([&] { abandoned = !p.abandonableStep("Read", 1); });
    EXPECT_FALSE(abandoned);

    std::string failure;
    front.run([&] {
        try {
            p.message("throw");
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
    });
    EXPECT_EQ(failure, "the box failed");
}

// The front end goes while the worker waits for its answer: the question is
// No, and nothing crosses any more.
TEST(CrossingPresenter, AClosedFrontEndAnswersNo) {
    Recorder said;
    testing_support::AnsweredOnReturn answering(said);
    std::vector<std::function<void()>> posted;
    std::mutex mutex;
    workflow::CrossingPresenter crossing(answering, [&](std::function<void()> job) {
        const std::lock_guard lock(mutex);
        posted.push_back(std::move(job));
    });
    std::optional<bool> answer;
    std::thread worker([&] {
        const bool yes = crossing.confirm("Quit:", "Sure?");
        crossing.message("after");
        const bool goOn = crossing.abandonableStep("Stored", 1);
        const std::lock_guard lock(mutex);
        answer = yes || goOn;
    });
    testing_support::pollUntil(
        [&] {
            const std::lock_guard lock(mutex);
            return !posted.empty();
        },
        "the worker's question to cross");
    crossing.close();
    worker.join();
    EXPECT_EQ(answer, false);
    EXPECT_EQ(posted.size(), 1u);  // the question; nothing after the close
    posted.front()();              // carried out late, it asks nothing
    EXPECT_TRUE(said.said.empty());
}

// The worker runs its jobs one after the other on one thread of its own; a
// job that throws ends only itself, and a worker that ends first runs what
// was posted before (here: jobs still queued behind one that waits).
// A front end's queue on the test's thread, carried out as an event loop
// would; what is left in it when the test ends is dropped unrun.
class FrontQueue {
  public:
    workflow::CrossingPresenter::Post post() {
        return [this](std::function<void()> job) {
            {
                const std::lock_guard lock(mutex_);
                jobs_.push_back(std::move(job));
            }
            posted_.notify_one();
        };
    }
    // Carries out what crosses until `done` holds.
    void carryOutUntil(const std::function<bool()>& done) {
        std::unique_lock lock(mutex_);
        while (!done()) {
            testing_support::waitUntil(
                posted_, lock, [this] { return !jobs_.empty(); },
                "the worker to hand over what the test waits for");
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
};

// A front end with a loop of its own opens the question and answers it
// later, from its loop: the run waits on its thread until then. An answer
// that comes after the front end closed (a box answered as the window goes)
// reaches nothing.
TEST(CrossingPresenter, TheRunWaitsForAnAnswerGivenLater) {
    struct Later : testing_support::AnsweredOnReturn {
        using AnsweredOnReturn::AnsweredOnReturn;
        std::vector<std::function<void(bool)>> open;  // questions not answered yet
        void openQuestion(std::string_view, std::string_view,
                          std::function<void(bool)> answered) override {
            open.push_back(std::move(answered));
        }
    };
    Recorder said;
    Later front(said);
    FrontQueue queue;
    std::optional<workflow::CrossingPresenter> crossing(std::in_place, front, queue.post());
    std::atomic<int> answers = 0;
    std::atomic<bool> lastYes = false;
    std::thread worker([&] {
        lastYes = crossing->confirm("Show:", "First?");
        ++answers;
        lastYes = crossing->confirm("Show:", "Second?");
        ++answers;
    });
    queue.carryOutUntil([&] { return front.open.size() == 1; });
    EXPECT_EQ(answers, 0) << "the run went on before the answer";
    front.open[0](true);
    queue.carryOutUntil([&] { return front.open.size() == 2; });
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(lastYes);
    crossing->close();  // the front end goes with the second question open
    worker.join();
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(lastYes);
    crossing.reset();
    front.open[1](true);  // too late: nobody waits for it
    front.open[0](true);  // and a second answer to the first
}

// The run's host: steps run in order on its own thread, each step's end (or
// the text of what it threw) on the front end's thread after what the step
// told; the run is asked between steps there.
TEST(RunHost, StepsRunOnItsThreadAndEndOnTheFrontEnds) {
    FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1"}));
    testing_support::TempDir out;
    Recorder said;
    testing_support::AnsweredOnReturn answering(said);
    FrontQueue front;
    const std::thread::id frontThread = std::this_thread::get_id();
    std::vector<std::string> ended;
    workflow::RunHost host({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, answering,
                           front.post());
    const auto failed = [&](const std::string& failure) {
        EXPECT_EQ(std::this_thread::get_id(), frontThread);
        ended.push_back("failed: " + failure);
    };
    host.post(
        [&](workflow::Run& run) {
            EXPECT_NE(std::this_thread::get_id(), frontThread);
            const bool reached = run.startUp();
            return [&, reached] {
                EXPECT_EQ(std::this_thread::get_id(), frontThread);
                ended.push_back("started " + std::to_string(reached) + " after " +
                                std::to_string(said.said.size()) + " said");
            };
        },
        failed);
    host.post(
        [](workflow::Run& run) -> workflow::RunHost::Then {
            run.check();
            throw std::runtime_error("thrown after the check");
        },
        failed);
    EXPECT_TRUE(host.stepRunning());
    front.carryOutUntil([&] { return !host.stepRunning(); });
    EXPECT_EQ(ended, (std::vector<std::string>{"started 1 after 1 said",
                                               "failed: thrown after the check"}));
    EXPECT_EQ(said.said.back(), workflow::messages::kAnalyzed);
    EXPECT_EQ(host.ask([](const workflow::Run& r) { return r.everCount(); }), 2u);
    EXPECT_EQ(host.ask([](const workflow::Run& r) { return r.grid().diffCount(); }), 1);
}

// Whatever a step throws ends it, in the operator's words: running out of
// memory as such (the program's or the driver's), never the type's name; a misuse of the ODBC layer
// as the program's own fault, not as the database's words; even what is no exception at all.
TEST(RunHost, EveryThrownStepEndsInTheOperatorsWords) {
    FixtureDatabase db(keyTable("EVERVAL", {"1"}) + keyTable("ETTIFNVAL", {"1"}));
    testing_support::TempDir out;
    Recorder said;
    testing_support::AnsweredOnReturn answering(said);
    FrontQueue front;
    workflow::RunHost host({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, answering,
                           front.post());
    const std::string misuse = workflow::messages::programFault("query without a database");
    const struct {
        const char* name;
        std::function<void()> thrower;
        std::string words;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); },
         std::string(workflow::messages::kNotEnoughMemory)},
        {"a misuse", [] { throw odbc::Misuse("query without a database"); }, misuse},
        {"the database", [] { throw odbc::Error("HY000", 5, "database is locked"); },
         "database is locked"},
        // The driver's own want of memory: the program's words, the driver's below.
        {"the driver's memory", [] { throw odbc::Error("HY001", 0, "memory allocation error"); },
         workflow::messages::withCause(workflow::messages::kNotEnoughMemory,
                                       "memory allocation error")},
        {"the driver's handles", [] { throw odbc::Error("HY014", 0, "no more handles"); },
         workflow::messages::withCause(workflow::messages::kNotEnoughMemory, "no more handles")},
        {"SQLite's memory",
         [] { throw odbc::Error("HY000", 7, "execute: [SQLite]unknown error (7)"); },
         workflow::messages::withCause(workflow::messages::kNotEnoughMemory,
                                       "execute: [SQLite]unknown error (7)")},
        {"another driver's code 7", [] { throw odbc::Error("HY000", 7, "[Other]busy"); },
         "[Other]busy"},
        {"no exception", [] { throw 42; }, workflow::messages::programFault("an unknown failure")},
        {"no thread to be had",
         [] {
             throw std::system_error(
                 std::make_error_code(std::errc::resource_unavailable_try_again));
         },
         std::string(workflow::messages::kNotEnoughMemory)},
    };
    std::vector<std::string> ended;
    for (const auto& c : cases) {
        host.post(
            [&c](workflow::Run&) -> workflow::RunHost::Then {
                c.thrower();
                return {};
            },
            [&ended](const std::string& failure) { ended.push_back(failure); });
    }
    front.carryOutUntil([&] { return !host.stepRunning(); });
    ASSERT_EQ(ended.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ended[i], cases[i].words) << cases[i].name;
    }
    // A real misuse through the program's own query: no SQLSTATE, its words.
    odbc::Query unbound;
    const auto failure = workflow::failureOf([&] { unbound.open(); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->sqlState.empty());
    EXPECT_EQ(failure->words, misuse);
}

// A host that goes while its step waits for the front end (a question no
// one answers) answers it No and lets the step end before the run goes.
TEST(RunHost, GoingAnswersWhatWaitsNoAndEndsTheStep) {
    FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1"}) +
                       "CREATE TABLE EVERALL (ANLAGE1 TEXT);");
    testing_support::TempDir out;
    Recorder said;
    FrontQueue front;
    std::atomic<bool> asked = false;
    std::atomic<bool> stepEnded = false;
    {
        testing_support::AnsweredOnReturn answering(said);
        workflow::RunHost host({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, answering,
                               [&, post = front.post()](std::function<void()> job) {
                                   asked = true;
                                   post(std::move(job));
                               });
        host.post(
            [&](workflow::Run& run) {
                run.showTargetData();  // its question waits for the front end
                stepEnded = true;
                return workflow::RunHost::Then();
            },
            [](const std::string&) {});
        while (!asked) {
            std::this_thread::yield();
        }
    }
    EXPECT_TRUE(stepEnded);
    EXPECT_FALSE(said.shown);
    // Answered No: "Target" made no scratch table.
    EXPECT_THROW(db.execute("SELECT ANLAGE1 FROM DIFF_ANLAGEN"), std::exception);
}

// The queue the core's threads share: items in order through a bound that
// holds the giver back, handed on until closed and drained; a giver held
// back is released when the taker stops, its item refused, and so is every
// later one.
TEST(HandOff, InOrderThroughItsBoundUntilClosedOrStopped) {
    threads::HandOff<int> queue(2);
    std::thread giver([&queue] {
        for (int i = 0; i < 1000; ++i) {
            ASSERT_TRUE(queue.put(i));
        }
        queue.close();
    });
    std::vector<int> taken;
    while (const std::optional<int> item = queue.take()) {
        taken.push_back(*item);
    }
    giver.join();
    ASSERT_EQ(taken.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(taken[static_cast<std::size_t>(i)], i);
    }

    threads::HandOff<int> full(1);
    ASSERT_TRUE(full.put(1));
    std::promise<bool> second;
    std::thread heldBack([&] { second.set_value(full.put(2)); });
    full.stop();
    EXPECT_FALSE(testing_support::getWithin(second.get_future(), "the held-back put to return"));
    heldBack.join();
    EXPECT_FALSE(full.take());
    EXPECT_FALSE(full.tryTake());
    EXPECT_FALSE(full.put(3));

    // Closed, it hands on what waits and refuses more, also a giver that
    // waited at the bound: no item is taken in and then never handed on.
    threads::HandOff<int> closing(1);
    ASSERT_TRUE(closing.put(1));
    std::promise<bool> waited;
    std::thread atTheBound([&] { waited.set_value(closing.put(2)); });
    closing.close();
    EXPECT_FALSE(testing_support::getWithin(waited.get_future(), "the put at the bound to return"));
    atTheBound.join();
    EXPECT_FALSE(closing.put(3));
    EXPECT_EQ(closing.take(), std::optional<int>(1));
    EXPECT_FALSE(closing.take());
}

// The one way the core starts a thread: items served in order on a thread
// of its own; a failure of the serving refuses the giver's next item and
// comes back from finish(), once.
TEST(Served, InOrderOnItsThreadAndItsFailureComesBack) {
    std::vector<int> served;  // the serving thread's alone until finish()
    std::thread::id servedOn;
    {
        threads::Served<int> serving([&](int& item) {
            servedOn = std::this_thread::get_id();
            served.push_back(item);
        });
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(serving.put(i));
        }
        serving.finish();
        EXPECT_NO_THROW(serving.finish());
    }
    // Each item once, in the order put: none twice, none left out.
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(served, expected);
    EXPECT_NE(servedOn, std::this_thread::get_id());

    // An item put once the serving has finished is refused, not taken in
    // and never served.
    {
        threads::Served<int> finished([](int&) {});
        finished.finish();
        EXPECT_FALSE(finished.put(1));
    }

    // The serving fails while it finishes, on one of the last items: the
    // items before it were served, none after it, and finish() throws it.
    {
        std::vector<int> beforeFailure;
        std::promise<void> finishing;
        std::shared_future<void> finishingStarted = finishing.get_future().share();
        threads::Served<int> lastFails([&](int& item) {
            if (item == 0) {
                finishingStarted.wait();  // the rest waits until finish() is under way
            }
            if (item == 8) {
                throw std::runtime_error("served 8");
            }
            beforeFailure.push_back(item);
        });
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(lastFails.put(i));
        }
        finishing.set_value();
        EXPECT_THROW(lastFails.finish(), std::runtime_error);
        EXPECT_EQ(beforeFailure, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_FALSE(lastFails.put(10));
    }

    threads::Served<int> failing([](int& item) {
        if (item == 2) {
            throw std::runtime_error("served 2");
        }
    });
    bool refused = false;
    for (int i = 0; i < 1'000'000 && !refused; ++i) {
        refused = !failing.put(i);  // refused once 2 has failed
    }
    EXPECT_TRUE(refused);
    EXPECT_THROW(failing.finish(), std::runtime_error);
    EXPECT_NO_THROW(failing.finish());
}

TEST(Worker, RunsEveryJobPostedBeforeItEndsInOrder) {
    std::vector<int> ran;  // written by the worker's thread only, read after it ended
    std::set<std::thread::id> threads;
    std::promise<void> release;
    std::thread releaser;
    {
        workflow::Worker worker;
        worker.post([&ran, &threads, wait = release.get_future().share()] {
            wait.wait();
            threads.insert(std::this_thread::get_id());
            ran.push_back(0);
        });
        worker.post([] { throw std::runtime_error("this job only"); });
        for (int i = 1; i <= 3; ++i) {
            worker.post([&ran, &threads, i] {
                threads.insert(std::this_thread::get_id());
                ran.push_back(i);
            });
        }
        // Released while the worker ends, most likely with the jobs still
        // queued; they run either way.
        releaser = std::thread([&release] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release.set_value();
        });
    }
    releaser.join();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

// A job on its way to tell the latest count, overtaken by a call that told
// that count first, does not keep later counts from being told: each job
// is carried out here by hand, in the order posted.
TEST(CrossingPresenter, CountsAreToldAgainAfterAnOvertakenJob) {
    struct Front : Recorder {
        std::vector<std::string> told;  // every count, as it reached the front end
        bool abandonableStep(std::string_view what, std::size_t count) override {
            told.push_back(std::string(what) + " " + std::to_string(count));
            return true;
        }
        void runBusy(bool) override { told.emplace_back("waiting"); }
    } front;
    std::deque<std::function<void()>> posted;
    testing_support::AnsweredOnReturn answering(front);
    workflow::CrossingPresenter crossing(
        answering, [&posted](std::function<void()> job) { posted.push_back(std::move(job)); },
        std::chrono::milliseconds(0));
    auto carryOut = [&posted] {
        while (!posted.empty()) {
            auto job = std::move(posted.front());
            posted.pop_front();
            job();
        }
    };
    crossing.abandonableStep("Read", 1);  // a new step: told in its place
    crossing.abandonableStep("Read", 2);  // a job to tell it goes on its way ...
    crossing.runBusy(true);               // ... and is overtaken: this call tells 2 first
    crossing.abandonableStep("Read", 3);
    crossing.abandonableStep("Read", 4);
    carryOut();
    crossing.abandonableStep("Read", 5);
    carryOut();
    EXPECT_EQ(front.told,
              (std::vector<std::string>{"Read 1", "Read 2", "waiting", "Read 4", "Read 5"}));
}

// "Target" abandoned at any of its steps opens no viewer and leaves the
// scratch table as it was; where the driver may have committed part of it
// (Microsoft's Access driver), the table is emptied instead, and that is
// told; abandoned before the table was touched, it stays as it was there too.
TEST(Run, AnAbandonedTargetShowsNothingAndUndoesTheTable) {
    namespace m = workflow::messages;
    struct Case {
        std::string_view abandonedAt;
        bool inParts;
        std::string left;  // in DIFF_ANLAGEN afterwards
        bool toldEmptied;
    };
    for (const Case& c :
         {Case{m::kStepPreparing, false, "7", false}, Case{m::kStepStoring, false, "7", false},
          Case{m::kStepSelecting, false, "7", false}, Case{m::kStepReading, false, "7", false},
          Case{m::kStepPreparing, true, "7", false}, Case{m::kStepStoring, true, "", true},
          Case{m::kStepSelecting, true, "", true}, Case{m::kStepReading, true, "", true}}) {
        const std::string where = std::string(c.abandonedAt) + (c.inParts ? " (in parts)" : "");
        FixtureDatabase db(keyTable("EVERVAL", {"101", "102"}) + keyTable("ETTIFNVAL", {"1"}) +
                           "CREATE TABLE EVERALL (ANLAGE1 TEXT, NAME TEXT);"
                           "INSERT INTO EVERALL VALUES ('101', 'x');"
                           "CREATE TABLE DIFF_ANLAGEN (ID INTEGER, ANLAGE1 INT);"
                           "INSERT INTO DIFF_ANLAGEN VALUES (1, 7);");
        testing_support::TempDir out;
        Recorder said;
        said.goOn = [&c](std::string_view what, std::size_t) { return what != c.abandonedAt; };
        workflow::Run run({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, said);
        ASSERT_TRUE(run.startUp());
        ASSERT_EQ(run.check(), workflow::Run::CheckEnd::Completed);
        if (c.inParts) {
            run.db.ODBCConnection1.assumeCommitsInParts();
        }
        run.showTargetData();
        EXPECT_FALSE(said.shown) << where;
        EXPECT_FALSE(run.db.ODBCConnection1.connected()) << where;
        EXPECT_EQ(said.said.back(), c.toldEmptied ? m::kTargetEmptied : m::kTargetQuestion)
            << where;
        testing_support::OpenedQuery table(db.dsnPath(),
                                           "SELECT group_concat(ANLAGE1) FROM DIFF_ANLAGEN");
        EXPECT_EQ(testing_support::firstValue(table.query), c.left) << where;
    }
}

// Where the table that may hold part of an unsaved "Target" cannot be
// emptied, the operator is told so, with the database's words.
TEST(Run, ATableThatCannotBeEmptiedIsTold) {
    FixtureDatabase db(keyTable("EVERVAL", {"101", "102"}) + keyTable("ETTIFNVAL", {"1"}) +
                       "CREATE TABLE EVERALL (ANLAGE1 TEXT, NAME TEXT);"
                       "CREATE TABLE DIFF_ANLAGEN (ID INTEGER, ANLAGE1 INT);"
                       "INSERT INTO DIFF_ANLAGEN VALUES (1, 7);"
                       "CREATE TRIGGER kept BEFORE DELETE ON DIFF_ANLAGEN "
                       "BEGIN SELECT RAISE(ABORT, 'the old rows are kept'); END;");
    testing_support::TempDir out;
    Recorder said;
    said.goOn = [](std::string_view what, std::size_t) {
        return what != workflow::messages::kStepSelecting;
    };
    workflow::Run run({db.dsnPath(), files::pathToUtf8(out.path()) + "/"}, said);
    ASSERT_TRUE(run.startUp());
    ASSERT_EQ(run.check(), workflow::Run::CheckEnd::Completed);
    run.db.ODBCConnection1.assumeCommitsInParts();
    run.showTargetData();
    ASSERT_FALSE(said.said.empty());
    const std::string notEmptied(workflow::messages::kTargetNotEmptied);
    EXPECT_TRUE(said.said.back().starts_with(notEmptied + "\n")) << said.said.back();
    EXPECT_NE(said.said.back().find("the old rows are kept"), std::string::npos)
        << said.said.back();
    EXPECT_FALSE(run.db.ODBCConnection1.connected());
}

// A check whose grid cannot be written names no file as written, and each
// file it could not write is told on standard error with its cause.
TEST(UnattendedCheck, TheSummaryNamesOnlyWhatWasWritten) {
    FixtureDatabase db(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1"}));
    testing_support::TempDir out;
    std::filesystem::create_directory(out / "diff_anlagen1.txt");
    const Outcome o = runIn(out.path(), db.dsnPath());
    EXPECT_EQ(o.status, workflow::CheckStatus::NotDone);
    EXPECT_EQ(o.summary, "DSN " + db.dsnPath() + "; EVER 2, ETTIFN 1, listed 1; written:\n");
    const std::string folder = files::pathToUtf8(out.path()) + "/";
    EXPECT_TRUE(hasLineStarting(o.messages,
                                workflow::messages::fileNotWritten(folder + "diff_anlagen1.txt")))
        << o.messages;
    EXPECT_TRUE(hasLineStarting(o.messages,
                                workflow::messages::fileNotWritten(folder + "startstopanl.txt")))
        << o.messages;
}

// An installation that the scratch table cannot hold is counted, and the
// copy goes on with the rest: one that is no 32-bit whole number is refused
// by the program (never sent: Access's driver may store it as NULL), one
// the database refuses with its words, and one the database stored as NULL
// (taken out again). Blanks around a number and its sign are Access's to
// convert.
TEST(ScratchTable, RefusedInstallationsAreCountedAndTheRestStored) {
    struct Case {
        const char* listed;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"100", true},          {"2147483647", true}, {"2147483648", false}, {"-2147483648", true},
        {"-2147483649", false}, {"-5", true},         {"+6", true},          {" 8 ", true},
        {"abc", false},         {"12a", false},       {"", false},           {"1.5", false},
        {"300", false},  // refused by the database
        {"400", false},  // stored as NULL by the database
        {"200", true},
    };
    FixtureDatabase fixture("CREATE TABLE ANY (A TEXT)");
    workflow::Database db;
    db.ODBCConnection1.setFileDsn(fixture.dsnPath());
    workflow::ScratchTable target(db);
    ASSERT_FALSE(target.prepare());
    // The table as the Access driver would hold it: whole 32-bit numbers.
    // 300 is refused, 400 becomes NULL as a failed conversion of Access's.
    for (const char* statement :
         {"DROP TABLE DIFF_ANLAGEN",
          "CREATE TABLE DIFF_ANLAGEN (ID INTEGER PRIMARY KEY, ANLAGE1 INT,"
          " CONSTRAINT whole CHECK (ANLAGE1 IS NULL OR typeof(ANLAGE1) = 'integer'),"
          " CONSTRAINT fits CHECK (ANLAGE1 BETWEEN -2147483648 AND 2147483647),"
          " CONSTRAINT no300 CHECK (ANLAGE1 <> 300))",
          "CREATE TRIGGER null400 AFTER INSERT ON DIFF_ANLAGEN WHEN NEW.ANLAGE1 = 400 "
          "BEGIN UPDATE DIFF_ANLAGEN SET ANLAGE1 = NULL WHERE ID = NEW.ID; END"}) {
        db.SQLQuery3.setSql(statement);
        EXPECT_THROW(db.SQLQuery3.open(), odbc::NoResultSet);
    }
    check::ResultGrid grid;
    grid.beginRun();
    std::size_t refused = 0;
    for (const Case& c : cases) {
        grid.appendListed(c.listed);
        refused += c.stored ? 0 : 1;
    }
    const workflow::ScratchTable::Copied copied = target.copy(grid);
    EXPECT_EQ(copied.offered, cases.size());
    EXPECT_EQ(copied.refused, refused);
    // The words of the first refused, not of the last.
    EXPECT_EQ(copied.firstCause, workflow::messages::notAnInstallationNumber("2147483648"));
    EXPECT_FALSE(target.save());
    db.CloseDatabase();
    testing_support::OpenedQuery kept(fixture.dsnPath(),
                                      "SELECT group_concat(ANLAGE1) FROM DIFF_ANLAGEN");
    EXPECT_EQ(testing_support::firstValue(kept.query), "100,2147483647,-2147483648,-5,6,8,200");
}

// The causes of the database's own refusals and of rows it stored without
// an installation, where no installation was refused before them.
TEST(ScratchTable, TheDatabasesRefusalsKeepTheirWords) {
    for (const auto& [listed, cause] :
         {std::pair{"300", std::string("CHECK constraint failed: no300")},
          std::pair{"400", workflow::messages::storedWithoutInstallation(1)}}) {
        FixtureDatabase fixture(
            "CREATE TABLE DIFF_ANLAGEN (ID INTEGER PRIMARY KEY, ANLAGE1 INT,"
            " CONSTRAINT no300 CHECK (ANLAGE1 <> 300));"
            "CREATE TRIGGER null400 AFTER INSERT ON DIFF_ANLAGEN WHEN NEW.ANLAGE1 = 400 "
            "BEGIN UPDATE DIFF_ANLAGEN SET ANLAGE1 = NULL WHERE ID = NEW.ID; END;");
        workflow::Database db;
        db.ODBCConnection1.setFileDsn(fixture.dsnPath());
        workflow::ScratchTable target(db);  // the table as it is, not prepared anew
        check::ResultGrid grid;
        grid.beginRun();
        grid.appendListed("1");
        grid.appendListed(listed);
        const workflow::ScratchTable::Copied copied = target.copy(grid);
        EXPECT_EQ(copied.refused, 1u) << listed;
        EXPECT_NE(copied.firstCause.find(cause), std::string::npos) << copied.firstCause;
    }
}
