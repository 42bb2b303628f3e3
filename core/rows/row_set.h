#pragma once
// The rows a query has read, for a viewer to show, copy and export: the
// field names and a typed column a field (rows/column.h). It is made whole
// before it is handed on and never changes after, so a window reads it
// while the statement that read it is long gone. When the rows stopped
// being readable part-way, `unreadCause` holds the database's words, and
// the row set holds the rows before.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rows/column.h"

namespace rows {

class RowSet {
  public:
    RowSet() = default;
    RowSet(std::vector<std::string> fieldNames, std::vector<Column> columns,
           std::string unreadCause)
        : fieldNames_(std::move(fieldNames)),
          columns_(std::move(columns)),
          unreadCause_(std::move(unreadCause)) {}

    std::size_t rowCount() const { return columns_.empty() ? 0 : columns_.front().size(); }
    std::size_t fieldCount() const { return fieldNames_.size(); }
    // Unique names in result order: a repeated name has "_1", "_2", ...
    const std::vector<std::string>& fieldNames() const { return fieldNames_; }
    text::ValueKind kind(std::size_t column) const { return columns_[column].kind(); }
    const Column& column(std::size_t column) const { return columns_[column]; }
    // A cell as the operators see it: a view of the kept text, or of
    // `scratch` where the text is made.
    std::string_view shown(std::size_t row, std::size_t column, std::string& scratch) const {
        return columns_[column].shown(row, scratch);
    }
    // The same as a string of its own, where speed does not matter.
    std::string text(std::size_t row, std::size_t column) const {
        std::string scratch;
        return std::string(shown(row, column, scratch));
    }

    // The database's words for the row that ended the reading before the
    // end of the result; empty when every row was read.
    const std::string& unreadCause() const { return unreadCause_; }

  private:
    std::vector<std::string> fieldNames_;
    std::vector<Column> columns_;
    std::string unreadCause_;
};

}  // namespace rows
