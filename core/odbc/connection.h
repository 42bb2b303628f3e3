#pragma once
// One ODBC connection opened by a file DSN, with the queries and
// transactions that work through it. Closing the connection closes its open
// queries and ends its active transactions first.

#include <string>
#include <vector>

namespace odbc {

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
    // Disconnects: closes every open query, ends every active transaction by
    // its end action, then releases the connection. Throws the first failure
    // after still releasing the connection.
    void close();
    bool connected() const { return dbc_ != nullptr; }

    // Used by the rest of the layer.
    void* handle() const { return dbc_; }
    void setAutoCommit(bool on);
    void endTransaction(bool commit);

  private:
    friend class Query;
    friend class Transaction;
    void attach(Query* q) { queries_.push_back(q); }
    void attach(Transaction* t) { transactions_.push_back(t); }
    void detach(Query* q);
    void detach(Transaction* t);

    std::string fileDsn_;
    void* env_ = nullptr;
    void* dbc_ = nullptr;
    std::vector<Query*> queries_;
    std::vector<Transaction*> transactions_;
};

}  // namespace odbc
