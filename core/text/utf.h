#pragma once
// UTF-8 is the program's text encoding; the ODBC layer talks UTF-16 with the
// driver. These two conversions sit at that edge.

#include <string>
#include <string_view>

namespace text {

// Appends the UTF-8 form of UTF-16 code units to `out`. An unpaired
// surrogate becomes U+FFFD, so bad driver data never breaks the program.
void appendUtf8(std::string& out, const char16_t* units, std::size_t count);

std::string toUtf8(std::u16string_view units);

// Invalid UTF-8 sequences become U+FFFD.
std::u16string toUtf16(std::string_view utf8);

}  // namespace text
