#include "text/date_time_text.h"

#include <algorithm>
#include <charconv>

namespace text {

FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

void applyStartupFormats() {
    FormatSettings& f = formatSettings();
    f.decimalSeparator = ',';
    f.thousandSeparator = '.';
    f.dateSeparator = '.';
    f.timeSeparator = ':';
    f.shortDateFormat = "dd.mm.yyyy";
    f.longTimeFormat = "hh:nn:ss";
}

std::string formatDateTime(const std::string& pattern, const std::tm& t) {
    std::string out;
    appendDateTime(out, pattern, t);
    return out;
}

namespace {

// Two digits, as "dd", "mm", "hh", "nn" and "ss" write them.
char* putTwo(char* at, int value) {
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
    return at + 2;
}

}  // namespace

void appendDateText(std::string& out, const std::tm& t) {
    const FormatSettings& f = formatSettings();
    // The startup format, which a viewer writes millions of times, without
    // reading its pattern.
    const int year = t.tm_year + 1900;
    if (f.shortDateFormat == "dd.mm.yyyy" && year >= 0 && year <= 9999) {
        char text[10];
        char* at = putTwo(text, t.tm_mday);
        *at++ = f.dateSeparator;
        at = putTwo(at, t.tm_mon + 1);
        *at++ = f.dateSeparator;
        at = putTwo(at, year / 100);
        putTwo(at, year % 100);
        out.append(text, sizeof text);
        return;
    }
    appendDateTime(out, f.shortDateFormat, t);
}

void appendTimeText(std::string& out, const std::tm& t) {
    const FormatSettings& f = formatSettings();
    if (f.longTimeFormat == "hh:nn:ss") {
        char text[8];
        char* at = putTwo(text, t.tm_hour);
        *at++ = f.timeSeparator;
        at = putTwo(at, t.tm_min);
        *at++ = f.timeSeparator;
        putTwo(at, t.tm_sec);
        out.append(text, sizeof text);
        return;
    }
    appendDateTime(out, f.longTimeFormat, t);
}

void appendDateTime(std::string& out, const std::string& pattern, const std::tm& t) {
    const FormatSettings& f = formatSettings();
    std::size_t i = 0;
    // Without printf: a viewer formats millions of dates.
    auto number = [&out](int value, int digits) {
        char buf[16];
        const char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
        const char* first = buf;
        if (value < 0) {
            out += *first++;  // the sign counts in the width, zeros follow it
        }
        out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(digits - (end - buf), 0)),
                   '0');
        out.append(first, end);
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        switch (c) {
            case 'd':
                number(t.tm_mday, run >= 2 ? 2 : 1);
                break;
            case 'm':
                number(t.tm_mon + 1, run >= 2 ? 2 : 1);
                break;
            case 'y':
                if (run >= 3) {
                    number(t.tm_year + 1900, 4);
                } else {
                    number((t.tm_year + 1900) % 100, 2);
                }
                break;
            case 'h':
                number(t.tm_hour, run >= 2 ? 2 : 1);
                break;
            case 'n':
                number(t.tm_min, run >= 2 ? 2 : 1);
                break;
            case 's':
                number(t.tm_sec, run >= 2 ? 2 : 1);
                break;
            case '/':
                out.append(run, f.dateSeparator);
                break;
            case ':':
                out.append(run, f.timeSeparator);
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
}

std::string dateText(const std::tm& t) {
    return formatDateTime(formatSettings().shortDateFormat, t);
}

std::string timeText(const std::tm& t) {
    return formatDateTime(formatSettings().longTimeFormat, t);
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm result{};
#ifdef _WIN32
    localtime_s(&result, &now);
#else
    localtime_r(&now, &result);
#endif
    return result;
}

std::string currentDateTimeText() {
    std::string s = dateText(localNow());
    s += ' ';
    s += timeText(localNow());
    return s;
}

std::string countText(std::size_t count) {
    const std::string digits = std::to_string(count);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += formatSettings().thousandSeparator;
        }
        out += digits[i];
    }
    return out;
}

}  // namespace text
