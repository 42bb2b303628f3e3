#include "odbc/host_path.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "text/utf.h"
#endif

namespace odbc {

#ifdef _WIN32

namespace {

FARPROC exportOf(const char* module, const char* name) {
    const HMODULE handle = GetModuleHandleA(module);
    return handle ? GetProcAddress(handle, name) : nullptr;
}

}  // namespace

bool underWine() {
    static const bool wine = exportOf("ntdll.dll", "wine_get_version") != nullptr;
    return wine;
}

std::string hostPath(const std::string& path) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const auto unixFileName =
        reinterpret_cast<UnixFileName>(reinterpret_cast<void (*)()>(  // a function of its own type
            exportOf("kernel32.dll", "wine_get_unix_file_name")));
    const bool windowsPath = path.size() >= 2 && path[1] == ':';
    if (!unixFileName || !windowsPath) {
        return path;  // a host name already, or no Wine to ask
    }
    const std::u16string wide = text::toUtf16(path);
    char* unix = unixFileName(reinterpret_cast<LPCWSTR>(wide.c_str()));
    if (!unix) {
        return path;
    }
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

#else

bool underWine() {
    return false;
}

std::string hostPath(const std::string& path) {
    return path;
}

#endif

}  // namespace odbc
