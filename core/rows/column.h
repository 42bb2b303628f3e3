#pragma once
// One column of a row set, each value kept as its kind holds it: integers
// as 64-bit integers, doubles as doubles, exact decimals as their digits
// (and a double beside them that orders them), dates and times as
// microseconds (rows/moment.h), Yes/No as 0 and 1, texts as UTF-8. A value
// the driver gave as a text that is no value of the column's kind (a day
// its month does not have, a number stored as a text) is kept as the text
// the operators see, so that nothing is lost or turned into another value.
// Flat buffers, no heap object a cell; append-only, then read by any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/chunked_text_list.h"
#include "text/typed_text.h"

namespace rows {

enum class Cell : std::uint8_t { Null, Value, Text };

class Column {
  public:
    explicit Column(text::ValueKind kind = text::ValueKind::Text) : kind_(kind) {}

    text::ValueKind kind() const { return kind_; }
    std::size_t size() const {
        return kind_ == text::ValueKind::Text ? texts_.size() : states_.size();
    }

    void appendNull();
    // A text column's value (NULL is empty); in a column of another kind, a
    // value that is none of it, as the operators see it.
    void appendText(std::string_view text);
    // Integer, Bit (0 or 1), Date, Time, Timestamp (microseconds).
    void appendWhole(std::int64_t value);
    void appendFloat(double value);
    // Exact digits as text::canonicalDecimal writes them ("-770.11").
    void appendDecimal(std::string_view digits, double near);

    Cell cell(std::size_t row) const {
        if (kind_ == text::ValueKind::Text) {
            return texts_[row].empty() ? Cell::Null : Cell::Text;
        }
        return static_cast<Cell>(states_[row]);
    }
    std::int64_t whole(std::size_t row) const { return words_[row]; }
    double number(std::size_t row) const;
    // A text column's text, a decimal's digits, or the text of a Cell::Text.
    std::string_view text(std::size_t row) const;
    // Whether a typed column holds no Cell::Text: its cells are values or
    // NULL alone.
    bool valuesOnly() const { return kind_ != text::ValueKind::Text && textCells_ == 0; }

    // The cell as the process-wide formats show it: a view of the kept text,
    // or of `scratch` where the text is made.
    std::string_view shown(std::size_t row, std::string& scratch) const;

    void release();

  private:
    text::ValueKind kind_;
    // Every column but a text column: Cell a row.
    std::vector<std::uint8_t> states_;
    // A typed column's value a row (a double's bits for Float and Decimal);
    // for a Cell::Text of any but a decimal column, the text's place in texts_.
    std::vector<std::int64_t> words_;
    // A text column's and a decimal column's text a row; the Cell::Text
    // texts of the others.
    text::ChunkedTextList texts_;
    std::size_t textCells_ = 0;  // Cell::Text of a typed column
};

// Appends the driver's text (ODBC's own forms: "770.11", "2023-01-24
// 06:54:38", "1") of a value of the column's kind as that value, or as the
// text the operators see where it is no value of the kind. Empty is NULL.
void appendDriverText(Column& column, std::string_view text);

// Whether a cell of `column` may show a text that holds `wanted`: false
// where the column holds values alone and `wanted` has a character that no
// text of its kind shows ("Z" in a column of dates), letter case aside
// unless `matchCase`. A find passes such a column over without making its
// texts.
bool mayShow(const Column& column, std::string_view wanted, bool matchCase);

}  // namespace rows
