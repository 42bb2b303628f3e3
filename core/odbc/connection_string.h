#pragma once

#include <string>
#include <string_view>

namespace odbc {

// "FILEDSN=" and the path, and nothing else. A path holding a character that
// ODBC gives a meaning in a connection string (! ( ) * , = @ [ ] { } and the
// entry separator ;) is enclosed in braces, every "}" inside doubled.
std::string fileDsnConnectionString(std::string_view path);

}  // namespace odbc
