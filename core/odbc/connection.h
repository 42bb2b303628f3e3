#pragma once
// One ODBC connection opened by a file DSN, with the queries and
// transactions that work through it. Closing the connection closes its open
// queries and ends its active transactions first.

#include <string>
#include <vector>

namespace odbc {

class PreparedStatement;
class Query;
class Transaction;

class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // UTF-8 path of the file DSN; it stays set across close().
    void setFileDsn(std::string path) { fileDsn_ = std::move(path); }
    const std::string& fileDsn() const { return fileDsn_; }

    // Connects without prompting; nothing happens when already connected.
    void open();
    // Disconnects: closes every open query and prepared statement, ends
    // every active transaction by its end action, then releases the
    // connection. Throws the first failure after still releasing the
    // connection.
    void close();
    bool connected() const { return dbc_ != nullptr; }

    // Used by the rest of the layer.
    void* handle() const { return dbc_; }
    void setAutoCommit(bool on);

    // Begins a transaction of all the connection's work unless one is
    // active. Where the driver streams a result only in auto-commit mode
    // (SQLite's loads a whole result at execute once auto-commit is off),
    // it is begun and ended by statement and the connection stays in
    // auto-commit; elsewhere auto-commit is switched off.
    void beginTransaction();
    // Commits or rolls back the connection's pending work.
    void endTransaction(bool commit);
    bool transactionsByStatement() const { return byStatement_; }

  private:
    friend class PreparedStatement;
    friend class Query;
    friend class Transaction;
    void attach(PreparedStatement* s) { statements_.push_back(s); }
    void attach(Query* q) { queries_.push_back(q); }
    void attach(Transaction* t) { transactions_.push_back(t); }
    void detach(PreparedStatement* s);
    void detach(Query* q);
    void detach(Transaction* t);
    void executeDirect(const char* statement);

    std::string fileDsn_;
    void* env_ = nullptr;
    void* dbc_ = nullptr;
    bool byStatement_ = false;
    bool inStatementTransaction_ = false;
    std::vector<PreparedStatement*> statements_;
    std::vector<Query*> queries_;
    std::vector<Transaction*> transactions_;
};

}  // namespace odbc
