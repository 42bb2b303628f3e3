/*
 * Reads ODBC's date and time texts into one count of microseconds and takes the count apart again
 * to show it. Reading fills a Fields through readDate and readTime and ends in momentOf; showing
 * goes back through fieldsOf and a std::tm. Both rely on a Fields starting at 01.01.0001, which is
 * day 0, so a time alone is its microseconds from midnight. fieldsOf expects a moment of zero or
 * more, which the year check in readDate ensures for what is read.
 */
#include "rows/moment.h"

#include <ctime>

#include "text/date_time_text.h"

namespace rows {
namespace {

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

using text::readDigits;

bool readDate(std::string_view s, Fields& f) {
    // The length is tested first, since s[4] and s[7] are read unchecked. What follows the tenth
    // character is left to the caller.
    return s.size() >= 10 && readDigits(s, 0, 4, f.year) && s[4] == '-' &&
           readDigits(s, 5, 2, f.month) && s[7] == '-' && readDigits(s, 8, 2, f.day) &&
           f.year >= 1 && isDay(f.year, f.month, f.day);
}

// "hh:mm:ss" and an optional fraction, which must fit microseconds.
bool readTime(std::string_view s, Fields& f) {
    if (s.size() < 8 || s[2] != ':' || s[5] != ':' || !readDigits(s, 0, 2, f.hour) ||
        !readDigits(s, 3, 2, f.minute) || !readDigits(s, 6, 2, f.second) || f.hour > 23 ||
        f.minute > 59 || f.second > 59) {
        return false;
    }
    std::string_view rest = s.substr(8);
    if (rest.empty()) {
        return true;
    }
    if (rest[0] != '.' || rest.size() == 1) {
        return false;
    }
    rest.remove_prefix(1);
    std::int32_t micros = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Places past the sixth may only be zeros: ".1234560" is read and ".1234561" refused, so
        // nothing is rounded.
        if (!isDigit(rest[i]) || (i >= 6 && rest[i] != '0')) {
            return false;
        }
        if (i < 6) {
            micros = micros * 10 + (rest[i] - '0');
        }
    }
    // Fills up to six places: ".5" is read as 5 and becomes 500,000.
    for (std::size_t i = rest.size(); i < 6; ++i) {
        micros *= 10;
    }
    f.micros = micros;
    return true;
}

std::tm tmOf(const Fields& f) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so January 2023 is 123 and 0.
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    return t;
}

}  // namespace

bool isDay(int year, int month, int day) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDays below.
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    return day <= (month == 2 && isLeap(year) ? 29 : kDays[month - 1]);
}

Fields fieldsOfDays(std::int64_t days) {
    // Counts from 1 March of year 0 instead, so that a leap day comes last in its year and each
    // 400-year era has 146,097 days. Day 0 gives z = 306, yoe = 0 and mp = 10, which is January,
    // so the year goes up by one to 1.
    const std::int64_t z = days - 719'162 + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    Fields f;
    f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    f.year = static_cast<int>(yoe + era * 400 + (f.month <= 2 ? 1 : 0));
    return f;
}

std::int64_t momentOf(const Fields& f) {
    const std::int64_t time =
        ((static_cast<std::int64_t>(f.hour) * 60 + f.minute) * 60 + f.second) * 1'000'000 +
        f.micros;
    return daysOf(f.year, f.month, f.day) * kMicrosPerDay + time;
}

Fields fieldsOf(std::int64_t moment, text::ValueKind kind) {
    Fields f;
    std::int64_t time = moment;
    if (kind != text::ValueKind::Time) {
        const std::int64_t days = moment / kMicrosPerDay;
        f = fieldsOfDays(days);
        time = moment - days * kMicrosPerDay;
    }
    f.micros = static_cast<std::int32_t>(time % 1'000'000);
    const std::int64_t seconds = time / 1'000'000;
    f.second = static_cast<int>(seconds % 60);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.hour = static_cast<int>(seconds / 3600);
    return f;
}

bool readDriverMoment(std::string_view s, text::ValueKind kind, std::int64_t& out) {
    Fields f;
    if (kind == text::ValueKind::Time) {
        if (!readTime(s, f)) {
            return false;
        }
        out = momentOf(f);  // on 01.01.0001, day 0
        return true;
    }
    if (!readDate(s, f)) {
        return false;
    }
    // "2023-01-24 " leaves an empty time, which readTime refuses. A date column takes a time part
    // too, and `out` is written only on success.
    if (s.size() > 10 && ((s[10] != ' ' && s[10] != 'T') || !readTime(s.substr(11), f))) {
        return false;
    }
    out = momentOf(f);
    return true;
}

void appendShownMoment(std::int64_t moment, text::ValueKind kind, std::string& out) {
    const Fields f = fieldsOf(moment, kind);
    const std::tm t = tmOf(f);
    // Access keeps a time alone as a date-time on its day zero and shows it
    // as the time alone (General Date), midnight too.
    if (kind == text::ValueKind::Time || onDayZero(moment)) {
        text::appendTimeText(out, t);
        return;
    }
    text::appendDateText(out, t);
    // Exact to the microsecond: half a second past midnight still gets its time, though the
    // fraction is not shown.
    const bool midnight = moment % kMicrosPerDay == 0;
    if (!midnight) {
        out += ' ';
        text::appendTimeText(out, t);
    }
}

}  // namespace rows
