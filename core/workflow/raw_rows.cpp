#include "workflow/raw_rows.h"

#include "workflow/database.h"
#include "workflow/guarded.h"

namespace workflow {
namespace {

constexpr const char* kSelectRaw =
    "SELECT Ettifn.*, Ever.* FROM Ettifn LEFT JOIN Ever ON Ettifn.ANLAGE = Ever.ANLAGE WHERE "
    "(((Ettifn.BELNR) Is Null)) ";

}  // namespace

std::optional<std::string> openRawRows(Database& db) {
    guarded([&] { db.ODBCConnection1.open(); });
    guarded([&] { db.SQLQuery3.close(); });
    auto failure = failureOf([&] { db.BindQuery(db.SQLQuery3, db.SQLTransaction3, kSelectRaw); });
    if (failure) {
        // A second attempt where the first one failed.
        failure = failureOf([&] { db.SQLQuery3.open(); });
    }
    return failure;
}

}  // namespace workflow
