#pragma once
// Cells copied for Excel and e-mail: the same block as plain text (one line
// per row, cells separated by tabs) and as an HTML table. Excel reads a
// plain cell that holds a tab, a line break or a double quote only when it
// is enclosed in double quotes with inner quotes doubled. In HTML a number
// or a date goes with its value and number format, as Excel copies its own
// (Excel sums them); every other cell is marked as text, so that "0012"
// stays exactly as the grid shows it instead of being read as a number.

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// How Excel takes a copied cell: as the text shown, or as a number (a
// date: Excel's serial day) in one of Excel's number formats.
struct CopiedType {
    enum class Format : std::uint8_t { Text, Integer, General, Date, DateTime, Time };
    Format format = Format::Text;
    double value = 0;
};

struct CopiedCells {
    std::string plain;  // UTF-8, CR LF after every row
    std::string html;   // UTF-8, a whole document with one table
};

class CellCopier {
  public:
    // Adds a row of cells, in the order given.
    void beginRow();
    void addCell(std::string_view text, const CopiedType& type = {});

    CopiedCells finish();

  private:
    CopiedCells out_;
    bool firstCell_ = true;
    bool open_ = false;
};

}  // namespace text
