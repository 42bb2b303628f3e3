#pragma once
// A query on a connection of its own, opened on a statement; inside a
// transaction (manual commit) when asked, as the program's queries are.

#include <string>
#include <vector>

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

// Every row of an open query, read to the end as the program reads a detail
// view's rows; the query is closed afterwards.
inline rows::RowSet allRows(odbc::Query& query) {
    query.readToEnd();
    return query.takeRows();
}

// One column of every row of an open query, the query closed afterwards.
inline std::vector<std::string> columnOf(odbc::Query& query, std::size_t column = 0) {
    const rows::RowSet rows = allRows(query);
    std::vector<std::string> values;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        values.emplace_back(rows.text(r, column));
    }
    return values;
}

// The first row's value of `column` ("" for no rows), the query closed.
inline std::string firstValue(odbc::Query& query, std::size_t column = 0) {
    const rows::RowSet rows = allRows(query);
    return rows.rowCount() == 0 ? std::string() : std::string(rows.text(0, column));
}

}  // namespace testing_support
