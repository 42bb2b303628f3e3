#pragma once
// The record line under a grid, as Access's datasheet has it: the current
// row and the count ("Row 12.288 of 2.109.198"), or the count alone where no
// counted row is current ("2.109.198 rows"), "(Filtered)" after it while a
// filter narrows the rows ("Row 3 of 1.204 (Filtered)"), the counts grouped as the
// process-wide formats group them. It follows the grid as it moves, fills
// and is sorted.

#include <cstddef>
#include <functional>

class QLabel;
class QTableView;

namespace ui {

struct RecordPosition {
    std::size_t row = 0;  // 1-based; 0: no counted row is current
    std::size_t count = 0;
    bool filtered = false;  // the count is of the rows a filter shows
};

// `position` answers for the grid's current row (-1: none).
void followRecords(QTableView* grid, QLabel* line,
                   std::function<RecordPosition(int currentRow)> position);

}  // namespace ui
