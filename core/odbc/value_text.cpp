#include "odbc/value_text.h"

#include <cmath>
#include <optional>
#include <vector>

#include "odbc/diagnostics.h"
#include "text/utf.h"

namespace odbc::detail {

using text::ValueKind;

namespace {

constexpr std::size_t kFirstPieceChars = 511;

}  // namespace

ValueKind kindOfSqlType(SQLLEN sqlType) {
    switch (sqlType) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
        // SQLite's driver describes a BIGINT column by the C type it reads
        // as (SQL_C_SBIGINT, SQL_C_UBIGINT); no SQL type has these numbers.
        case SQL_C_SBIGINT:
        case SQL_C_UBIGINT:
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
    thread_local std::u16string whole;
    whole.clear();
    appendDriverValue(stmt, column, whole);
    out.clear();
    text::appendUtf8(out, whole.data(), whole.size());
    text::toDisplayText(kind, out);
}

namespace {

// appendDriverValue, false where the driver fails to read the value.
bool appendDriverValueOrFail(SQLHSTMT stmt, std::size_t column, std::u16string& out) {
    try {
        appendDriverValue(stmt, column, out);
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

DoubleRead readDouble(SQLHSTMT stmt, std::size_t column, double& number, std::u16string& text) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(column + 1), SQL_C_DOUBLE,
                                    &number, sizeof number, &indicator);
    // SQLite's driver turns the largest doubles into infinities, as it
    // reads every double through its text of 15 digits: the text then.
    if (SQL_SUCCEEDED(rc) && indicator != SQL_NULL_DATA && !std::isinf(number)) {
        return DoubleRead::Number;
    }
    // A driver that gave the value whole says there is no more of it (or
    // NULL again): then it was NULL, or the infinity it gave.
    std::optional<Error> refused;
    if (!SQL_SUCCEEDED(rc)) {
        refused = errorFrom(SQL_HANDLE_STMT, stmt, "read value");
    }
    const std::size_t before = text.size();
    if (appendDriverValueOrFail(stmt, column, text) && text.size() > before) {
        return DoubleRead::Text;
    }
    text.resize(before);
    if (refused) {
        throw *refused;
    }
    return SQL_SUCCEEDED(rc) && indicator != SQL_NULL_DATA ? DoubleRead::Number : DoubleRead::Null;
}

void readCell(SQLHSTMT stmt, std::size_t column, rows::Column& into) {
    thread_local std::u16string units;
    thread_local std::string value;
    units.clear();
    if (into.kind() == ValueKind::Float) {
        double number = 0;
        switch (readDouble(stmt, column, number, units)) {
            case DoubleRead::Number:
                into.appendFloat(number);
                return;
            case DoubleRead::Null:
                into.appendNull();
                return;
            case DoubleRead::Text:
                break;
        }
    } else {
        appendDriverValue(stmt, column, units);
    }
    value.clear();
    text::appendUtf8(value, units.data(), units.size());
    rows::appendDriverText(into, value);
}

void appendDriverValue(SQLHSTMT stmt, std::size_t column, std::u16string& out) {
    // The pieces are joined as UTF-16: a character outside the Basic
    // Multilingual Plane may be split between two of them.
    thread_local std::vector<SQLWCHAR> piece;
    // Most values fit the first piece. A longer one is asked for whole in the
    // second call where the driver told its length: a driver converts the
    // rest of the value anew for every call, so pieces of a fixed size would
    // take time in the square of the length.
    std::size_t capacity = kFirstPieceChars;
    for (;;) {
        if (piece.size() < capacity + 1) {
            piece.resize(capacity + 1);
        }
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(stmt, static_cast<SQLUSMALLINT>(column + 1), SQL_C_WCHAR, piece.data(),
                       static_cast<SQLLEN>((capacity + 1) * sizeof(SQLWCHAR)), &indicator);
        if (rc == SQL_NO_DATA) {
            return;
        }
        check(rc, SQL_HANDLE_STMT, stmt, "read value");
        if (indicator == SQL_NULL_DATA) {
            return;
        }
        const std::size_t remaining =
            indicator == SQL_NO_TOTAL ? 0 : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
        const bool truncated = indicator == SQL_NO_TOTAL || remaining > capacity;
        out.append(units(piece.data()), truncated ? capacity : remaining);
        if (!truncated) {
            return;
        }
        // The rest in one call; without a length, pieces that double.
        capacity = remaining > capacity ? remaining - capacity : capacity * 2;
    }
}

}  // namespace odbc::detail
