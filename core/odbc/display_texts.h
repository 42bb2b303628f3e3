#pragma once
// The driver's values of many rows turned into the texts the operators see
// (UTF-8, the process-wide formats) on a thread of its own, while the
// reading thread goes on reading at the driver's pace. Only the ODBC layer
// includes this.

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "text/chunked_text_list.h"
#include "text/typed_text.h"
#include "threads/hand_off.h"
#include "threads/served.h"

namespace odbc::detail {

// Rows as the driver gave them: the UTF-16 units of every value one after
// the other, and where each value ends.
struct DriverRows {
    std::u16string units;
    std::vector<std::size_t> ends;

    void clear() {
        units.clear();
        ends.clear();
    }
};

class DisplayTexts {
  public:
    // Appends to `cells` until finish(): nothing else may touch it meanwhile.
    DisplayTexts(const std::vector<text::ValueKind>& kinds, text::ChunkedTextList& cells);
    // Turns what was handed on into texts and ends the thread.
    ~DisplayTexts();
    DisplayTexts(const DisplayTexts&) = delete;
    DisplayTexts& operator=(const DisplayTexts&) = delete;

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

    const std::vector<text::ValueKind>& kinds_;
    text::ChunkedTextList& cells_;
    DriverRows filling_;
    // Turned already, for the reading to fill again.
    threads::HandOff<DriverRows> spare_;
    // Handed on, at most two at a time: the reading waits for the turning
    // rather than keep the driver's values of the whole result. Last: its
    // thread starts once the rest is there.
    threads::Served<DriverRows> turning_;
};

}  // namespace odbc::detail
