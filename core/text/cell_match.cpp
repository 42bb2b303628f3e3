#include "text/cell_match.h"

#include <algorithm>

#include "text/utf.h"

namespace text {
namespace {

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Letter case folded beyond ASCII too, whatever the C library's locale: the
// Latin letters of Western and Central European names (Ä and ä, É and é,
// Ł and ł), by UTF-16 unit.
char16_t foldLatin(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<char16_t>(c + 0x20);
    }
    const bool pairedEvenFirst = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool pairedOddFirst = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((pairedEvenFirst && c % 2 == 0) || (pairedOddFirst && c % 2 == 1)) {
        return static_cast<char16_t>(c + 1);
    }
    return c;
}

std::u16string folded(std::u16string s) {
    std::transform(s.begin(), s.end(), s.begin(), foldLatin);
    return s;
}

}  // namespace

CellMatch::CellMatch(std::string_view wanted, bool wholeCell, bool matchCase)
    : wanted_(wanted), wholeCell_(wholeCell), matchCase_(matchCase), ascii_(isAscii(wanted)) {
    if (!matchCase_) {
        if (ascii_) {
            std::transform(wanted_.begin(), wanted_.end(), wanted_.begin(), foldAscii);
        } else {
            wanted16_ = folded(toUtf16(wanted));
        }
    }
}

bool CellMatch::operator()(std::string_view cell) const {
    if (matchCase_) {
        return wholeCell_ ? cell == wanted_ : cell.find(wanted_) != std::string_view::npos;
    }
    if (ascii_) {
        // An ASCII text matches only ASCII bytes, so a cell's other bytes
        // need no folding.
        auto same = [](char a, char b) { return foldAscii(a) == b; };
        if (wholeCell_) {
            return std::equal(cell.begin(), cell.end(), wanted_.begin(), wanted_.end(), same);
        }
        return std::search(cell.begin(), cell.end(), wanted_.begin(), wanted_.end(), same) !=
               cell.end();
    }
    if (isAscii(cell)) {
        return false;  // a text beyond ASCII is not in it
    }
    const std::u16string cell16 = folded(toUtf16(cell));
    return wholeCell_ ? cell16 == wanted16_ : cell16.find(wanted16_) != std::u16string::npos;
}

}  // namespace text
