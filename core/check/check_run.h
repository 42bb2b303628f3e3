#pragma once
// Reads both views afresh and compares them: the reading happens on the
// calling thread (the driver's), the comparison beside it.
//
// The check reads through a connection of its own, so that the work of the
// program's main connection (its transactions) stays apart, and reads both
// views from one state of the database (odbc::SnapshotRead) in a way that
// lets the driver stream the rows instead of holding whole results.

#include <cstddef>
#include <functional>
#include <string>

#include "check/comparison.h"
#include "check/key_reader.h"

namespace check {

inline constexpr const char* kEverView = "EVERVAL";
inline constexpr const char* kEttifnView = "ETTIFNVAL";

struct RunProgress {
    enum class View { Ever, Ettifn };
    // Called with the rows read so far of the view being read.
    std::function<void(View, std::size_t rows)> reading;
    std::size_t interval = 16384;
};

// Connects by the file DSN, reads ETTIFN first, so that EVER keys can be
// checked as they arrive, and disconnects. Throws odbc::Error when a view
// cannot be read.
CheckResult readAndCompare(const std::string& fileDsn, const RunProgress& progress = {});

}  // namespace check
