#pragma once

#include <string_view>

namespace text {

// Removes every leading and trailing character with a code from 0 to 32
// (space and control characters); a text made only of them becomes empty.
inline std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace text
