#include "text_widths.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

TextWidths::TextWidths(const QFont& font) : metrics_(font), exact_(font) {
    for (int c = 0; c < kCount; ++c) {
        advance_[static_cast<std::size_t>(c)] = exact_.horizontalAdvance(QChar(kFirst + c));
    }
    widestAdvance_ = *std::max_element(advance_.begin(), advance_.end());
}

bool TextWidths::atMost(std::string_view text, int width) const {
    if (static_cast<double>(text.size()) * widestAdvance_ + 1 > width) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char ch) {
        const int c = static_cast<unsigned char>(ch) - kFirst;
        return c >= 0 && c < kCount;
    });
}

bool TextWidths::digitsAlike(std::string_view others) {
    std::string chars = "0123456789";
    chars += others;
    for (const char ch : chars) {
        const int c = static_cast<unsigned char>(ch) - kFirst;
        if (c < 0 || c >= kCount) {
            return false;
        }
    }
    const double digit = advance_['0' - kFirst];
    for (char d = '1'; d <= '9'; ++d) {
        if (advance_[static_cast<std::size_t>(d - kFirst)] != digit) {
            return false;
        }
    }
    for (const char left : chars) {
        for (const char right : chars) {
            if (!additive(left - kFirst, right - kFirst)) {
                return false;
            }
        }
    }
    return true;
}

bool TextWidths::additive(int left, int right) {
    Pair& pair = pairs_[static_cast<std::size_t>(left)][static_cast<std::size_t>(right)];
    if (pair == Pair::Unknown) {
        const QString both = QString(QChar(kFirst + left)) + QChar(kFirst + right);
        // Advances are multiples of 1/64 pixel: the sum is exact.
        const bool sums =
            exact_.horizontalAdvance(both) ==
            advance_[static_cast<std::size_t>(left)] + advance_[static_cast<std::size_t>(right)];
        pair = sums ? Pair::Additive : Pair::Kerned;
    }
    return pair == Pair::Additive;
}

int TextWidths::width(std::string_view text, bool passing) {
    double sum = 0;
    int previous = -1;
    for (const char ch : text) {
        const int c = static_cast<unsigned char>(ch) - kFirst;
        if (c < 0 || c >= kCount || (previous >= 0 && !additive(previous, c))) {
            return measured(text, passing);
        }
        sum += advance_[static_cast<std::size_t>(c)];
        previous = c;
    }
    // Qt rounds the whole text's advance half up.
    return static_cast<int>(std::floor(sum + 0.5));
}

int TextWidths::measured(std::string_view text, bool passing) {
    if (passing) {
        // Looked up by a key kept for it: no allocation for a text known.
        copyKey_.assign(text);
        if (const auto known = measuredCopies_.find(copyKey_); known != measuredCopies_.end()) {
            return known->second;
        }
        const int width = metrics_.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        measuredCopies_.emplace(copyKey_, width);
        return width;
    }
    auto [known, added] = measuredTexts_.try_emplace(text, 0);
    if (added) {
        known->second = metrics_.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    return known->second;
}
