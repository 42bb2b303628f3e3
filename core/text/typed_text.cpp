#include "text/typed_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "text/date_time_text.h"

namespace text {
namespace {

char decimalComma() {
    return formatSettings().decimalSeparator;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "yyyy-mm-dd"
bool readDate(std::string_view s, std::tm& t) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDigits(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || !readDigits(s, 5, 2, month) ||
        s[7] != '-' || !readDigits(s, 8, 2, day)) {
        return false;
    }
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return true;
}

// "hh:mm:ss" with an optional fraction, which is not shown; `zero` tells
// whether the time and its fraction are all zeros.
bool readTime(std::string_view s, std::tm& t, bool& zero) {
    if (s.size() < 8 || s[2] != ':' || s[5] != ':' || !readDigits(s, 0, 2, t.tm_hour) ||
        !readDigits(s, 3, 2, t.tm_min) || !readDigits(s, 6, 2, t.tm_sec)) {
        return false;
    }
    zero = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
    std::string_view rest = s.substr(8);
    if (!rest.empty()) {
        if (rest[0] != '.') {
            return false;
        }
        for (char c : rest.substr(1)) {
            if (!isDigit(c)) {
                return false;
            }
            zero = zero && c == '0';
        }
    }
    return true;
}

// "d.ddde±xx" as its significant digits and its exponent.
struct Scientific {
    std::string digits;
    int exponent = 0;
};
Scientific splitScientific(std::string_view text) {
    Scientific parts;
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (isDigit(c)) {
            parts.digits += c;
        }
    }
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent[0] == '+') {
        exponent.remove_prefix(1);
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), parts.exponent);
    return parts;
}

bool timestampText(std::string_view s, std::string& out) {
    std::tm t{};
    if (!readDate(s, t)) {
        return false;
    }
    bool midnight = true;
    if (s.size() > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || !readTime(s.substr(11), t, midnight)) {
            return false;
        }
    }
    // Access keeps a time alone as a date-time on its day zero, 30.12.1899,
    // and shows it as the time alone (General Date), midnight too.
    const bool dayZero = t.tm_year == 1899 - 1900 && t.tm_mon == 11 && t.tm_mday == 30;
    if (dayZero) {
        out = timeText(t);
        return true;
    }
    out = dateText(t);
    if (!midnight) {
        out += ' ';
        out += timeText(t);
    }
    return true;
}

// Significant digits at a power of ten as the operators read them: plain
// where that takes at most 15 digits before the comma and no more than four
// zeros after it, else "d,dddE±x".
std::string placeDigits(bool negative, Scientific parts) {
    std::string& digits = parts.digits;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int exponent = parts.exponent;

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimalComma();
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += decimalComma();
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
    } else {
        out.append(digits, 0, whole);
        out += decimalComma();
        out.append(digits, whole);
    }
    return out;
}

// A number text beyond the range of a double (the driver rounds the largest
// doubles up to "1.79769313486232e+308"), shown from its own digits.
bool outOfRangeFloatText(std::string_view s, std::string& out) {
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        s.remove_prefix(1);
    }
    const std::size_t e = s.find_first_of("eE");
    std::string_view mantissa = s.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = s.substr(e + 1);
        if (!power.empty() && power[0] == '+') {
            power.remove_prefix(1);
        }
        const auto [stop, ec] =
            std::from_chars(power.data(), power.data() + power.size(), exponent);
        if (ec != std::errc() || stop != power.data() + power.size()) {
            return false;
        }
    }
    Scientific parts;
    int digitsBeforePoint = 0;
    bool afterPoint = false;
    for (char c : mantissa) {
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (!isDigit(c)) {
            return false;
        } else if (parts.digits.empty() && c == '0') {
            // a leading zero moves the first digit, not the value
            exponent -= afterPoint ? 1 : 0;
        } else {
            parts.digits += c;
            digitsBeforePoint += afterPoint ? 0 : 1;
        }
    }
    if (parts.digits.empty() || parts.digits.size() > 15) {
        return false;
    }
    parts.exponent = exponent + digitsBeforePoint - 1;
    out = placeDigits(negative, parts);
    return true;
}

}  // namespace

bool readDigits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) {
        return false;
    }
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!isDigit(s[i])) {
            return false;
        }
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

std::string floatText(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    // The shortest digits that read back; more than 15 are rounded to 15.
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    Scientific parts = splitScientific(std::string_view(buffer, end - buffer));
    if (parts.digits.size() > 15) {
        const int length = std::snprintf(buffer, sizeof buffer, "%.14e", value);
        parts = splitScientific(std::string_view(buffer, static_cast<std::size_t>(length)));
    }
    return placeDigits(value < 0, std::move(parts));
}

bool canonicalDecimal(std::string_view s, std::string& out) {
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    const std::size_t point = s.find('.');
    std::string_view whole = s.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : s.substr(point + 1);
    if (whole.empty() && fraction.empty()) {
        return false;
    }
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (!isDigit(c)) {
                return false;
            }
        }
    }
    while (!whole.empty() && whole[0] == '0') {
        whole.remove_prefix(1);
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    out.clear();
    if (negative && !(whole.empty() && fraction.empty())) {
        out += '-';
    }
    out += whole.empty() ? std::string_view("0") : whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return true;
}

bool decimalText(std::string_view digits, std::string& out) {
    if (!canonicalDecimal(digits, out)) {
        return false;
    }
    if (const std::size_t point = out.find('.'); point != std::string::npos) {
        out[point] = decimalComma();
    }
    return true;
}

void toDisplayText(ValueKind kind, std::string& value) {
    if (kind == ValueKind::Text || kind == ValueKind::Integer || value.empty()) {
        return;
    }
    std::string shown;
    switch (kind) {
        case ValueKind::Float: {
            double number = 0;
            const char* end = value.data() + value.size();
            const auto [stop, ec] = std::from_chars(value.data(), end, number);
            if (ec == std::errc::result_out_of_range && stop == end) {
                if (!outOfRangeFloatText(value, shown)) {
                    return;
                }
                break;
            }
            if (ec != std::errc() || stop != end) {
                return;
            }
            shown = floatText(number);
            break;
        }
        case ValueKind::Decimal:
            if (!decimalText(value, shown)) {
                return;
            }
            break;
        case ValueKind::Date:
        case ValueKind::Timestamp:
            if (!timestampText(value, shown)) {
                return;
            }
            break;
        case ValueKind::Time: {
            std::tm t{};
            bool midnight = false;
            if (!readTime(value, t, midnight)) {
                return;
            }
            shown = timeText(t);
            break;
        }
        case ValueKind::Bit:
            if (value != "0" && value != "1") {
                return;
            }
            shown = value == "1" ? "True" : "False";
            break;
        default:
            return;
    }
    value = std::move(shown);
}

}  // namespace text
