#include "odbc/snapshot_read.h"

#include <string>

#include "odbc/connection.h"
#include "odbc/diagnostics.h"
#include "odbc/odbc_api.h"

namespace odbc {

using detail::check;

namespace {

std::string dbmsName(SQLHDBC dbc) {
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length))) {
        return {};
    }
    return reinterpret_cast<const char*>(name);
}

SQLUINTEGER isolationOptions(SQLHDBC dbc) {
    SQLUINTEGER options = 0;
    if (!SQL_SUCCEEDED(
            SQLGetInfo(dbc, SQL_TXN_ISOLATION_OPTION, &options, sizeof options, nullptr))) {
        return 0;
    }
    return options;
}

void executeDirect(SQLHDBC dbc, const char* statement) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "allocate statement");
    std::u16string text = detail::wide(statement);
    const SQLRETURN rc = SQLExecDirectW(stmt, detail::sqlw(text), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        Error error = detail::errorFrom(SQL_HANDLE_STMT, stmt, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw error;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

void setAttribute(SQLHDBC dbc, SQLINTEGER attribute, SQLULEN value, const char* what) {
    check(SQLSetConnectAttr(dbc, attribute, reinterpret_cast<SQLPOINTER>(value), 0), SQL_HANDLE_DBC,
          dbc, what);
}

}  // namespace

SnapshotRead::SnapshotRead(Connection& connection) : connection_(connection) {
    connection_.open();
    auto dbc = static_cast<SQLHDBC>(connection_.handle());
    if (dbmsName(dbc) == "SQLite") {
        executeDirect(dbc, "BEGIN");
        kind_ = Kind::ByStatement;
    } else if ((isolationOptions(dbc) & (SQL_TXN_REPEATABLE_READ | SQL_TXN_SERIALIZABLE)) != 0) {
        const SQLULEN level = (isolationOptions(dbc) & SQL_TXN_REPEATABLE_READ) != 0
                                  ? SQL_TXN_REPEATABLE_READ
                                  : SQL_TXN_SERIALIZABLE;
        // Read-only is a hint some drivers do not take; the isolation is not.
        SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE,
                          reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        setAttribute(dbc, SQL_ATTR_TXN_ISOLATION, level, "set isolation");
        setAttribute(dbc, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF, "set auto-commit");
        kind_ = Kind::Isolation;
    }
    open_ = kind_ != Kind::None;
}

SnapshotRead::~SnapshotRead() {
    try {
        finish(false);
    } catch (...) {
        // The connection is closed after the read either way.
    }
}

void SnapshotRead::end() {
    finish(true);
}

void SnapshotRead::finish(bool commit) {
    if (!open_ || !connection_.connected()) {
        return;
    }
    open_ = false;
    auto dbc = static_cast<SQLHDBC>(connection_.handle());
    if (kind_ == Kind::ByStatement) {
        executeDirect(dbc, commit ? "COMMIT" : "ROLLBACK");
        return;
    }
    connection_.endTransaction(commit);
    setAttribute(dbc, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON, "set auto-commit");
}

}  // namespace odbc
