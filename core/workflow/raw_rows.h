#pragma once
// "ETTIFN": the Ettifn rows without a document number (BELNR is null),
// joined with Ever, on SQLQuery3.

#include <optional>

#include "workflow/guarded.h"

namespace workflow {

class Database;

// Opens SQLQuery3 on the raw rows; returns the cause when they cannot be
// read (another program's lock, an Ettifn without BELNR).
std::optional<Failure> openRawRows(Database& db);

}  // namespace workflow
