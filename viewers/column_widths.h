#pragma once
// The widest display text of each column of a row set, over every row, in
// the viewers' font: what fits the viewer's columns. It measures on any
// thread (Qt's fonts measure outside the GUI thread), so the run measures
// on its worker while the window goes on painting.

#include <QFont>
#include <cstddef>
#include <functional>
#include <vector>

namespace rows {
class RowSet;
}

// Tells `measured` how many rows so far, every few thousand rows.
std::vector<int> widestTexts(const QFont& font, const rows::RowSet& rows,
                             const std::function<void(std::size_t measured)>& measured = {});
