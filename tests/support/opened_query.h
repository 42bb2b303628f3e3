#pragma once
// A query on a connection of its own, opened on a statement; inside a
// transaction (manual commit) when asked, as the program's queries are.

#include <string>

#include "odbc/connection.h"
#include "odbc/query.h"
#include "odbc/transaction.h"

namespace testing_support {

struct OpenedQuery {
    OpenedQuery(const std::string& dsnPath, const std::string& statement,
                bool inTransaction = false) {
        connection.setFileDsn(dsnPath);
        query.setDatabase(&connection);
        if (inTransaction) {
            transaction.setDatabase(&connection);
            query.setTransaction(&transaction);
        }
        query.setSql(statement);
        query.open();
    }

    odbc::Connection connection;
    odbc::Transaction transaction;
    odbc::Query query;
};

}  // namespace testing_support
