#pragma once
// Reading several statements from one committed state of the database: the
// check reads ETTIFN and then EVER, and a writer that commits in between
// must not make an installation look missing.
//
// Where the driver streams only in auto-commit mode (SQLite's loads a whole
// result at execute once auto-commit is off), the read transaction is begun
// and ended by statement; elsewhere the connection reads in a read-only
// transaction at repeatable read (a snapshot on PostgreSQL). A driver that
// offers neither reads as before, statement by statement.

namespace odbc {

class Connection;

class SnapshotRead {
  public:
    // Connects if needed. Throws odbc::Error when the transaction cannot begin.
    explicit SnapshotRead(Connection& connection);
    // Ends a read that end() did not: rolled back, failures swallowed.
    ~SnapshotRead();
    SnapshotRead(const SnapshotRead&) = delete;
    SnapshotRead& operator=(const SnapshotRead&) = delete;

    // Ends the read transaction and puts the connection back in auto-commit.
    void end();

    enum class Kind { None, ByStatement, Isolation };
    Kind kind() const { return kind_; }

  private:
    void finish(bool commit);

    Connection& connection_;
    Kind kind_ = Kind::None;
    bool open_ = false;
};

}  // namespace odbc
