#pragma once
// Copying a grid's cells on into Excel or an e-mail: Ctrl+C and the context
// menu's "Copy" put the selected cells on the clipboard as tab-separated text
// and as an HTML table, the texts exactly as the grid shows them; Ctrl+A
// selects every cell.

#include <string>
#include <string_view>

#include "text/copied_cells.h"

class QLabel;
class QTableView;

namespace ui {

// A grid model that hands out a cell's text as the grid shows it, in UTF-8,
// without a QString per cell: a copy of a million rows stays quick. The
// text lies in the model or in `scratch`.
class CellTexts {
  public:
    virtual std::string_view cellText(int row, int column, std::string& scratch) const = 0;

  protected:
    ~CellTexts() = default;
};

// `wait` (the window's red label) is shown while a large copy runs.
void allowCopy(QTableView* grid, QLabel* wait);

// The rows and columns that hold a selected cell, rows in order and columns
// in the grid's current order (a dragged column moves with it); a cell of
// that block that is not selected stays empty.
text::CopiedCells selectedCells(const QTableView* grid);

// Puts the selected cells on the clipboard.
void copySelection(QTableView* grid, QLabel* wait);

}  // namespace ui
