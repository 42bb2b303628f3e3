#include "odbc/snapshot_read.h"

#include "odbc/connection.h"
#include "odbc/diagnostics.h"
#include "odbc/odbc_api.h"

namespace odbc {

using detail::check;

namespace {

SQLUINTEGER isolationOptions(SQLHDBC dbc) {
    SQLUINTEGER options = 0;
    if (!SQL_SUCCEEDED(
            SQLGetInfo(dbc, SQL_TXN_ISOLATION_OPTION, &options, sizeof options, nullptr))) {
        return 0;
    }
    return options;
}

void setAttribute(SQLHDBC dbc, SQLINTEGER attribute, SQLULEN value, const char* what) {
    check(SQLSetConnectAttr(dbc, attribute, reinterpret_cast<SQLPOINTER>(value), 0), SQL_HANDLE_DBC,
          dbc, what);
}

}  // namespace

SnapshotRead::SnapshotRead(Connection& connection) : connection_(connection) {
    connection_.open();
    auto dbc = static_cast<SQLHDBC>(connection_.handle());
    if (connection_.transactionsByStatement()) {
        connection_.beginTransaction();
        kind_ = Kind::ByStatement;
    } else if ((isolationOptions(dbc) & (SQL_TXN_REPEATABLE_READ | SQL_TXN_SERIALIZABLE)) != 0) {
        const SQLULEN level = (isolationOptions(dbc) & SQL_TXN_REPEATABLE_READ) != 0
                                  ? SQL_TXN_REPEATABLE_READ
                                  : SQL_TXN_SERIALIZABLE;
        // Read-only is a hint some drivers do not take; the isolation is not.
        SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE,
                          reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        setAttribute(dbc, SQL_ATTR_TXN_ISOLATION, level, "set isolation");
        connection_.beginTransaction();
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
    connection_.endTransaction(commit);
    if (kind_ == Kind::Isolation) {
        setAttribute(static_cast<SQLHDBC>(connection_.handle()), SQL_ATTR_AUTOCOMMIT,
                     SQL_AUTOCOMMIT_ON, "set auto-commit");
    }
}

}  // namespace odbc
