#pragma once

#include "odbc/error.h"
#include "odbc/odbc_api.h"

namespace odbc::detail {

// The first diagnostic record of a handle as an Error; `what` names the step.
Error errorFrom(SQLSMALLINT handleType, SQLHANDLE handle, const char* what);

// Throws unless rc reports success (SQL_SUCCESS or SQL_SUCCESS_WITH_INFO).
inline void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
    if (!SQL_SUCCEEDED(rc)) {
        throw errorFrom(handleType, handle, what);
    }
}

// The same for a handle that is of no use after the failure: it is freed
// once its diagnostic has been read.
inline void checkOrFree(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
    if (!SQL_SUCCEEDED(rc)) {
        Error error = errorFrom(handleType, handle, what);
        SQLFreeHandle(handleType, handle);
        throw error;
    }
}

}  // namespace odbc::detail
