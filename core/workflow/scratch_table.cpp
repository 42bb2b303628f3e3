#include "workflow/scratch_table.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "check/result_grid.h"
#include "odbc/error.h"
#include "odbc/statement.h"
#include "odbc/transaction.h"
#include "workflow/database.h"
#include "workflow/guarded.h"
#include "workflow/messages.h"

namespace workflow {
namespace {

constexpr const char* kDropTarget = "DROP TABLE DIFF_ANLAGEN";
constexpr const char* kCreateTarget = "CREATE TABLE DIFF_ANLAGEN (ID COUNTER, ANLAGE1 INT)";
constexpr const char* kEmptyTarget = "DELETE FROM DIFF_ANLAGEN";
constexpr const char* kInsertTarget = "INSERT INTO DIFF_ANLAGEN (ANLAGE1) VALUES (?)";
constexpr const char* kCountUnstored = "SELECT COUNT(*) FROM DIFF_ANLAGEN WHERE ANLAGE1 IS NULL";
constexpr const char* kTakeOutUnstored = "DELETE FROM DIFF_ANLAGEN WHERE ANLAGE1 IS NULL";

// Whether ANLAGE1, Access's INT of 32 bits, holds the installation: a whole
// number, its sign and blanks around it allowed (as Access converts a text).
bool fitsTheColumn(std::string_view installation) {
    const auto first = installation.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return false;
    }
    installation = installation.substr(first, installation.find_last_not_of(' ') - first + 1);
    if (installation.starts_with('+')) {
        installation.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto end = installation.data() + installation.size();
    const auto [stop, error] = std::from_chars(installation.data(), end, value);
    return error == std::errc() && stop == end &&
           value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

std::optional<Failure> ScratchTable::prepare() {
    // Everything "Target" does to the table is one transaction, begun here
    // and committed by save(). A database that cannot be reached fails at
    // the creation below.
    guarded([this] { transaction_.emplace(db_.SQLTransaction3); });
    run(kDropTarget);  // there may be no table yet
    const auto createFailed = run(kCreateTarget);
    if (!createFailed) {
        return std::nullopt;
    }
    // The old table is still there: its rows must not mix with this run's.
    const auto emptyFailed = run(kEmptyTarget);
    if (!emptyFailed) {
        return std::nullopt;
    }
    // Both causes, the creation's state and code.
    Failure both = *createFailed;
    both.words += "\n" + emptyFailed->words;
    return both;
}

std::optional<Failure> ScratchTable::run(const char* statement) {
    db_.SQLQuery3.setSql(statement);
    return failureOf([this] {
        try {
            db_.SQLQuery3.open();
        } catch (const odbc::NoResultSet&) {
            // The statement ran; it has no rows to show.
        }
    });
}

namespace {

// Grid rows 1 to diffCount(), each installation once where it repeats the
// row above, until `step` answers false.
template <class Step>
void forEachInstallation(const check::ResultGrid& grid, Step&& step) {
    std::string previous;
    for (int row = 1; row <= grid.diffCount(); ++row) {
        std::string current = grid.cell(row, 1);
        if (row > 1 && current == previous) {
            continue;
        }
        if (!step(current)) {
            return;
        }
        previous = std::move(current);
    }
}

}  // namespace

ScratchTable::Copied ScratchTable::copy(const check::ResultGrid& grid,
                                        const std::function<bool(std::size_t)>& goOn) {
    Copied copied;
    auto refuse = [&copied](const std::string& cause) {
        if (copied.refused++ == 0) {
            copied.firstCause = cause;
        }
    };
    odbc::PreparedStatement insert;
    const auto notPrepared = failureOf([&] { insert.prepare(db_.ODBCConnection1, kInsertTarget); });
    std::size_t changed = 0;  // stored, with a warning that the value was changed
    forEachInstallation(grid, [&](const std::string& installation) {
        ++copied.offered;
        std::optional<odbc::Error> warning;
        if (notPrepared) {
            refuse(notPrepared->words);  // not one installation can be stored
        } else if (!fitsTheColumn(installation)) {
            refuse(messages::notAnInstallationNumber(installation));
        } else if (const auto cause = failureOf([&] { warning = insert.execute(installation); })) {
            if (cause->sqlState.starts_with("08")) {
                copied.lost = cause;  // every further insert would fail the same way
                return false;
            }
            refuse(cause->words);
        } else if (warning && odbc::changedTheValue(warning->sqlState())) {
            ++changed;
            refuse(warning->what());
        }
        copied.abandoned = goOn && !goOn(copied.offered);
        return !copied.abandoned;
    });
    if (!copied.abandoned && !copied.lost) {
        // A changed value may have been stored as NULL: counted once.
        const std::size_t unstored = takeOutUnstored();
        if (unstored > changed) {
            if (copied.refused == 0) {
                copied.firstCause = messages::storedWithoutInstallation(unstored - changed);
            }
            copied.refused += unstored - changed;
        }
    }
    return copied;
}

std::size_t ScratchTable::takeOutUnstored() {
    std::size_t unstored = 0;
    guarded([&] {
        db_.SQLQuery3.setSql(kCountUnstored);
        db_.SQLQuery3.open();
        const rows::RowSet count = db_.SQLQuery3.takeRows();
        if (count.rowCount() == 1 && count.fieldCount() == 1) {
            std::string scratch;
            for (const char c : count.shown(0, 0, scratch)) {
                if (c >= '0' && c <= '9') {
                    unstored = unstored * 10 + static_cast<std::size_t>(c - '0');
                }
            }
        }
    });
    if (unstored > 0) {
        run(kTakeOutUnstored);
    }
    return unstored;
}

std::optional<Failure> ScratchTable::openRows() {
    db_.SQLQuery3.setSql(kSelectRows);
    // A second attempt where the first one failed.
    if (!guarded([this] { db_.SQLQuery3.open(); })) {
        return failureOf([this] { db_.SQLQuery3.open(); });
    }
    return std::nullopt;
}

std::optional<Failure> ScratchTable::save() {
    // Committed before the connection closes, so that a commit that fails
    // (a lock another program holds) is told and rolled back.
    db_.SQLQuery3.close();
    if (!transaction_) {
        return Failure{{}, 0, "the transaction of DIFF_ANLAGEN was never begun"};
    }
    return failureOf([this] { transaction_->commit(); });
}

ScratchTable::Undone ScratchTable::undo() {
    transaction_.reset();  // rolled back, where a commit has not done so already
    if (!db_.ODBCConnection1.mayCommitInParts()) {
        return {};
    }
    // What the driver may have committed on its own is taken out on a new
    // connection: the old one may be the one that was lost.
    db_.CloseDatabase();
    auto failure = failureOf([this] {
        odbc::TransactionScope emptying(db_.SQLTransaction3);
        if (const auto failed = run(kEmptyTarget)) {
            throw odbc::Error(failed->sqlState, failed->nativeCode, failed->words);
        }
        emptying.commit();
    });
    db_.CloseDatabase();
    if (failure) {
        return {Unsaved::NotEmptied, std::move(failure)};
    }
    return {Unsaved::Emptied, std::nullopt};
}

}  // namespace workflow
