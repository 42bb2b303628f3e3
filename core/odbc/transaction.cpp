#include "odbc/transaction.h"

#include "odbc/connection.h"
#include "odbc/error.h"

namespace odbc {

Transaction::~Transaction() {
    if (database_) {
        database_->detach(this);
    }
}

void Transaction::setDatabase(Connection* connection) {
    if (database_ == connection) {
        return;
    }
    if (database_) {
        database_->detach(this);
    }
    database_ = connection;
    if (database_) {
        database_->attach(this);
    }
}

void Transaction::start() {
    if (active_) {
        return;
    }
    if (!database_) {
        throw Misuse("transaction without a database");
    }
    database_->open();
    database_->beginTransaction();
    active_ = true;
}

void Transaction::end() {
    if (!active_) {
        return;
    }
    active_ = false;
    if (!database_ || !database_->connected()) {
        return;
    }
    if (endAction_ == EndAction::Rollback) {
        database_->endTransaction(false);
        return;
    }
    try {
        database_->endTransaction(true);
    } catch (...) {
        // A commit that failed leaves nothing pending and no lock behind.
        try {
            database_->endTransaction(false);
        } catch (...) {
        }
        throw;
    }
}

TransactionScope::TransactionScope(Transaction& transaction) : transaction_(transaction) {
    transaction_.setEndAction(Transaction::EndAction::Rollback);
    transaction_.start();
}

TransactionScope::~TransactionScope() {
    transaction_.setEndAction(Transaction::EndAction::Rollback);
    try {
        transaction_.end();
    } catch (...) {
        // A rollback that fails leaves nothing to tell: the connection's
        // closing rolls back what is pending all the same.
    }
}

void TransactionScope::commit() {
    transaction_.setEndAction(Transaction::EndAction::Commit);
    transaction_.end();
}

}  // namespace odbc
