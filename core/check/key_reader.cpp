#include "check/key_reader.h"

#include "odbc/error.h"
#include "odbc/query.h"
#include "text/trim.h"

namespace check {

void requireKeyColumn(const odbc::Query& source) {
    if (source.fieldIndex(kKeyColumn) < 0) {
        throw odbc::fieldNotFound(kKeyColumn);
    }
}

void readKeys(odbc::Query& query, const KeySink& sink, const ReadProgress& progress) {
    if (!query.isOpen()) {
        return;
    }
    requireKeyColumn(query);
    const int index = query.fieldIndex(kKeyColumn);
    std::size_t rows = 0;
    query.readColumnToEnd(
        static_cast<std::size_t>(index),
        [&](std::string_view value) {
            sink.key(text::trim(value));
            if (progress.tick && ++rows % progress.interval == 0) {
                progress.tick(rows);
            }
        },
        [&] {
            rows = 0;
            sink.restart();
        });
}

}  // namespace check
