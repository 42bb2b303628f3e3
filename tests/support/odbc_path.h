#pragma once
// Paths as the ODBC driver manager opens them. Under Wine, the Windows
// program's odbc32 hands the connection to the host's unixODBC, which wants
// the Unix path of a file ("Z:\tmp\x" is "/tmp/x").

#include <filesystem>
#include <string>

#include "files/text_file.h"
#include "odbc/host_path.h"

namespace testing_support {

// For what goes into a DSN file: the driver behind the host's driver
// manager opens it.
inline std::string odbcPath(const std::filesystem::path& path) {
    return odbc::hostPath(files::pathToUtf8(std::filesystem::absolute(path)));
}

}  // namespace testing_support
