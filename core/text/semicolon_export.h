#pragma once
// The viewers' text export: every name and every value followed by ";".
// A text holding ";", a double quote, CR or LF is enclosed in double quotes
// with inner quotes doubled, so it can neither split a column nor a line;
// every other text stands as it is.

#include <string>
#include <string_view>

namespace text {

void appendExportField(std::string& line, std::string_view value);

}  // namespace text
