#include "column_widths.h"

#include <algorithm>
#include <thread>

#include "rows/row_set.h"
#include "text_widths.h"
#include "threads/served.h"

namespace {

// The widest text of each column over rows [begin, end), telling `measured`
// every few thousand rows how many rows of the whole set are measured, taking
// the other parts as just as far.
std::vector<int> widestIn(const QFont& font, const rows::RowSet& rows, std::size_t begin,
                          std::size_t end, std::size_t parts,
                          const std::function<void(std::size_t measured)>& measured) {
    TextWidths textWidths(font);
    const std::size_t columns = rows.fieldCount();
    std::vector<int> widths(columns, 0);
    constexpr std::size_t kToldEvery = 4096;
    std::string scratch;
    for (std::size_t row = begin; row < end; ++row) {
        if ((row - begin) % kToldEvery == 0 && measured) {
            measured((row - begin) * parts + 1);
        }
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string_view v = rows.shown(row, c, scratch);
            // Most texts of a column are surely no wider than its widest so far.
            if (!v.empty() && !textWidths.atMost(v, widths[c])) {
                widths[c] = std::max(widths[c], textWidths.width(v));
            }
        }
    }
    return widths;
}

}  // namespace

std::vector<int> widestTexts(const QFont& font, const rows::RowSet& rows,
                             const std::function<void(std::size_t measured)>& measured) {
    // A large set is measured in two halves side by side: the operator waits
    // for it before the viewer shows.
    constexpr std::size_t kHalvedFrom = 65536;
    const std::size_t count = rows.rowCount();
    if (count < kHalvedFrom || std::thread::hardware_concurrency() < 2) {
        return widestIn(font, rows, 0, count, 1, measured);
    }
    const std::size_t half = count / 2;
    // This runs on the run's worker, not on the window's thread: its second
    // half starts as the core's threads do (a QThread held 24 MiB more of a
    // million rows' measuring after it ended). What either half throws (out
    // of memory) comes back here once both have ended.
    std::vector<int> widths;
    std::vector<int> second;
    threads::bothAtOnce([&] { widths = widestIn(font, rows, 0, half, 2, measured); },
                        [&] { second = widestIn(font, rows, half, count, 2, {}); });
    for (std::size_t c = 0; c < widths.size(); ++c) {
        widths[c] = std::max(widths[c], second[c]);
    }
    return widths;
}
