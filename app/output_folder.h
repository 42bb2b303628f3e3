#pragma once
// The fixed output folder, with its trailing separator.

#include <string>

inline std::string outputFolder() {
#ifdef _WIN32
    return "c:\\temp\\";
#else
    return "/tmp/";
#endif
}
