#pragma once

#include <string>
#include <string_view>

namespace text {

// Appends `value` enclosed in double quotes, every inner double quote doubled.
inline void appendQuoted(std::string& out, std::string_view value) {
    out.push_back('"');
    for (char c : value) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

}  // namespace text
