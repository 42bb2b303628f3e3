#pragma once
// The rows a query has read, for a viewer to show, copy and export: the
// field names, each field's kind (how its texts read as numbers and dates),
// and the text of every cell in the process-wide formats, kept in one list
// of texts. It is made whole before it is handed on and never changes
// after, so a window reads it while the statement that read it is long
// gone. When the rows stopped being readable part-way, `unreadCause` holds
// the database's words, and the row set holds the rows before.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/chunked_text_list.h"
#include "text/typed_text.h"

namespace odbc {

class RowSet {
  public:
    RowSet() = default;
    RowSet(std::vector<std::string> fieldNames, std::vector<text::ValueKind> kinds,
           text::ChunkedTextList cells, std::string unreadCause)
        : fieldNames_(std::move(fieldNames)),
          kinds_(std::move(kinds)),
          cells_(std::move(cells)),
          unreadCause_(std::move(unreadCause)) {}

    std::size_t rowCount() const {
        return fieldNames_.empty() ? 0 : cells_.size() / fieldNames_.size();
    }
    std::size_t fieldCount() const { return fieldNames_.size(); }
    // Unique names in result order: a repeated name has "_1", "_2", ...
    const std::vector<std::string>& fieldNames() const { return fieldNames_; }
    text::ValueKind kind(std::size_t column) const { return kinds_[column]; }
    std::string_view value(std::size_t row, std::size_t column) const {
        return cells_[row * fieldNames_.size() + column];
    }

    // The database's words for the row that ended the reading before the
    // end of the result; empty when every row was read.
    const std::string& unreadCause() const { return unreadCause_; }

  private:
    std::vector<std::string> fieldNames_;
    std::vector<text::ValueKind> kinds_;
    text::ChunkedTextList cells_;
    std::string unreadCause_;
};

}  // namespace odbc
