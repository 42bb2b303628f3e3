#pragma once
// The width of display texts in one font, to the pixel as
// QFontMetrics::horizontalAdvance gives it, for fitting columns to many
// thousands of texts. A text of printable ASCII characters whose neighbours
// all measure as the sum of their two advances (no kerning between them) is
// as wide as its advances added up exactly and rounded once, as Qt rounds
// the whole text; every other text is measured, each distinct one once.

#include <QFontMetrics>
#include <QFontMetricsF>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

class TextWidths {
  public:
    explicit TextWidths(const QFont& font);

    // `text` is UTF-8; a text measured the slow way is remembered by its
    // view, so it must stay where it is while this object lives, unless it
    // is `passing` (made for the call, as a number's or a date's text is):
    // then by a copy of its own.
    int width(std::string_view text, bool passing = false);
    // Whether `text` is surely no wider than `width`: a text of printable
    // ASCII characters is at most as wide as as many of the widest of them;
    // of any other text (a tab, a letter of another script) nothing is known
    // without measuring.
    bool atMost(std::string_view text, int width) const;
    // Whether any two texts of digits and `others` that differ only in
    // their digits are as wide: the ten digits of one advance, and no two
    // of these characters kerned.
    bool digitsAlike(std::string_view others);

  private:
    static constexpr int kFirst = 0x20;
    static constexpr int kCount = 0x7F - kFirst;  // printable ASCII
    enum class Pair : signed char { Unknown, Additive, Kerned };

    bool additive(int left, int right);
    int measured(std::string_view text, bool passing);

    QFontMetrics metrics_;
    QFontMetricsF exact_;
    std::array<double, kCount> advance_{};
    double widestAdvance_ = 0;
    std::array<std::array<Pair, kCount>, kCount> pairs_{};
    std::unordered_map<std::string_view, int> measuredTexts_;
    std::unordered_map<std::string, int> measuredCopies_;
    std::string copyKey_;
};
