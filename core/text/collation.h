#pragma once
// Texts in the order of the operators' language: German, as the
// process-wide formats are, by the platform's own collation (ICU here,
// Windows' own on Windows), letter case and accents as it treats them, so
// that "Ärger" sorts beside "Arger" and "Öl" beside "Ol". Its sort keys are
// bytes a sort compares as such: a million distinct texts are keyed in a
// few tenths of a second and then compared without the collation.

#include <functional>
#include <string>
#include <string_view>

namespace text {

// Appends to `key` the bytes by which `text` sorts in the operators'
// language: two texts compare as their keys do, byte by byte (unsigned).
using CollationKey = std::function<void(std::string_view text, std::string& key)>;

// Whether two texts are the same to the operators (letter case aside).
using TextsEqual = std::function<bool(std::string_view a, std::string_view b)>;

// Whether two texts are equal with the letter case of A to Z aside (other
// letters as they are): the comparison without a collation.
bool equalLetterCaseAside(std::string_view a, std::string_view b);

}  // namespace text

// A key maker for one sort, on one thread at a time.
text::CollationKey operatorsCollation();

// Whether two texts are equal in the operators' language with letter case
// aside ("ulm" is "Ulm", "Müller" is not "Muller", "Straße" is "STRASSE"),
// as an Access filter compares them; for one filter, on one thread at a
// time.
text::TextsEqual operatorsEquality();
