#include "workflow/database.h"

#include <filesystem>

#include "odbc/error.h"
#include "text/text_file.h"
#include "workflow/guarded.h"
#include "workflow/messages.h"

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
    std::string sqlState;
    const auto failure = failureOf([&] {
        try {
            ODBCConnection1.close();
            ODBCConnection1.setFileDsn(fileDsn);
            ODBCConnection1.open();
            BindQuery(SQLQuery1, SQLTransaction1, kEverSource);
        } catch (const odbc::Error& e) {
            sqlState = e.sqlState();
            throw;
        }
    });
    guarded([this] { ODBCConnection1.close(); });
    const bool driverNotFound = sqlState == "IM002" || sqlState == "IM014";
    std::error_code ignored;
    if (failure && driverNotFound &&
        std::filesystem::exists(text::pathFromUtf8(fileDsn), ignored)) {
        return messages::withCause(*failure, messages::otherBitness());
    }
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
