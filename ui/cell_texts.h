#pragma once
// A grid model's cells as texts, read without a QString per cell: what a
// copy, a search and an export of a million rows go through.

#include <functional>
#include <string>
#include <string_view>

#include "text/copied_cells.h"

namespace ui {

// A cell's text as the grid shows it, in UTF-8; the text lies in what the
// reader reads or in `scratch`.
using CellReader = std::function<std::string_view(int row, int column, std::string& scratch)>;

// How Excel is to take a copied cell: a number or date with its format, or
// a text.
using TypeReader = std::function<text::CopiedType(int row, int column)>;

// A grid model that hands out a cell's text as the grid shows it.
class CellTexts {
  public:
    virtual std::string_view cellText(int row, int column, std::string& scratch) const = 0;
    // The cells as they are now, to be read on another thread while the grid
    // goes on changing (sorted, more rows listed). What the reader reads
    // outlives it or stays while the grid is copied (see copying()).
    virtual CellReader frozenCells() const = 0;
    // The cells' types for a copy, read as cellText() and frozenCells() read
    // the texts; none (every cell a text) unless the model knows them.
    virtual TypeReader cellTypes() const { return {}; }
    // Whether a cell of `column` may show a text that holds `wanted` (a
    // find passes the others over); by default, any.
    virtual bool mayShow(int /*column*/, std::string_view /*wanted*/, bool /*matchCase*/) const {
        return true;
    }
    virtual TypeReader frozenTypes() const { return {}; }

  protected:
    ~CellTexts() = default;
};

}  // namespace ui
