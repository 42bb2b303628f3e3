#pragma once

namespace odbc {

class Connection;

// A transaction on a shared connection. Starting it begins a transaction of
// the connection (connecting first if needed); ending it commits or rolls
// back all pending work of the connection, as its end action says.
class Transaction {
  public:
    enum class EndAction { Commit, Rollback };

    Transaction() = default;
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void setDatabase(Connection* connection);

    void setEndAction(EndAction action) { endAction_ = action; }

    // An active transaction stays active and unchanged.
    void start();
    // Ends by the end action; a transaction that is not active is left alone.
    // A commit that fails is rolled back, and its failure thrown.
    void end();
    bool active() const { return active_; }

  private:
    friend class Connection;
    Connection* database_ = nullptr;
    EndAction endAction_ = EndAction::Rollback;
    bool active_ = false;
};

// A transaction as a scope: begun when made, committed only by commit(),
// rolled back when the scope is left without it (a failure, an abandoned
// step), whatever end action the transaction had.
class TransactionScope {
  public:
    // Starts `transaction` (connecting first if needed); throws as start().
    explicit TransactionScope(Transaction& transaction);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // A commit that fails is rolled back, and its failure thrown.
    void commit();

  private:
    Transaction& transaction_;
};

}  // namespace odbc
