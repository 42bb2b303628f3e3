#pragma once
// Copying a grid's cells on into Excel or an e-mail: Ctrl+C and the context
// menu's "Copy" put the selected cells on the clipboard as tab-separated text
// and as an HTML table, the texts exactly as the grid shows them; Ctrl+A
// selects every cell.

#include "cell_texts.h"
#include "text/copied_cells.h"

class QTableView;

namespace ui {

class Activities;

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
