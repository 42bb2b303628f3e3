#include "workflow/database.h"

#include "workflow/guarded.h"

namespace workflow {

Database::Database() {
    for (auto [query, transaction] :
         {std::pair{&SQLQuery1, &SQLTransaction1}, std::pair{&SQLQuery2, &SQLTransaction2},
          std::pair{&SQLQuery3, &SQLTransaction3}}) {
        transaction->setDatabase(&ODBCConnection1);
        query->setDatabase(&ODBCConnection1);
        query->setTransaction(transaction);
    }
    // The source queries tell whether a view opens, has rows and has its
    // installation column; the check reads the views itself. So they keep
    // no more than their first packet.
    SQLQuery1.setRowLimit(odbc::Query::kPacketRows);
    SQLQuery2.setRowLimit(odbc::Query::kPacketRows);
}

std::optional<std::string> Database::DBexists(const std::string& fileDsn) {
    const auto failure = failureOf([&] {
        ODBCConnection1.close();
        ODBCConnection1.setFileDsn(fileDsn);
        ODBCConnection1.open();
        BindQuery(SQLQuery1, SQLTransaction1, kEverSource);
    });
    guarded([this] { ODBCConnection1.close(); });
    return failure;
}

void Database::openSourcesAtStartUp() {
    guarded([this] { SQLQuery1.open(); });
    guarded([this] { BindQuery(SQLQuery2, SQLTransaction2, kEttifnSource); });
    CloseDatabase();
}

void Database::openSources() {
    SQLQuery1.open();
    SQLQuery2.open();
}

void Database::BindQuery(odbc::Query& query, odbc::Transaction& transaction,
                         const std::string& statement) {
    transaction.setEndAction(odbc::Transaction::EndAction::Commit);
    transaction.start();
    query.setSql(statement);
    query.open();
}

void Database::CloseDatabase() {
    guarded([this] {
        SQLQuery1.close();
        SQLQuery2.close();
        SQLQuery3.close();
        ODBCConnection1.close();
    });
}

}  // namespace workflow
