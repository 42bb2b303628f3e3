#include "column_widths.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "rows/moment.h"
#include "rows/row_set.h"
#include "text_widths.h"
#include "threads/served.h"

namespace {

// A column whose texts each take one of a few shapes, where every text of a
// shape is as wide as any other when the font's digits are alike: an
// integer's by its sign and its count of digits; a date's, a time's and a
// date-time's by the parts it shows. Each shape is measured once, by the
// first text of it, instead of making and measuring every cell's text.
class Shapes {
  public:
    static bool apply(const rows::Column& column, TextWidths& widths) {
        using K = text::ValueKind;
        const K kind = column.kind();
        return column.valuesOnly() &&
               (kind == K::Integer || kind == K::Date || kind == K::Time || kind == K::Timestamp) &&
               widths.digitsAlike(".:- ");
    }

    // Notes the shape of a value's cell.
    void note(const rows::Column& column, std::size_t row) {
        if (column.cell(row) != rows::Cell::Value) {
            return;
        }
        const std::int64_t v = column.whole(row);
        std::size_t shape = 0;
        if (column.kind() == text::ValueKind::Integer) {
            // Sign and digits: 0..19 non-negative, 20..39 negative.
            std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : v;
            std::size_t digits = 1;
            while (magnitude >= 10) {
                magnitude /= 10;
                ++digits;
            }
            shape = (v < 0 ? 20 : 0) + digits - 1;
        } else if (column.kind() != text::ValueKind::Time) {
            shape = rows::onDayZero(v) ? 0 : v % rows::kMicrosPerDay == 0 ? 1 : 2;
        }
        if (!firstRow_[shape]) {
            firstRow_[shape] = row;
        }
    }

    int widest(const rows::Column& column, TextWidths& widths) const {
        int widest = 0;
        std::string scratch;
        for (const std::optional<std::size_t>& row : firstRow_) {
            if (row) {
                widest = std::max(widest, widths.width(column.shown(*row, scratch), true));
            }
        }
        return widest;
    }

  private:
    std::array<std::optional<std::size_t>, 40> firstRow_{};
};

// Values of a column measured lately, so that a date or a time repeated
// (a column of 2M dates holds some thousands of days) is made into its text
// and measured once: a slot a value, the last value that fell into it.
class Lately {
  public:
    static bool apply(const rows::Column& column) {
        using K = text::ValueKind;
        const K kind = column.kind();
        return kind == K::Date || kind == K::Time || kind == K::Timestamp;
    }
    // Whether the value was measured lately; remembers it from now on.
    bool seen(std::int64_t value) {
        const auto hashed = static_cast<std::uint64_t>(value) * 0x9E3779B97F4A7C15ULL;
        std::optional<std::int64_t>& slot = slots_[hashed >> (64 - kBits)];
        const bool was = slot == value;
        slot = value;
        return was;
    }

  private:
    static constexpr int kBits = 12;
    std::vector<std::optional<std::int64_t>> slots_ =
        std::vector<std::optional<std::int64_t>>(std::size_t{1} << kBits);
};

// The widest text of each column over rows [begin, end), telling `measured`
// every few thousand rows how many rows of the whole set are measured, taking
// the other parts as just as far.
std::vector<int> widestIn(const QFont& font, const rows::RowSet& rows, std::size_t begin,
                          std::size_t end, std::size_t parts,
                          const std::function<void(std::size_t measured)>& measured) {
    TextWidths textWidths(font);
    const std::size_t columns = rows.fieldCount();
    std::vector<int> widths(columns, 0);
    std::vector<std::optional<Shapes>> shapes(columns);
    std::vector<std::optional<Lately>> lately(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        if (Shapes::apply(rows.column(c), textWidths)) {
            shapes[c].emplace();
        } else if (Lately::apply(rows.column(c))) {
            lately[c].emplace();
        }
    }
    constexpr std::size_t kToldEvery = 4096;
    std::string scratch;
    for (std::size_t row = begin; row < end; ++row) {
        if ((row - begin) % kToldEvery == 0 && measured) {
            measured((row - begin) * parts + 1);
        }
        for (std::size_t c = 0; c < columns; ++c) {
            const rows::Column& column = rows.column(c);
            if (shapes[c]) {
                shapes[c]->note(column, row);
                continue;
            }
            if (lately[c] && column.cell(row) == rows::Cell::Value &&
                lately[c]->seen(column.whole(row))) {
                continue;
            }
            const std::string_view v = rows.shown(row, c, scratch);
            // Most texts of a column are surely no wider than its widest so far.
            if (!v.empty() && !textWidths.atMost(v, widths[c])) {
                // A number's or a date's text is made in `scratch` anew for
                // each cell.
                widths[c] = std::max(widths[c], textWidths.width(v, v.data() == scratch.data()));
            }
        }
    }
    for (std::size_t c = 0; c < columns; ++c) {
        if (shapes[c]) {
            widths[c] = shapes[c]->widest(rows.column(c), textWidths);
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
