#pragma once
// Builds SQLite databases shaped like the users' Access database, and the
// file DSNs that reach them through the SQLite 3 ODBC driver.

#include <cstdint>
#include <filesystem>
#include <string>

namespace demo {

struct DemoSize {
    std::uint64_t everRows = 100'000;
    std::uint64_t ettifnRows = 150'000;
    std::uint64_t seed = 20241224;
};

// Tables Ever (ANLAGE as a number, ...) and Ettifn (ANLAGE as text, BELNR,
// ...) with the column types of the Access tables (dates, a date-time,
// Currency, Double, Yes/No, Long Text), the views EVERVAL and ETTIFNVAL
// (ANLAGE1 and further columns) over them, and EVERALL (the Ever columns).
// About one EVER installation in twenty is missing from ETTIFN; values
// repeat, some ETTIFN values carry blanks around them, a few are NULL, and
// some BELNR are NULL.
void createDemoDatabase(const std::filesystem::path& file, const DemoSize& size);

// The SQLite 3 ODBC driver library on this system (from the build).
std::string sqliteOdbcDriver();

// Writes a file DSN for the SQLite 3 ODBC driver (see file_dsn.h).
void writeFileDsn(const std::filesystem::path& dsn, const std::filesystem::path& database);

}  // namespace demo
