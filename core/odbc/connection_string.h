#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace odbc {

// The longest connection string handed to the driver manager. unixODBC
// copies it into a buffer of 2,048 characters and ends the program on a
// longer one ("buffer overflow detected"); the one connection string this
// program makes is refused instead.
inline constexpr std::size_t kMaxConnectionStringChars = 2047;

// Why a connection string of `chars` characters is refused: the limit and
// the path's share of it, for the operator who installed the program or
// its file DSN in a very deep folder.
std::string connectionStringTooLong(std::size_t chars);

// "FILEDSN=" and the path, and nothing else. A path holding a character that
// ODBC gives a meaning in a connection string (! ( ) * , = @ [ ] { } and the
// entry separator ;) is enclosed in braces, every "}" inside doubled.
std::string fileDsnConnectionString(std::string_view path);

}  // namespace odbc
