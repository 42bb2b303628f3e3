#include "text/semicolon_export.h"

namespace text {

void appendExportField(std::string& line, std::string_view value) {
    if (value.find_first_of(";\"\r\n") == std::string_view::npos) {
        line.append(value);
    } else {
        line.push_back('"');
        for (char c : value) {
            if (c == '"') {
                line.push_back('"');
            }
            line.push_back(c);
        }
        line.push_back('"');
    }
    line.push_back(';');
}

}  // namespace text
