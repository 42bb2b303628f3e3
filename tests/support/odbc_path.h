#pragma once
// Paths as the ODBC driver manager opens them. Under Wine, the Windows
// program's odbc32 hands the connection to the host's unixODBC, which wants
// the Unix path of a file ("Z:\tmp\x" is "/tmp/x").

#include <filesystem>
#include <string>

#include "text/text_file.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {

inline bool underWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

inline std::string odbcPath(const std::filesystem::path& path) {
    std::string s = text::pathToUtf8(std::filesystem::absolute(path));
    if (underWine() && s.size() >= 2 && (s[0] == 'Z' || s[0] == 'z') && s[1] == ':') {
        s.erase(0, 2);
        for (char& c : s) {
            c = c == '\\' ? '/' : c;
        }
    }
    return s;
}

}  // namespace testing_support
