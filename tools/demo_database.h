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

// Tables Ever (ANLAGE, ...) and Ettifn (ANLAGE, BELNR, ...), the views
// EVERVAL and ETTIFNVAL (ANLAGE1) over them, and EVERALL (ANLAGE1 as an
// integer, and the other Ever columns). About one EVER
// installation in twenty is missing from ETTIFN; values repeat, some carry
// blanks around them, a few are NULL, and some BELNR are NULL.
void createDemoDatabase(const std::filesystem::path& file, const DemoSize& size);

// The SQLite 3 ODBC driver library on this system (from the build).
std::string sqliteOdbcDriver();

// Writes a file DSN for the SQLite 3 ODBC driver. NoCreat keeps a missing
// database a connection error; StepAPI streams results instead of loading
// them whole on execute.
void writeFileDsn(const std::filesystem::path& dsn, const std::filesystem::path& database,
                  bool stepApi = true);

}  // namespace demo
