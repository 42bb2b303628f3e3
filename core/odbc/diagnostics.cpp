#include "odbc/diagnostics.h"

#include "text/utf.h"

namespace odbc::detail {

Error errorFrom(SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        SQLGetDiagRecW(handleType, handle, 1, state, &native, message, 1024, &length);
    if (!SQL_SUCCEEDED(rc)) {
        return Error("", 0, std::string(what) + ": no diagnostic available");
    }
    if (length > 1023) {
        length = 1023;
    }
    std::string text = what;
    text += ": ";
    text::appendUtf8(text, units(message), static_cast<std::size_t>(length));
    return Error(text::toUtf8(std::u16string_view(units(state), 5)), native, text);
}

}  // namespace odbc::detail
