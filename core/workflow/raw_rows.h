#pragma once
// "ETTIFN": the Ettifn rows without a document number (BELNR is null),
// joined with Ever, on SQLQuery3.

#include <optional>

#include "odbc/transaction.h"
#include "workflow/guarded.h"

namespace workflow {

class Database;

// Opens SQLQuery3 on the raw rows in a read of its own on SQLTransaction3,
// whose scope `reading` takes (it ends, rolled back, when the caller lets it
// go); returns the cause when they cannot be read (another program's lock,
// an Ettifn without BELNR).
std::optional<Failure> openRawRows(Database& db, std::optional<odbc::TransactionScope>& reading);

}  // namespace workflow
