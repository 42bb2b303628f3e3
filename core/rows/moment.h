#pragma once
// Dates, times and date-times as one whole number of microseconds: from
// 01.01.0001 (the first day ODBC knows) for dates and date-times, from
// midnight for times of day. One number orders them, compares them exactly
// and turns back into the fields a text or a workbook needs.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/typed_text.h"

namespace rows {

struct Fields {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    std::int32_t micros = 0;
};

constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

// Whether `day` is a day of that month of the Gregorian calendar.
bool isDay(int year, int month, int day);

// A date's days from 01.01.0001 (Howard Hinnant's days_from_civil), and
// back.
constexpr std::int64_t daysOf(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t kFirstDay = 719'162;  // 01.01.0001 from 01.01.1970, negated
    return era * 146'097 + doe - 719'468 + kFirstDay;
}
Fields fieldsOfDays(std::int64_t days);

std::int64_t momentOf(const Fields& f);
// The fields of a moment of a column of `kind` (a time has no date).
Fields fieldsOf(std::int64_t moment, text::ValueKind kind);

// Access's day zero, 30.12.1899: a time alone in a date-time column.
constexpr std::int64_t dayZero() {
    return daysOf(1899, 12, 30) * kMicrosPerDay;
}
constexpr bool onDayZero(std::int64_t moment) {
    return moment >= dayZero() && moment < dayZero() + kMicrosPerDay;
}

// Reads ODBC's text of a value of `kind` ("2023-01-24", "06:54:38.5",
// "2023-01-24 06:54:38.123456"); false for anything else, a day its month
// does not have, or a fraction finer than a microsecond that is not zero.
bool readDriverMoment(std::string_view text, text::ValueKind kind, std::int64_t& out);

// The moment as the process-wide formats show it: a date "24.01.2023", a
// date-time with its time unless it is midnight, one on Access's day zero as
// its time alone, a time "06:54:38" (fractions are not shown).
void appendShownMoment(std::int64_t moment, text::ValueKind kind, std::string& out);

}  // namespace rows
