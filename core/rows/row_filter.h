#pragma once
// Filter by selection, as an Access datasheet narrows its rows: keep the
// rows whose cell in one column equals the operator's value, differs from
// it, lies at or below it, at or above it, or is blank (or not). Cells
// compare as their column keeps them (rows/cell_key.h): numbers, dates and
// times by value, texts as the operators' language takes two texts to be
// equal. A blank cell (NULL or empty) passes only "Is Blank", as a database
// leaves a NULL out of every comparison. Filters add up: each narrows what
// the last left, in the order shown.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rows/row_order.h"
#include "text/collation.h"

namespace rows {

enum class FilterTest { Equals, DoesNotEqual, AtMost, AtLeast, IsBlank, IsNotBlank };

struct RowFilter {
    std::size_t column = 0;
    FilterTest test = FilterTest::Equals;
    // The value as the operators see it; none for the blank tests.
    std::string value;
    // The row whose cell the value was taken from (Filter by Selection): its
    // kept value is compared, not its shown text, which may round it.
    std::optional<std::uint32_t> fromRow;
};

// The tests a cell offers, in the order a menu lists them: a blank cell
// "Is Blank" and "Is Not Blank"; any other "Equals" and "Does Not Equal",
// and a number, date or time also the two bounds.
std::vector<FilterTest> testsOffered(const Column& column, std::size_t row);

// Keeps of `order` the rows whose cell of `column` passes `filter`, in their
// order. Texts are equal as `equal` says (without one, as their bytes are
// with the case of A to Z ignored); `looked` is told of the rows looked at
// so far every 65,536 rows, and may throw to stop.
void filterRows(RowOrder& order, const Column& column, const RowFilter& filter,
                const text::TextsEqual& equal = {},
                const std::function<void(std::size_t looked)>& looked = {});

// The rows a viewer shows: every row in the order it is sorted in (or read
// in), and of them those the filters leave. A sort orders every row, so
// that once the filters are removed every row is in that order; the rows
// left are marked one bit a row.
class ShownRows {
  public:
    explicit ShownRows(std::size_t rows = 0) : all_(readOrder(rows)) {}

    const RowOrder& all() const { return all_; }
    const RowOrder& shown() const { return filtered_ ? shown_ : all_; }
    bool filtered() const { return filtered_; }
    // Whether the row `row` of the set is shown.
    bool shows(std::uint32_t row) const { return !filtered_ || kept_[row]; }
    // One bit a row of the set, set where it is shown; none while unfiltered.
    const std::vector<bool>& kept() const { return kept_; }
    std::size_t rowCount() const { return all_.size(); }

    // Every row in a new order (a sort's): the filters stay.
    void sortedAs(RowOrder all);
    // What a further filter left of shown(), in its order.
    void narrowedTo(RowOrder shown);
    void removeFilters();

  private:
    RowOrder all_;
    RowOrder shown_;
    std::vector<bool> kept_;  // by the row of the set, while filtered_
    bool filtered_ = false;
};

}  // namespace rows
