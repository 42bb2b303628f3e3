/*
 * Turns the driver's texts into typed cells and gives them back as texts to show or to search.
 * appendDriverText picks the append call that suits the column's kind, and each call adds one row.
 * A text column uses texts_ alone; a typed column keeps states_ and words_ in step, and a decimal
 * column texts_ as well, so an append call must match the kind. shown() makes the text again from
 * those buffers, and mayShow() goes by the kind to rule a search out before a text is made.
 */
#include "rows/column.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "rows/moment.h"
#include "text/date_time_text.h"

namespace rows {

using text::ValueKind;

// A NULL in a text column is an empty text and nothing more. A decimal column takes an empty text
// besides its state and zero word, so that row n stays at place n in all three buffers.
void Column::appendNull() {
    if (kind_ == ValueKind::Text || kind_ == ValueKind::Decimal) {
        texts_.append({});
    }
    if (kind_ != ValueKind::Text) {
        states_.push_back(static_cast<std::uint8_t>(Cell::Null));
        words_.push_back(0);
    }
}

void Column::appendText(std::string_view text) {
    if (kind_ == ValueKind::Text) {
        texts_.append(text);
        return;
    }
    // An empty text is NULL in a typed column too and does not count in textCells_, so it does not
    // make valuesOnly() false.
    states_.push_back(static_cast<std::uint8_t>(text.empty() ? Cell::Null : Cell::Text));
    textCells_ += text.empty() ? 0 : 1;
    if (kind_ == ValueKind::Decimal) {
        words_.push_back(0);
    } else {
        // Taken before the append below, so the size is the place the new text gets: with two
        // texts kept, the third is at 2.
        words_.push_back(static_cast<std::int64_t>(texts_.size()));
    }
    texts_.append(text);
}

// Leaves texts_ alone, so it must not be called on a text column, whose rows are counted there,
// nor on a decimal column, whose texts would fall out of step with its rows.
void Column::appendWhole(std::int64_t value) {
    states_.push_back(static_cast<std::uint8_t>(Cell::Value));
    words_.push_back(value);
}

void Column::appendFloat(double value) {
    states_.push_back(static_cast<std::uint8_t>(Cell::Value));
    // The bits are kept, not a rounded number. number() turns them back; whole() would give them
    // as an unrelated integer.
    words_.push_back(std::bit_cast<std::int64_t>(value));
}

void Column::appendDecimal(std::string_view digits, double near) {
    states_.push_back(static_cast<std::uint8_t>(Cell::Value));
    words_.push_back(std::bit_cast<std::int64_t>(near));
    texts_.append(digits);
}

double Column::number(std::size_t row) const {
    return std::bit_cast<double>(words_[row]);
}

std::string_view Column::text(std::size_t row) const {
    if (kind_ == ValueKind::Text || kind_ == ValueKind::Decimal) {
        return texts_[row];
    }
    // Only a Cell::Text has a place in words_. For a value the word is the value itself and must
    // not be used as an index.
    return cell(row) == Cell::Text ? texts_[static_cast<std::size_t>(words_[row])]
                                   : std::string_view();
}

// The view points into texts_ or `scratch` and holds until that buffer changes, so a caller that
// keeps two results at once needs two scratch strings.
std::string_view Column::shown(std::size_t row, std::string& scratch) const {
    if (kind_ == ValueKind::Text) {
        return texts_[row];  // NULL is empty
    }
    const Cell c = cell(row);
    if (c == Cell::Null) {
        return {};
    }
    if (c == Cell::Text) {
        return text(row);
    }
    // appendShownMoment adds to the string instead of replacing it, so the text of an earlier row
    // must go first.
    scratch.clear();
    switch (kind_) {
        case ValueKind::Integer: {
            // The longest value, "-9223372036854775808", has 20 characters, so to_chars cannot run
            // out of room and its error is not looked at.
            char buffer[24];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, words_[row]).ptr;
            scratch.assign(buffer, end);
            break;
        }
        case ValueKind::Float:
            scratch = text::floatText(number(row));
            break;
        case ValueKind::Decimal:
            text::decimalText(texts_[row], scratch);
            break;
        case ValueKind::Date:
        case ValueKind::Time:
        case ValueKind::Timestamp:
            appendShownMoment(words_[row], kind_, scratch);
            break;
        case ValueKind::Bit:
            scratch = words_[row] != 0 ? "True" : "False";
            break;
        case ValueKind::Text:
            break;
    }
    return scratch;
}

