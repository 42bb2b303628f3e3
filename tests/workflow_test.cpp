// The check without a window: what it says and its exit status, through the
// real driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "fixture_database.h"
#include "odbc/connection.h"
#include "odbc/error.h"
#include "odbc/query.h"
#include "text/text_file.h"
#include "workflow/messages.h"
#include "workflow/unattended_check.h"

using testing_support::FixtureDatabase;
using testing_support::keyTable;

namespace {

struct Outcome {
    workflow::CheckStatus status;
    std::string summary;
    std::string messages;
};

Outcome runIn(const std::filesystem::path& output, const std::string& dsn) {
    std::ostringstream summary;
    std::ostringstream messages;
    const auto status =
        workflow::runUnattendedCheck({dsn, text::pathToUtf8(output) + "/", {}}, summary, messages);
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

enum class Setting { Dsn, NoDsn, Locked, NoFolder, AccessDriver };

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
        // A file DSN naming a data source the driver manager does not know, as
        // a 32-bit one is unknown to the 64-bit program: IM002.
        {"a DSN naming a data source that is not installed", listedTwo, AccessDriver, S::NotDone,
         "Database Access was not successful!"},
    };
    for (const auto& c : cases) {
        FixtureDatabase db(c.sql);
        testing_support::TempDir out;
        std::filesystem::path folder = out.path();
        std::string dsn = db.dsnPath();
        std::optional<ExclusiveLock> lock;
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
            case AccessDriver:
                text::writeLines(db.dsn(), {"[ODBC]", "DSN=MS Access Database"});
                break;
        }
        const Outcome o = runIn(folder, dsn);
        EXPECT_EQ(o.status, c.status) << c.name << ": " << o.messages;
        EXPECT_TRUE(hasLineStarting(o.messages, c.said)) << c.name << ": " << o.messages;
        if (c.setting == Locked) {
            EXPECT_NE(o.messages.find("locked"), std::string::npos) << o.messages;
        }
        // The word on the driver's bitness comes only where a DSN names a
        // driver the driver manager does not find.
        const bool hinted = hasLineStarting(o.messages, workflow::messages::otherBitness());
        EXPECT_EQ(hinted, c.setting == AccessDriver) << c.name << ": " << o.messages;
        if (c.setting == AccessDriver) {
            EXPECT_NE(o.messages.find("Data source name not found"), std::string::npos);
        }
        const bool wrote = c.status != S::NotDone;
        EXPECT_EQ(std::filesystem::exists(folder / "diff_anlagen1.txt"), wrote) << c.name;
        EXPECT_EQ(o.summary.empty(), c.status == S::NotDone && c.setting != NoFolder) << c.name;
    }
}
