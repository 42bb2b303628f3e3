#pragma once
// The contents of the result grid: row 0 holds the headings, rows 1 to
// diffCount() the running number and the installation of each listed entry.
// The grid starts with 5000 rows and grows by one row per listed entry.
// A new run empties both columns below row 0: no earlier installation may
// stand below the new ones as if it were part of this run's result.
//
// The listed installations are kept in blocks. A finished block never
// changes again, so the run can hand it to the window's copy of the grid
// (appendBlock) while it goes on listing into the next one: the two grids
// share the texts, and neither reads what the other is still changing.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_list.h"

namespace check {

using ListedBlock = std::shared_ptr<const text::TextList>;

class ResultGrid {
  public:
    static constexpr int kDesignRows = 5000;
    static constexpr int kColumns = 2;

    int rowCount() const { return rowCount_; }
    int columnCount() const { return kColumns; }
    int diffCount() const { return static_cast<int>(finished_ + open_.size()); }

    std::string cell(int row, int column) const;

    // A new run: rows 1 onward are emptied, the listing starts again at row 1.
    void beginRun();
    // Lists one installation in row diffCount() + 1 and adds a row.
    void appendListed(std::string_view installation);
    // Ends the block being listed into and hands it out (nullptr: it was
    // empty); the grid keeps it as it is.
    ListedBlock finishBlock();
    // Lists a block that another grid finished, a row for each of its texts.
    void appendBlock(ListedBlock block);

  private:
    std::string_view listed(std::size_t index) const;

    int rowCount_ = kDesignRows;
    std::vector<ListedBlock> blocks_;  // finished, in order
    std::vector<std::size_t> ends_;    // the listed count at each block's end
    std::size_t finished_ = 0;         // texts in blocks_
    text::TextList open_;              // listed since the last finished block
};

}  // namespace check
