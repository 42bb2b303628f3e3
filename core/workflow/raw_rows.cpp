#include "workflow/raw_rows.h"

#include "workflow/database.h"
#include "workflow/guarded.h"

namespace workflow {
namespace {

constexpr const char* kSelectRaw =
    "SELECT Ettifn.*, Ever.* FROM Ettifn LEFT JOIN Ever ON Ettifn.ANLAGE = Ever.ANLAGE WHERE "
    "(((Ettifn.BELNR) Is Null)) ";

}  // namespace

std::optional<Failure> openRawRows(Database& db, std::optional<odbc::TransactionScope>& reading) {
    // The scope connects as needed; binding replaces whatever SQLQuery3 held.
    return failureOf([&] {
        reading.emplace(db.SQLTransaction3);
        db.BindQuery(db.SQLQuery3, db.SQLTransaction3, kSelectRaw);
    });
}

}  // namespace workflow
