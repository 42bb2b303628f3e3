/*
 * Narrows a row order to the rows whose cell passes one test, and keeps for a viewer both the full
 * order and the narrowed one. filterRows makes a key of the filter's value, then compares plain
 * integers or doubles where the column allows it, and otherwise a key for each cell through
 * passes(). Either way keepRows compacts the order in place. ShownRows takes the result through
 * narrowedTo() and marks it by row number, so a later sort can lay out the same rows anew.
 */
#include "rows/row_filter.h"

#include <algorithm>

#include "rows/cell_key.h"

namespace rows {
namespace {

// Equal as the operators read them: numbers, dates and times by value,
// NAN as NAN, texts by `equal`. Neither key is blank.
bool sameValue(const CellKey& cell, const CellKey& value, const text::TextsEqual& equal) {
    // Keys of different classes are never equal, so a cell kept as the text "5" does not equal the
    // number 5.
    if (cell.cls != value.cls) {
        return false;
    }
    switch (cell.cls) {
        case CellKey::Number:
            return compareNumbers(cell, value) == 0;
        case CellKey::NotANumber:
            return true;
        case CellKey::Text:
            // Identical bytes settle it without the call to `equal`, which may be empty; then
            // letter case is ignored instead.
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
    // Settled before the other tests, so a blank cell does not pass "Does Not Equal" either.
    if (cell.cls == CellKey::Empty) {
        return test == FilterTest::IsBlank;
    }
    switch (test) {
        case FilterTest::Equals:
            return sameValue(cell, value, equal);
        case FilterTest::DoesNotEqual:
            // Among cells that are not blank, the exact opposite of Equals: a text or NAN in a
            // column of numbers passes "does not equal 5", though it passes neither bound.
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
        // NAN and texts are offered no bounds, since passes() lets only numbers through those.
        case CellKey::NotANumber:
        case CellKey::Text:
            break;
    }
    return {FilterTest::Equals, FilterTest::DoesNotEqual};
}

namespace {

// Keeps the rows `keeps` says of, telling `looked` every 65,536 rows.
template <class Keeps>
void keepRows(RowOrder& order, Keeps keeps, const std::function<void(std::size_t)>& looked) {
    constexpr std::size_t kToldEvery = 65'536;
    std::size_t kept = 0;
    for (std::size_t begin = 0; begin < order.size(); begin += kToldEvery) {
        const std::size_t end = std::min(order.size(), begin + kToldEvery);
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t row = order[i];
            if (keeps(row)) {
                // `kept` never runs ahead of `i`, so no row is overwritten before it is read. If
                // `looked` throws, the order keeps its old length with its front already
                // overwritten, so the caller must not go on using it.
                order[kept++] = row;
            }
        }
        // Only full steps are told: with 100,000 rows `looked` is called once, at 65,536, and not
        // at the end.
        if (looked && end % kToldEvery == 0) {
            looked(end);
        }
    }
    order.resize(kept);
    order.shrink_to_fit();
}

// Keeps the cells of one type that pass a value test against `bound`
// (`value` reads a cell's): a loop of its own for each test. NAN equals
// nothing and passes no bound; a blank cell passes none of them.
template <class Value, class Read>
void keepValues(RowOrder& order, const Column& column, FilterTest test, Value bound, Read value,
                const std::function<void(std::size_t)>& looked) {
    // Asked before the value is read, because a NULL keeps a zero word and would otherwise pass as
    // 0.
    const auto blank = [&column](std::uint32_t row) { return column.cell(row) == Cell::Null; };
    switch (test) {
        case FilterTest::Equals:
            keepRows(
                order, [&](std::uint32_t r) { return !blank(r) && value(r) == bound; }, looked);
            return;
        case FilterTest::DoesNotEqual:
            keepRows(
                order, [&](std::uint32_t r) { return !blank(r) && !(value(r) == bound); }, looked);
            return;
        case FilterTest::AtMost:
            keepRows(
                order, [&](std::uint32_t r) { return !blank(r) && value(r) <= bound; }, looked);
            return;
        case FilterTest::AtLeast:
            keepRows(
                order, [&](std::uint32_t r) { return !blank(r) && value(r) >= bound; }, looked);
            return;
        case FilterTest::IsBlank:
        case FilterTest::IsNotBlank:
            // One test serves both: the row stays if being blank agrees with what was asked.
            // `bound` and `value` are not used.
            keepRows(
                order, [&](std::uint32_t r) { return blank(r) == (test == FilterTest::IsBlank); },
                looked);
            return;
    }
}

}  // namespace

void filterRows(RowOrder& order, const Column& column, const RowFilter& filter,
                const text::TextsEqual& equal, const std::function<void(std::size_t)>& looked) {
    using K = text::ValueKind;
    // Declared ahead of the key so that it lives as long as the key made with it.
    std::string digits;
    // A row number beyond the column is passed over, and the filter's text is used as if no row
    // were given.
    const CellKey value = filter.fromRow && *filter.fromRow < column.size()
                              ? keyOf(column, *filter.fromRow)
                              : shownKey(filter.value, column.kind(), digits);
    const K kind = column.kind();
    const FilterTest test = filter.test;
    const bool blankTest = test == FilterTest::IsBlank || test == FilterTest::IsNotBlank;
    // A column of values alone against a value of its own type: compared as
    // such, without a key a cell.
    const bool wholes = kind != K::Float && kind != K::Decimal && kind != K::Bit && value.isWhole;
    const bool doubles = kind == K::Float && value.cls == CellKey::Number;
    // A blank test may take this way for every typed kind, as it reads the cell's state and not
    // its word.
    if (column.valuesOnly() && (blankTest || wholes)) {
        keepValues(
            order, column, test, value.whole,
            [&column](std::uint32_t row) { return column.whole(row); }, looked);
        return;
    }
    if (column.valuesOnly() && doubles) {
        keepValues(
            order, column, test, value.number,
            [&column](std::uint32_t row) { return column.number(row); }, looked);
        return;
    }
    // What is left goes by keys: text columns, columns with texts among their values, and value
    // tests on decimals and Yes/No.
    keepRows(
        order, [&](std::uint32_t row) { return passes(keyOf(column, row), test, value, equal); },
        looked);
}

// `all` must hold the same rows as before, since kept_ is indexed by row number and not by
// position. With rows 1 and 3 kept, the new order 3, 2, 1, 0 shows 3, 1.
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
    // Marked afresh from `shown` alone, so filters add up only if the caller narrowed shown() and
    // not all().
    kept_.assign(all_.size(), false);
    for (const std::uint32_t row : shown) {
        kept_[row] = true;
    }
    shown_ = std::move(shown);
    // Set even when no row is left, so that shown() gives an empty order and not every row.
    filtered_ = true;
}

// all_ was sorted in full all along, so nothing needs sorting again. The swaps give the memory
// back.
void ShownRows::removeFilters() {
    filtered_ = false;
    RowOrder().swap(shown_);
    std::vector<bool>().swap(kept_);
}

}  // namespace rows
