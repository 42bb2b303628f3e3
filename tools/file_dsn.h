#pragma once
// A file DSN for the SQLite 3 ODBC driver. NoCreat keeps a missing database a
// connection error; StepAPI streams results instead of loading them whole;
// Timeout bounds the wait for a lock that another program holds (in
// milliseconds; the driver waits that long once more before it gives up).

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace demo {

// `driver` and `database` are written as they stand: paths the driver
// manager can open.
inline void writeSqliteFileDsn(const std::filesystem::path& dsn, const std::string& driver,
                               const std::string& database, bool mayCreate = false,
                               int lockWaitMs = 2000) {
    std::ofstream out(dsn, std::ios::binary | std::ios::trunc);
    out << "[ODBC]\n"
        << "DRIVER=" << driver << "\n"
        << "Database=" << database << "\n"
        << "NoCreat=" << (mayCreate ? 0 : 1) << "\n"
        << "StepAPI=1\n"
        << "Timeout=" << lockWaitMs << "\n";
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + dsn.string());
    }
}

}  // namespace demo
