#include "workflow/scratch_table.h"

#include "check/result_grid.h"
#include "odbc/error.h"
#include "odbc/statement.h"
#include "odbc/transaction.h"
#include "workflow/database.h"
#include "workflow/guarded.h"

namespace workflow {
namespace {

constexpr const char* kDropTarget = "DROP TABLE DIFF_ANLAGEN";
constexpr const char* kCreateTarget = "CREATE TABLE DIFF_ANLAGEN (ID COUNTER, ANLAGE1 INT)";
constexpr const char* kEmptyTarget = "DELETE FROM DIFF_ANLAGEN";
constexpr const char* kInsertTarget = "INSERT INTO DIFF_ANLAGEN (ANLAGE1) VALUES (?)";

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
    forEachInstallation(grid, [&](const std::string& installation) {
        ++copied.offered;
        if (notPrepared) {
            refuse(notPrepared->words);  // not one installation can be stored
        } else if (const auto cause = failureOf([&] { insert.execute(installation); })) {
            if (cause->sqlState.starts_with("08")) {
                copied.lost = cause;  // every further insert would fail the same way
                return false;
            }
            refuse(cause->words);
        }
        copied.abandoned = goOn && !goOn(copied.offered);
        return !copied.abandoned;
    });
    return copied;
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

}  // namespace workflow
