#pragma once
// What a file DSN names, read the way the driver manager reads it (the
// [ODBC] section of an INI file), so that a failed connection can be told
// by its real cause: a file that names no driver at all, or a driver that
// is installed only for programs of the other bitness.

#include <filesystem>
#include <string>

namespace odbc {

struct FileDsnNames {
    std::string driver;  // DRIVER=
    std::string dsn;     // DSN=, a file DSN that points to a defined data source
    bool namesNothing() const { return driver.empty() && dsn.empty(); }
};

// Empty names for a file that cannot be read or holds no [ODBC] section
// (a binary or garbled file).
FileDsnNames readFileDsnNames(const std::filesystem::path& fileDsn);

// Whether `driver` is installed for programs of the other bitness (on 64-bit
// Windows, 32-bit drivers are registered apart from 64-bit ones). Always
// false where the driver manager knows no bitness.
bool installedForOtherBitness(const std::string& driver);

// Whether a file DSN's name ends as the driver manager expects: ".dsn",
// letter case ignored on Windows, as its file names are; elsewhere exactly,
// as unixODBC compares it (it looks for "<name>.dsn" otherwise).
bool hasDsnExtension(const std::filesystem::path& fileDsn);

}  // namespace odbc
