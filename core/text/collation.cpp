#include "text/collation.h"

#include <algorithm>
#include <memory>
#include <string>

#include "text/utf.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unicode/ucol.h>
#endif

namespace text {

bool equalLetterCaseAside(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return fold(x) == fold(y);
    });
}

}  // namespace text

namespace {

// Printable ASCII texts are equal letter case aside exactly when they are
// equal with A to Z folded: no collation is needed for most texts.
bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// ß and ẞ written as "ss", as Access compares them ("Straße" equals
// "STRASSE"): ICU keeps them apart at the strength that lets accents count,
// and Windows' comparison need not agree with it, so both builds fold them
// before they compare. `folded` holds the text when it had one.
std::string_view withoutSharpS(std::string_view text, std::string& folded) {
    constexpr std::string_view kSmall = "\xC3\x9F", kCapital = "\xE1\xBA\x9E";
    if (text.find(kSmall) == std::string_view::npos &&
        text.find(kCapital) == std::string_view::npos) {
        return text;
    }
    folded.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(kSmall)) {
            folded += "ss";
            i += kSmall.size();
        } else if (rest.starts_with(kCapital)) {
            folded += "SS";
            i += kCapital.size();
        } else {
            folded += text[i++];
        }
    }
    return folded;
}

}  // namespace

#ifdef _WIN32

text::CollationKey operatorsCollation() {
    return [units = std::u16string()](std::string_view text, std::string& key) mutable {
        units = text::toUtf16(text);
        if (units.empty()) {
            return;
        }
        const auto* source = reinterpret_cast<LPCWSTR>(units.data());
        const int length = static_cast<int>(units.size());
        // The size in bytes, then the key itself (it ends with a 0 byte).
        const int bytes =
            LCMapStringEx(L"de-DE", LCMAP_SORTKEY, source, length, nullptr, 0, nullptr, nullptr, 0);
        if (bytes <= 0) {
            key.append(text);  // no key: the text's own bytes
            return;
        }
        const std::size_t at = key.size();
        key.resize(at + static_cast<std::size_t>(bytes));
        LCMapStringEx(L"de-DE", LCMAP_SORTKEY, source, length,
                      reinterpret_cast<LPWSTR>(key.data() + at), bytes, nullptr, nullptr, 0);
        key.resize(at + static_cast<std::size_t>(bytes) - 1);
    };
}

text::TextsEqual operatorsEquality() {
    return [a16 = std::u16string(), b16 = std::u16string(), aFolded = std::string(),
            bFolded = std::string()](std::string_view a, std::string_view b) mutable {
        if (printableAscii(a) && printableAscii(b)) {
            return text::equalLetterCaseAside(a, b);
        }
        a16 = text::toUtf16(withoutSharpS(a, aFolded));
        b16 = text::toUtf16(withoutSharpS(b, bFolded));
        // A string sort: hyphens and apostrophes count as any other sign.
        return CompareStringEx(L"de-DE", LINGUISTIC_IGNORECASE | SORT_STRINGSORT,
                               reinterpret_cast<LPCWSTR>(a16.data()), static_cast<int>(a16.size()),
                               reinterpret_cast<LPCWSTR>(b16.data()), static_cast<int>(b16.size()),
                               nullptr, nullptr, 0) == CSTR_EQUAL;
    };
}

#else

text::CollationKey operatorsCollation() {
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<UCollator> collator(ucol_open("de_DE", &status), ucol_close);
    return [collator, units = std::u16string()](std::string_view text, std::string& key) mutable {
        units = text::toUtf16(text);
        if (!collator) {
            key.append(text);  // no collation to be had: the text's own bytes
            return;
        }
        const auto* source = reinterpret_cast<const UChar*>(units.data());
        const auto length = static_cast<int32_t>(units.size());
        const std::size_t at = key.size();
        key.resize(at + 4 * units.size() + 16);  // mostly enough at once
        auto* into = reinterpret_cast<uint8_t*>(key.data() + at);
        int32_t bytes = ucol_getSortKey(collator.get(), source, length, into,
                                        static_cast<int32_t>(key.size() - at));
        if (static_cast<std::size_t>(bytes) > key.size() - at) {
            key.resize(at + static_cast<std::size_t>(bytes));
            into = reinterpret_cast<uint8_t*>(key.data() + at);
            bytes = ucol_getSortKey(collator.get(), source, length, into, bytes);
        }
        // The key ends with a 0 byte, which orders nothing.
        key.resize(at + static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0));
    };
}

text::TextsEqual operatorsEquality() {
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<UCollator> collator(ucol_open("de_DE", &status), ucol_close);
    if (collator) {
        // Accents count, letter case does not.
        ucol_setStrength(collator.get(), UCOL_SECONDARY);
    }
    return [collator, aFolded = std::string(), bFolded = std::string()](
               std::string_view a, std::string_view b) mutable {
        if (!collator || (printableAscii(a) && printableAscii(b))) {
            return text::equalLetterCaseAside(a, b);
        }
        a = withoutSharpS(a, aFolded);
        b = withoutSharpS(b, bFolded);
        UErrorCode error = U_ZERO_ERROR;
        return ucol_strcollUTF8(collator.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                static_cast<int32_t>(b.size()), &error) == UCOL_EQUAL &&
               U_SUCCESS(error);
    };
}

#endif
