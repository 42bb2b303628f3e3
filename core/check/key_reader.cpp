#include "check/key_reader.h"

#include "odbc/error.h"
#include "odbc/query.h"
#include "text/trim.h"

namespace check {

void readKeys(odbc::Query& query, const KeySink& sink, const ReadProgress& progress,
              std::string_view column) {
    if (!query.isOpen()) {
        return;
    }
    const int index = query.fieldIndex(column);
    if (index < 0) {
        throw odbc::fieldNotFound(column);
    }
    query.first();
    std::size_t rows = 0;
    query.readColumnToEnd(static_cast<std::size_t>(index), [&](std::string_view value) {
        sink(text::trim(value));
        if (progress.tick && ++rows % progress.interval == 0) {
            progress.tick(rows);
        }
    });
}

void readKeys(odbc::Query& query, text::TextList& keys, const ReadProgress& progress,
              std::string_view column) {
    keys.clear();
    readKeys(
        query, [&keys](std::string_view key) { keys.append(key); }, progress, column);
}

}  // namespace check
