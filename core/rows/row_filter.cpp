#include "rows/row_filter.h"

#include "rows/cell_key.h"

namespace rows {
namespace {

// Equal as the operators read them: numbers, dates and times by value,
// NAN as NAN, texts by `equal`. Neither key is blank.
bool sameValue(const CellKey& cell, const CellKey& value, const text::TextsEqual& equal) {
    if (cell.cls != value.cls) {
        return false;
    }
    switch (cell.cls) {
        case CellKey::Number:
            return compareNumbers(cell, value) == 0;
        case CellKey::NotANumber:
            return true;
        case CellKey::Text:
            return cell.text == value.text ||
                   (equal ? equal(cell.text, value.text)
                          : text::equalLetterCaseAside(cell.text, value.text));
        case CellKey::Empty:
            break;
    }
    return false;
}

bool passes(const CellKey& cell, FilterTest test, const CellKey& value,
            const text::TextsEqual& equal) {
    if (cell.cls == CellKey::Empty) {
        return test == FilterTest::IsBlank;
    }
    switch (test) {
        case FilterTest::Equals:
            return sameValue(cell, value, equal);
        case FilterTest::DoesNotEqual:
            return !sameValue(cell, value, equal);
        case FilterTest::AtMost:
            return cell.cls == CellKey::Number && value.cls == CellKey::Number &&
                   compareNumbers(cell, value) <= 0;
        case FilterTest::AtLeast:
            return cell.cls == CellKey::Number && value.cls == CellKey::Number &&
                   compareNumbers(cell, value) >= 0;
        case FilterTest::IsBlank:
            return false;
        case FilterTest::IsNotBlank:
            return true;
    }
    return false;
}

}  // namespace

std::vector<FilterTest> testsOffered(const Column& column, std::size_t row) {
    switch (keyOf(column, row).cls) {
        case CellKey::Empty:
            return {FilterTest::IsBlank, FilterTest::IsNotBlank};
        case CellKey::Number:
            return {FilterTest::Equals, FilterTest::DoesNotEqual, FilterTest::AtMost,
                    FilterTest::AtLeast};
        case CellKey::NotANumber:
        case CellKey::Text:
            break;
    }
    return {FilterTest::Equals, FilterTest::DoesNotEqual};
}

void filterRows(RowOrder& order, const Column& column, const RowFilter& filter,
                const text::TextsEqual& equal, const std::function<void(std::size_t)>& looked) {
    constexpr std::size_t kToldEvery = 65'536;
    std::string digits;
    const CellKey value = filter.fromRow && *filter.fromRow < column.size()
                              ? keyOf(column, *filter.fromRow)
                              : shownKey(filter.value, column.kind(), digits);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t row = order[i];
        if (passes(keyOf(column, row), filter.test, value, equal)) {
            order[kept++] = row;
        }
        if (looked && (i + 1) % kToldEvery == 0) {
            looked(i + 1);
        }
    }
    order.resize(kept);
    order.shrink_to_fit();
}

void ShownRows::sortedAs(RowOrder all) {
    all_ = std::move(all);
    if (filtered_) {
        shown_.clear();
        for (const std::uint32_t row : all_) {
            if (kept_[row]) {
                shown_.push_back(row);
            }
        }
    }
}

void ShownRows::narrowedTo(RowOrder shown) {
    kept_.assign(all_.size(), false);
    for (const std::uint32_t row : shown) {
        kept_[row] = true;
    }
    shown_ = std::move(shown);
    filtered_ = true;
}

void ShownRows::removeFilters() {
    filtered_ = false;
    RowOrder().swap(shown_);
    std::vector<bool>().swap(kept_);
}

}  // namespace rows
