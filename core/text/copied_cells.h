#pragma once
// Cells copied for Excel and e-mail: the same block as plain text (one line
// per row, cells separated by tabs) and as an HTML table. Excel reads a
// plain cell that holds a tab, a line break or a double quote only when it
// is enclosed in double quotes with inner quotes doubled; in HTML every
// cell is marked as text (one style for all), so that "770,11" and "20.11.2018" stay exactly
// as the grid shows them instead of being read as numbers or dates.

#include <string>
#include <string_view>

namespace text {

struct CopiedCells {
    std::string plain;  // UTF-8, CR LF after every row
    std::string html;   // UTF-8, a whole document with one table
};

class CellCopier {
  public:
    // Adds a row of cells, in the order given.
    void beginRow();
    void addCell(std::string_view text);

    CopiedCells finish();

  private:
    CopiedCells out_;
    bool firstCell_ = true;
    bool open_ = false;
};

}  // namespace text
