#include "odbc/display_texts.h"

#include "text/utf.h"

namespace odbc::detail {

DisplayTexts::DisplayTexts(const std::vector<text::ValueKind>& kinds, text::ChunkedTextList& cells)
    : kinds_(kinds), cells_(cells), thread_([this] { turnAll(); }) {}

DisplayTexts::~DisplayTexts() {
    try {
        finish();
    } catch (...) {
        // Thrown by finish() where it is called; the thread has ended.
    }
}

void DisplayTexts::handOn() {
    if (!waiting_.put(std::move(filling_))) {
        finish();  // throws the turning's failure
    }
    filling_ = spare_.tryTake().value_or(DriverRows());
    filling_.clear();
}

void DisplayTexts::finish() {
    if (!thread_.joinable()) {
        return;
    }
    if (!filling_.ends.empty()) {
        waiting_.put(std::move(filling_));
        filling_.clear();
    }
    waiting_.close();
    thread_.join();
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void DisplayTexts::turnAll() {
    while (std::optional<DriverRows> rows = waiting_.take()) {
        try {
            turn(*rows);
        } catch (...) {
            failure_ = std::current_exception();
            waiting_.stop();  // the reading hears of it at its next hand-on
            return;
        }
        spare_.put(std::move(*rows));
    }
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
