#pragma once
// The driver's values of many rows turned into typed columns
// (rows/column.h) on a thread of its own, while the reading thread goes on
// reading at the driver's pace. Only the ODBC layer includes this.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rows/column.h"
#include "threads/hand_off.h"
#include "threads/served.h"

namespace odbc::detail {

// Rows as the driver gave them: a double where the column's value was read
// as one, otherwise the UTF-16 units of the value's text; value by value,
// row after row.
struct DriverRows {
    std::u16string units;
    std::vector<std::size_t> ends;  // of each value's units
    std::vector<double> numbers;
    std::vector<std::uint8_t> isNumber;  // a value: its double is the next of numbers

    void clear() {
        units.clear();
        ends.clear();
        numbers.clear();
        isNumber.clear();
    }
    // Drops the values from `values` on: a row read only in part.
    void keepValues(std::size_t values);
};

class TypedColumns {
  public:
    // Appends to `columns` until finish(): nothing else may touch them
    // meanwhile.
    explicit TypedColumns(std::vector<rows::Column>& columns);
    // Turns what was handed on and ends the thread.
    ~TypedColumns();
    TypedColumns(const TypedColumns&) = delete;
    TypedColumns& operator=(const TypedColumns&) = delete;

    // The rows to fill next, empty; only whole rows are handed on.
    DriverRows& filling() { return filling_; }
    // Hands the rows filled on, and waits while two of them wait already.
    // Throws as finish() does once the turning has failed.
    void handOn();
    // Hands on the rest and waits until every value is appended. Throws what
    // the turning threw (out of memory).
    void finish();

  private:
    void turn(const DriverRows& rows);

    std::vector<rows::Column>& columns_;
    DriverRows filling_;
    // Turned already, for the reading to fill again.
    threads::HandOff<DriverRows> spare_;
    // Handed on, at most two at a time: the reading waits for the turning
    // rather than keep the driver's values of the whole result. Last: its
    // thread starts once the rest is there.
    threads::Served<DriverRows> turning_;
};

}  // namespace odbc::detail
