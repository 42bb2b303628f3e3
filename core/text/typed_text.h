#pragma once
// A field's value as the operators read it. Drivers hand every value over
// as ODBC's own text (numbers with a decimal point, dates as yyyy-mm-dd,
// Yes/No as 1 and 0); the kind of the column decides how that text is shown
// under the process-wide formats: decimal comma, dd.mm.yyyy, hh:nn:ss.

#include <string>
#include <string_view>

namespace text {

enum class ValueKind { Text, Integer, Float, Decimal, Date, Time, Timestamp, Bit };

// Whether a datasheet aligns values of this kind to the right, as Access's
// and Excel's General alignment does: numbers, dates and times; texts and
// Yes/No to the left.
constexpr bool alignsRight(ValueKind kind) {
    return kind != ValueKind::Text && kind != ValueKind::Bit;
}

// Rewrites the driver's text of a value of that kind in place. Text the rule
// cannot read stays as the driver gave it.
void toDisplayText(ValueKind kind, std::string& value);

// A double as its shortest text that reads back as the same value, with at
// most 15 significant digits; the exponent form ("1E20", "1,5E-7") below
// 0,00001 and from 15 digits before the comma on.
std::string floatText(double value);

// Exact decimal digits ("770.1100", "-.5", "+3") in one form: no leading
// zeros, no trailing zeros after the point, no point without digits after
// it, no sign on zero ("-770.11", "0.5", "3"). Returns false for anything
// but such digits.
bool canonicalDecimal(std::string_view digits, std::string& out);

// The same with the decimal comma, as the operators read it ("770,11").
bool decimalText(std::string_view digits, std::string& out);

// Reads `count` digits at `pos` of `s` into `out`; false where one is none.
bool readDigits(std::string_view s, std::size_t pos, std::size_t count, int& out);

}  // namespace text
