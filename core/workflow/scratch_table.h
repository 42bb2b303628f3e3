#pragma once
// "Target": the listed installations copied into the scratch table
// DIFF_ANLAGEN of the operator's database, and its rows joined with EVERALL
// on SQLQuery3. All of it is one transaction (SQLTransaction3) in a scope
// of the scratch table's: begun by prepare(), committed by save(), and
// rolled back when the scratch table goes without it (a failure, an
// abandoned "Target").

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "odbc/transaction.h"
#include "workflow/guarded.h"

namespace check {
class ResultGrid;
}

namespace workflow {

class Database;

class ScratchTable {
  public:
    // What "Target" shows: the listed installations joined with EVERALL.
    static constexpr const char* kSelectRows =
        "SELECT DIFF_ANLAGEN.ANLAGE1, EVERALL.*, * FROM DIFF_ANLAGEN LEFT JOIN EVERALL ON "
        "DIFF_ANLAGEN.ANLAGE1 = EVERALL.ANLAGE1 ";

    explicit ScratchTable(Database& db) : db_(db) {}

    // Begins the transaction, drops and creates DIFF_ANLAGEN; where the old
    // table cannot be dropped
    // it is emptied instead, so that no earlier rows mix with these. Returns
    // the causes when neither worked.
    std::optional<Failure> prepare();

    struct Copied {
        std::size_t offered = 0;  // installations offered to the table
        std::size_t refused = 0;  // of them, those the table did not take
        std::string firstCause;   // the database's words for the first of them
        bool abandoned = false;   // `goOn` answered false
        // The connection was lost on the way (SQLSTATE class 08): nothing
        // more was tried on it; its words.
        std::optional<Failure> lost;
    };

    // Inserts grid rows 1 to diffCount(), each installation once where it
    // repeats the row above. An installation the table does not take (not
    // a number, or beyond its integer column: Access's INT is 32 bits) is
    // counted and the copy goes on; a lost connection ends it. `goOn` is
    // asked after each installation with the number offered so far; false
    // ends the copy.
    Copied copy(const check::ResultGrid& grid,
                const std::function<bool(std::size_t offered)>& goOn = {});

    // Opens SQLQuery3 on the listed installations joined with EVERALL, a
    // second time where the first failed; the cause when both failed.
    std::optional<Failure> openRows();

    // Closes SQLQuery3 and commits; a commit that fails is rolled back and
    // its cause returned. The rows to show are a row set of their own by
    // then, so a driver whose commit closes or deletes cursors takes nothing
    // away.
    std::optional<Failure> save();

  private:
    std::optional<Failure> run(const char* statement);

    Database& db_;
    std::optional<odbc::TransactionScope> transaction_;
};

}  // namespace workflow
