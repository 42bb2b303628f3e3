#include "column_widths.h"

#include <algorithm>

#include "odbc/row_set.h"
#include "text_widths.h"

std::vector<int> widestTexts(const QFont& font, const odbc::RowSet& rows,
                             const std::function<void(std::size_t measured)>& measured) {
    TextWidths textWidths(font);
    const std::size_t columns = rows.fieldCount();
    std::vector<int> widths(columns, 0);
    constexpr std::size_t kToldEvery = 4096;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        if (row % kToldEvery == 0 && measured) {
            measured(row + 1);
        }
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string_view v = rows.value(row, c);
            // Most texts of a column are surely no wider than its widest so far.
            if (!v.empty() && !textWidths.atMost(v, widths[c])) {
                widths[c] = std::max(widths[c], textWidths.width(v));
            }
        }
    }
    return widths;
}
