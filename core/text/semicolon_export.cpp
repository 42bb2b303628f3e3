#include "text/semicolon_export.h"

#include "text/quoting.h"

namespace text {

void appendExportField(std::string& line, std::string_view value) {
    if (value.find_first_of(";\"\r\n") == std::string_view::npos) {
        line.append(value);
    } else {
        appendQuoted(line, value);
    }
    line.push_back(';');
}

}  // namespace text
