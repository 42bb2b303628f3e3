#pragma once
// The contents of the result grid: row 0 holds the headings, rows 1 to
// diffCount() the running number and the installation of each listed entry.
// The grid starts with 5000 rows and grows by one row per listed entry.
// A new run empties both columns below row 0: no earlier installation may
// stand below the new ones as if it were part of this run's result.

#include <string>
#include <string_view>

#include "text/text_list.h"

namespace check {

class ResultGrid {
  public:
    static constexpr int kDesignRows = 5000;
    static constexpr int kColumns = 2;

    int rowCount() const { return rowCount_; }
    int columnCount() const { return kColumns; }
    int diffCount() const { return static_cast<int>(listed_.size()); }

    std::string cell(int row, int column) const;

    // A new run: rows 1 onward are emptied, the listing starts again at row 1.
    void beginRun();
    // Lists one installation in row diffCount() + 1 and adds a row.
    void appendListed(std::string_view installation);

  private:
    int rowCount_ = kDesignRows;
    text::TextList listed_;  // column 1 of rows 1.. of this run
};

}  // namespace check
