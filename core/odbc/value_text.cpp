#include "odbc/value_text.h"

#include "odbc/diagnostics.h"
#include "text/utf.h"

namespace odbc::detail {

using text::ValueKind;

ValueKind kindOfSqlType(SQLLEN sqlType) {
    switch (sqlType) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            return ValueKind::Integer;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return ValueKind::Float;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            return ValueKind::Decimal;
        case SQL_TYPE_DATE:
        case SQL_DATE:
            return ValueKind::Date;
        case SQL_TYPE_TIME:
        case SQL_TIME:
            return ValueKind::Time;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            return ValueKind::Timestamp;
        case SQL_BIT:
            return ValueKind::Bit;
        default:
            return ValueKind::Text;
    }
}

ValueKind columnKind(SQLHSTMT stmt, std::size_t column) {
    SQLLEN type = SQL_UNKNOWN_TYPE;
    check(SQLColAttributeW(stmt, static_cast<SQLUSMALLINT>(column + 1), SQL_DESC_CONCISE_TYPE,
                           nullptr, 0, nullptr, &type),
          SQL_HANDLE_STMT, stmt, "describe column");
    return kindOfSqlType(type);
}

void readValue(SQLHSTMT stmt, std::size_t column, ValueKind kind, std::string& out) {
    out.clear();
    // The pieces are joined as UTF-16 first: a character outside the Basic
    // Multilingual Plane may be split between two of them.
    thread_local std::u16string whole;
    whole.clear();
    SQLWCHAR buffer[512];
    constexpr std::size_t kCapacity = sizeof buffer / sizeof(SQLWCHAR) - 1;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(column + 1), SQL_C_WCHAR,
                                        buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA) {
            break;
        }
        check(rc, SQL_HANDLE_STMT, stmt, "read value");
        if (indicator == SQL_NULL_DATA) {
            break;
        }
        const bool truncated = indicator == SQL_NO_TOTAL ||
                               static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) > kCapacity;
        const std::size_t count =
            truncated ? kCapacity : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
        whole.append(units(buffer), count);
        if (!truncated) {
            break;
        }
    }
    text::appendUtf8(out, whole.data(), whole.size());
    text::toDisplayText(kind, out);
}

}  // namespace odbc::detail
