#pragma once
// The system's own words for why a file operation failed ("No such file or
// directory", "Der Prozess kann nicht auf die Datei zugreifen, …"), in
// UTF-8, for the line after a box that says a file could not be written.

#include <string>
#include <system_error>

namespace files {

std::string systemReason(const std::error_code& error);

// The reason of the last failed system call of this thread (errno, or
// GetLastError on Windows).
std::error_code lastSystemError();

}  // namespace files
