#pragma once
// The program's database components and the steps that probe, bind and
// close them. The names are the operators' own: SQLQuery1 is the source
// query on EVERVAL, SQLQuery2 the one on ETTIFNVAL, SQLQuery3 the query of
// the detail views ("Target", "ETTIFN"); each works through the transaction
// of the same number, all through ODBCConnection1.

#include <optional>
#include <string>

#include "odbc/connection.h"
#include "odbc/query.h"
#include "odbc/transaction.h"
#include "workflow/guarded.h"

namespace workflow {

inline constexpr const char* kEverSource = "SELECT * FROM EVERVAL";
inline constexpr const char* kEttifnSource = "SELECT * FROM ETTIFNVAL";

class Database {
  public:
    Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The connection outlives the others.
    odbc::Connection ODBCConnection1;
    odbc::Transaction SQLTransaction1;
    odbc::Transaction SQLTransaction2;
    odbc::Transaction SQLTransaction3;
    odbc::Query SQLQuery1;
    odbc::Query SQLQuery2;
    odbc::Query SQLQuery3;

    // The probe: checks that the file DSN (a full path) is there, readable
    // and named "*.dsn", connects by it, opens SQLQuery1 on EVERVAL and
    // closes everything again. Returns the failure when it failed; where the
    // driver manager finds no data source, its words are followed by what
    // the file DSN lacks or by a word on the driver's bitness.
    std::optional<Failure> DBexists(const std::string& fileDsn);

    // Start-up after a good probe: each source opened in a guarded step of
    // its own (a view that does not open now is met again by the check),
    // then everything closed, so that nothing locks other programs out
    // while the operator decides.
    void openSourcesAtStartUp();

    // The check opens both sources anew, reconnecting; a view that cannot
    // be opened throws with the driver's words.
    void openSources();

    // Runs `statement` on `query` inside `transaction`, which commits at the
    // next CloseDatabase. Throws odbc::NoResultSet for a statement without
    // rows (DROP, CREATE), having executed it.
    void BindQuery(odbc::Query& query, odbc::Transaction& transaction,
                   const std::string& statement);

    // Closes the queries and the connection; active transactions end by
    // their end action (commit). Failures are dropped.
    void CloseDatabase();
};

}  // namespace workflow
