#pragma once
// Texts in the order of the operators' language: German, as the
// process-wide formats are, by the platform's own collation (ICU here,
// Windows' own on Windows), letter case and accents as it treats them, so
// that "Ärger" sorts beside "Arger" and "Öl" beside "Ol".

#include "text/row_order.h"

text::TextCollation operatorsCollation();
