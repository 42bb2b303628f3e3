#include "files/system_reason.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>

#include "text/utf.h"
#endif

namespace files {

std::error_code lastSystemError() {
#ifdef _WIN32
    return {static_cast<int>(GetLastError()), std::system_category()};
#else
    return {errno, std::generic_category()};
#endif
}

std::string systemReason(const std::error_code& error) {
#ifdef _WIN32
    // In the user's language and whatever its letters: the wide call, as
    // UTF-8 (the narrow one answers in the ANSI code page).
    if (error.category() == std::system_category()) {
        wchar_t* buffer = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, static_cast<DWORD>(error.value()), 0,
                           reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
        if (length > 0 && buffer) {
            std::u16string units(reinterpret_cast<const char16_t*>(buffer), length);
            LocalFree(buffer);
            while (!units.empty() && (units.back() == u'\r' || units.back() == u'\n' ||
                                      units.back() == u' ' || units.back() == u'.')) {
                units.pop_back();
            }
            return text::toUtf8(units);
        }
    }
#endif
    return error.message();
}

}  // namespace files
