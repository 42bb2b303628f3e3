#pragma once
// Reads both open source queries and compares them: the reading happens on
// the calling thread (the driver's), the comparison beside it.

#include <cstddef>
#include <functional>

#include "check/comparison.h"

namespace odbc {
class Query;
}

namespace check {

struct RunProgress {
    enum class View { Ever, Ettifn };
    // Called with the rows read so far of the view being read.
    std::function<void(View, std::size_t rows)> reading;
    std::size_t interval = 16384;
};

// ETTIFN is read first, so that EVER keys can be checked as they arrive.
// Throws odbc::Error when a query has no ANLAGE1 or the driver fails.
CheckResult readAndCompare(odbc::Query& ever, odbc::Query& ettifn,
                           const RunProgress& progress = {});

}  // namespace check
