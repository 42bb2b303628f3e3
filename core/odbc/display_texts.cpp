#include "odbc/display_texts.h"

#include "text/utf.h"

namespace odbc::detail {

DisplayTexts::DisplayTexts(const std::vector<text::ValueKind>& kinds, text::ChunkedTextList& cells)
    : kinds_(kinds),
      cells_(cells),
      turning_(
          [this](DriverRows& rows) {
              turn(rows);
              spare_.put(std::move(rows));
          },
          2) {}

DisplayTexts::~DisplayTexts() {
    try {
        finish();
    } catch (...) {
        // Thrown by finish() where it is called; the thread has ended.
    }
}

void DisplayTexts::handOn() {
    if (!turning_.put(std::move(filling_))) {
        finish();  // throws the turning's failure
    }
    filling_ = spare_.tryTake().value_or(DriverRows());
    filling_.clear();
}

void DisplayTexts::finish() {
    if (!filling_.ends.empty()) {
        turning_.put(std::move(filling_));
        filling_.clear();
    }
    turning_.finish();
}

void DisplayTexts::turn(const DriverRows& rows) {
    std::string value;
    std::size_t begin = 0;
    std::size_t column = 0;
    for (const std::size_t end : rows.ends) {
        value.clear();
        text::appendUtf8(value, rows.units.data() + begin, end - begin);
        text::toDisplayText(kinds_[column], value);
        cells_.append(value);
        begin = end;
        column = column + 1 == kinds_.size() ? 0 : column + 1;
    }
}

}  // namespace odbc::detail
