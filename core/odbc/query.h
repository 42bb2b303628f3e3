#pragma once
// A buffered query: opening it executes the statement and fetches a first
// packet of rows (what tells whether a source has rows and its columns);
// reading it to the end fetches the rest, and its rows then leave it as a
// row set of their own. The record count is the number of rows fetched so
// far. Values are kept typed, by the SQL type of their column
// (rows/column.h). A column of a large result is read apart, through a
// block cursor, without keeping its rows: as texts (UTF-8) the operators
// read, in the process-wide formats; a NULL as an empty text.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rows/row_set.h"

namespace odbc {

class Connection;
class Transaction;

class Query {
  public:
    static constexpr std::size_t kPacketRows = 10;

    Query() = default;
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setDatabase(Connection* connection);
    void setTransaction(Transaction* transaction) { transaction_ = transaction; }

    // At most this many rows of the result, from the next opening on (0: all).
    // Drivers that know no limit deliver more.
    void setRowLimit(std::size_t rows) { rowLimit_ = rows; }

    // Replacing the statement closes an open query.
    void setSql(std::string sql);

    // Connects and starts the transaction if needed, executes the statement and
    // fetches the first packet of rows. A statement without a result (DROP, CREATE,
    // INSERT) is executed all the same; then open() throws NoResultSet and the
    // query stays closed. Opening an open query does nothing.
    void open();
    void close();
    bool isOpen() const { return stmt_ != nullptr; }

    std::size_t recordCount() const { return isOpen() ? rowCount() : 0; }

    std::size_t fieldCount() const { return fieldNames_.size(); }
    // Unique names in result order: a repeated name gets "_1", "_2", ...
    const std::vector<std::string>& fieldNames() const { return fieldNames_; }
    // Position of a field by its name (letter case ignored), or -1.
    int fieldIndex(std::string_view name) const;

    // Reads every row not fetched yet, telling `tell` how many rows the query
    // holds every few thousand rows and at the end; false from `tell` ends
    // the reading there, the rest unread, and readToEnd returns false. A row
    // that cannot be read ends it too: its error is thrown, the rows before
    // it kept. The driver's values become typed values on a second thread
    // meanwhile, so that the reading goes at the driver's pace.
    using Tell = std::function<bool(std::size_t rows)>;
    bool readToEnd(const Tell& tell = {});
    // The rows fetched so far as a row set of their own, the query closed:
    // what ends the transaction afterwards (a commit that closes cursors, a
    // lock let go) cannot touch them. `unreadCause`: the driver's words for
    // a row that could not be read and ended the reading before the end.
    rows::RowSet takeRows(std::string unreadCause = {});

    // The fast path for reading one column of a large result: hands every
    // value from the first row to the end to `sink`, the rows not fetched
    // yet through a block cursor without keeping them. Afterwards the query is
    // at its end.
    struct BlockRead {
        std::size_t maxRows = 1024;
        // Characters bound per value; 0 lets the reader choose by the column
        // (see column_reader.cpp). A longer value is read again whole.
        std::size_t boundChars = 0;
        std::size_t bufferBytes = 16u << 20;
        // How a value longer than the bound width is read: inside the block
        // where the driver reads there and its cursor offers positioning,
        // otherwise by starting over. The other two force one way (tests).
        enum class InBlock { AsOffered, Position, StartOver };
        InBlock inBlock = InBlock::AsOffered;
    };
    using ColumnSink = std::function<void(std::string_view)>;
    // Called when the read starts over from the first row of a new
    // execution: every value handed on before is void.
    using Restart = std::function<void()>;
    // Every value is handed on whole, however long, and every row of the
    // execution that completes the read exactly once.
    void readColumnToEnd(std::size_t column, const ColumnSink& sink, const Restart& restart,
                         const BlockRead& how);
    void readColumnToEnd(std::size_t column, const ColumnSink& sink, const Restart& restart) {
        readColumnToEnd(column, sink, restart, BlockRead{});
    }

  private:
    friend class Connection;
    std::size_t rowCount() const { return columns_.empty() ? 0 : columns_.front().size(); }
    void describeColumns();
    void execute();
    bool fetchRow();
    // Fetches up to a packet of rows more; false once the result is exhausted.
    bool fetchPacket();
    std::size_t declaredChars(std::size_t column) const;

    Connection* database_ = nullptr;
    Transaction* transaction_ = nullptr;
    std::string sql_;
    void* stmt_ = nullptr;
    std::size_t rowLimit_ = 0;
    std::vector<std::string> fieldNames_;
    std::vector<rows::Column> columns_;
    bool allFetched_ = true;
};

}  // namespace odbc
