#pragma once
// Dates, times and counts as text under the process-wide formats. Start-up sets the
// formats once; every later conversion in every window uses them.

#include <cstddef>
#include <ctime>
#include <string>

namespace text {

struct FormatSettings {
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat = "m/d/yyyy";
    std::string longTimeFormat = "h:nn:ss";
};

FormatSettings& formatSettings();

// The formats the program runs with: 24.12.2024, 17:05:09 and 2.109.198.
void applyStartupFormats();

// Formats a broken-down time by a pattern of d, dd, m, mm, yy, yyyy, h, hh,
// n, nn, s, ss; '/' stands for the date separator and ':' for the time
// separator; every other character is copied.
std::string formatDateTime(const std::string& pattern, const std::tm& t);

std::string dateText(const std::tm& t);  // short date format
std::string timeText(const std::tm& t);  // long time format
// The same appended to `out`; the same texts, written faster.
void appendDateText(std::string& out, const std::tm& t);
void appendTimeText(std::string& out, const std::tm& t);
void appendDateTime(std::string& out, const std::string& pattern, const std::tm& t);

// The current date, one blank, the current time: "24.12.2024 17:05:09".
// Date and time are each read from the clock when they are converted.
std::string currentDateTimeText();

std::tm localNow();

// A count with its digits grouped in threes: "2.109.198".
std::string countText(std::size_t count);

}  // namespace text
