#pragma once
// Copying a grid's cells on into Excel or an e-mail: Ctrl+C and the context
// menu's "Copy" put the selected cells on the clipboard as tab-separated text
// and as an HTML table, the texts exactly as the grid shows them; Ctrl+A
// selects every cell.

#include <functional>
#include <string>
#include <string_view>

#include "text/copied_cells.h"

class QTableView;

namespace ui {

class Activities;

// A cell's text as the grid shows it, in UTF-8; the text lies in what the
// reader reads or in `scratch`.
using CellReader = std::function<std::string_view(int row, int column, std::string& scratch)>;

// A grid model that hands out a cell's text as the grid shows it, without a
// QString per cell: a copy of a million rows stays quick.
class CellTexts {
  public:
    virtual std::string_view cellText(int row, int column, std::string& scratch) const = 0;
    // The cells as they are now, to be read on another thread while the grid
    // goes on changing (sorted, more rows listed). What the reader reads
    // outlives it or stays while the grid is copied (see copying()).
    virtual CellReader frozenCells() const = 0;

  protected:
    ~CellTexts() = default;
};

// A large copy runs as one of the window's `activities` (its wait label
// shows meanwhile).
void allowCopy(QTableView* grid, Activities* activities);

// The rows and columns that hold a selected cell, rows in order and columns
// in the grid's current order (a dragged column moves with it); a cell of
// that block that is not selected stays empty.
text::CopiedCells selectedCells(const QTableView* grid);

// Puts the selected cells on the clipboard. A large selection of a model
// with CellTexts is copied on a thread of its own while the window goes on
// answering; its texts are those of the moment of the copy, and the
// clipboard holds them once copying() has turned false.
void copySelection(QTableView* grid, Activities* activities);

// Whether a copy of `grid`'s cells is still being made.
bool copying(const QTableView* grid);

}  // namespace ui
