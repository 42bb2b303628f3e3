#pragma once
// The ODBC C API with the platform headers it needs. Only the ODBC layer
// includes this file.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

#include "text/utf.h"

static_assert(sizeof(SQLWCHAR) == 2, "the ODBC layer expects UTF-16 wide characters");

namespace odbc::detail {

inline const char16_t* units(const SQLWCHAR* p) {
    return reinterpret_cast<const char16_t*>(p);
}

// UTF-16 text for the wide calls; the returned string owns the buffer.
inline std::u16string wide(std::string_view utf8) {
    return text::toUtf16(utf8);
}
inline SQLWCHAR* sqlw(std::u16string& s) {
    return reinterpret_cast<SQLWCHAR*>(s.data());
}

}  // namespace odbc::detail