void Column::release() {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<std::uint8_t>().swap(states_);
    std::vector<std::int64_t>().swap(words_);
    texts_.release();
    textCells_ = 0;
}

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The characters the texts of values of `kind` are made of.
std::string alphabetOf(ValueKind kind) {
    const text::FormatSettings& f = text::formatSettings();
    std::string chars = "0123456789-";
    switch (kind) {
        case ValueKind::Integer:
            break;
        case ValueKind::Float:
            chars += ".,EINFA+";
            chars += f.decimalSeparator;
            break;
        case ValueKind::Decimal:
            chars += ".,";
            chars += f.decimalSeparator;
            break;
        case ValueKind::Date:
        case ValueKind::Time:
        case ValueKind::Timestamp:
            // Every character of the formats too: a pattern's own are copied.
            chars += ' ';
            chars += f.dateSeparator;
            chars += f.timeSeparator;
            chars += f.shortDateFormat;
            chars += f.longTimeFormat;
            break;
        case ValueKind::Bit:
            // Replaces the digits instead of adding to them: the letters of "True" and "False",
            // the two texts shown() gives.
            chars = "TrueFals";
            break;
        case ValueKind::Text:
            break;
    }
    return chars;
}

}  // namespace

// Tests which characters occur, not their order, so true means only "perhaps": "9-9" passes for a
// column of integers, while "9x" is ruled out at the "x". An empty `wanted` gives true.
bool mayShow(const Column& column, std::string_view wanted, bool matchCase) {
    if (!column.valuesOnly()) {
        return true;
    }
    std::string alphabet = alphabetOf(column.kind());
    if (!matchCase) {
        std::transform(alphabet.begin(), alphabet.end(), alphabet.begin(), lowerAscii);
    }
    for (const char c : wanted) {
        if ((static_cast<unsigned char>(c) & 0x80) != 0) {
            // The texts are ASCII; beyond it a letter may fold to one of
            // them (the Kelvin sign to "k") when the case is aside.
            if (matchCase) {
                return false;
            }
            continue;
        }
        if (alphabet.find(matchCase ? c : lowerAscii(c)) == std::string::npos) {
            return false;
        }
    }
    return true;
}

void appendDriverText(Column& column, std::string_view value) {
    if (value.empty()) {
        column.appendNull();
        return;
    }
    const ValueKind kind = column.kind();
    switch (kind) {
        case ValueKind::Text:
            column.appendText(value);
            return;
        case ValueKind::Integer: {
            std::int64_t whole = 0;
            const char* end = value.data() + value.size();
            // The whole text must be read and must fit 64 bits. "12.5" stops at the point and
            // "9223372036854775808" is out of range, so both are kept as texts, not cut short.
            if (const auto [stop, error] = std::from_chars(value.data(), end, whole);
                error == std::errc() && stop == end && value[0] != '+') {
                column.appendWhole(whole);
                return;
            }
            break;
        }
        case ValueKind::Float: {
            double number = 0;
            const char* end = value.data() + value.size();
            // The same rule for doubles: "1,5" stops at the comma and "1e400" is out of range, so
            // both stay texts.
            if (const auto [stop, error] = std::from_chars(value.data(), end, number);
                error == std::errc() && stop == end) {
                column.appendFloat(number);
                return;
            }
            break;
        }
        case ValueKind::Decimal: {
            // One buffer a thread, reused from call to call, so threads that fill different
            // columns do not share it.
            thread_local std::string digits;
            if (text::canonicalDecimal(value, digits)) {
                double near = 0;
                // Read from the canonical digits, not from `value`, so the double that orders the
                // cell comes from the same digits that are kept.
                std::from_chars(digits.data(), digits.data() + digits.size(), near);
                column.appendDecimal(digits, near);
                return;
            }
            break;
        }
        case ValueKind::Date:
        case ValueKind::Time:
        case ValueKind::Timestamp:
            if (std::int64_t moment = 0; readDriverMoment(value, kind, moment)) {
                column.appendWhole(moment);
                return;
            }
            break;
        case ValueKind::Bit:
            // Other spellings, such as "-1" or "True", are no value here and go on as texts.
            if (value == "0" || value == "1") {
                column.appendWhole(value == "1" ? 1 : 0);
                return;
            }
            break;
    }
    // As the operators saw it before: shown by the kind's rule where that
    // reads it ("31.02.2018"), otherwise as the driver gave it.
    thread_local std::string shown;
    // A copy, since toDisplayText changes the string in place and `value` is only a view.
    shown.assign(value);
    text::toDisplayText(kind, shown);
    column.appendText(shown);
}

}  // namespace rows
