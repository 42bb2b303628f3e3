#pragma once
// File DSNs as the program's users keep them beside the executable.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// "[ODBC]" and one "key=value" line for each setting, in order.
inline void writeDsnFile(const std::filesystem::path& dsn,
                         const std::vector<std::pair<std::string, std::string>>& settings) {
    std::ofstream out(dsn, std::ios::binary | std::ios::trunc);
    out << "[ODBC]\n";
    for (const auto& [key, value] : settings) {
        out << key << "=" << value << "\n";
    }
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + dsn.string());
    }
}

// A file DSN for the SQLite 3 ODBC driver. NoCreat keeps a missing database a
// connection error; StepAPI streams results instead of loading them whole;
// Timeout bounds the wait for a lock that another program holds (in
// milliseconds; the driver waits that long once more before it gives up).
// `driver` and `database` are written as they stand: paths the driver
// manager can open.
inline void writeSqliteFileDsn(const std::filesystem::path& dsn, const std::string& driver,
                               const std::string& database, bool mayCreate = false,
                               int lockWaitMs = 2000) {
    writeDsnFile(dsn, {{"DRIVER", driver},
                       {"Database", database},
                       {"NoCreat", mayCreate ? "0" : "1"},
                       {"StepAPI", "1"},
                       {"Timeout", std::to_string(lockWaitMs)}});
}

// A file DSN for the PostgreSQL Unicode driver (psqlODBC) that reaches a
// server by its Unix socket folder. UseDeclareFetch with Fetch streams a
// result through a cursor, 10,000 rows at a time, instead of loading it
// whole; BoolsAsChar=0 hands booleans over as Yes/No. (Whether the driver
// writes log files is its driver entry's setting, not the DSN's.)
inline void writePostgresFileDsn(const std::filesystem::path& dsn, const std::string& socketFolder,
                                 const std::string& database) {
    writeDsnFile(dsn, {{"DRIVER", "PostgreSQL Unicode"},
                       {"Servername", socketFolder},
                       {"Port", "5432"},
                       {"Database", database},
                       {"Username", "postgres"},
                       {"UseDeclareFetch", "1"},
                       {"Fetch", "10000"},
                       {"BoolsAsChar", "0"}});
}

}  // namespace demo
