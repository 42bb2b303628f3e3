#pragma once
// Reads the installation column of an open query, trimmed, in the order the
// query delivers the rows (NULL and blank values become empty keys).

#include <cstddef>
#include <functional>
#include <string_view>

namespace odbc {
class Query;
}

namespace check {

inline constexpr std::string_view kKeyColumn = "ANLAGE1";

struct ReadProgress {
    // Called with the number of rows read so far, every `interval` rows.
    std::function<void(std::size_t rows)> tick;
    std::size_t interval = 16384;
};

struct KeySink {
    std::function<void(std::string_view trimmedKey)> key;
    // The reading starts over from the view's first row: every key handed
    // on before is void.
    std::function<void()> restart;
};

// Throws the "field not found" error unless the query has the key column,
// as a view opened for the check must.
void requireKeyColumn(const odbc::Query& source);

// Hands on the key of every row of one execution of the query, from its
// first row; throws odbc::Error when the query has no key column or the
// driver fails. A closed query hands on nothing.
void readKeys(odbc::Query& query, const KeySink& sink, const ReadProgress& progress = {});

}  // namespace check
