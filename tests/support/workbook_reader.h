#pragma once
// A workbook the program wrote, read back by a reader that is not its
// writer: openpyxl (Debian's python3-openpyxl, for Debian's own Python)
// through read_workbook.py,
// which prints each sheet and its cells as text. On Linux only: under Wine
// there is no Python of the host's to run.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

inline std::string readWorkbook(const std::filesystem::path& file) {
    const std::string command = std::string("/usr/bin/python3 '") + QUORVAST_WORKBOOK_READER +
                                "' '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string read;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        read.append(buffer, n);
    }
    if (pclose(pipe) != 0) {
        throw std::runtime_error("openpyxl could not read " + file.string() + ": " + read);
    }
    return read;
}

}  // namespace testing_support
