#include "odbc/connection_string.h"

#include "text/date_time_text.h"

namespace odbc {

std::string fileDsnConnectionString(std::string_view path) {
    std::string result = "FILEDSN=";
    if (path.find_first_of("!()*,=@[]{};") == std::string_view::npos) {
        result += path;
        return result;
    }
    result += '{';
    for (char c : path) {
        result += c;
        if (c == '}') {
            result += '}';
        }
    }
    result += '}';
    return result;
}

std::string connectionStringTooLong(std::size_t chars) {
    return "The path of the file DSN is too long: the ODBC driver manager takes a connection "
           "string of at most " +
           text::countText(kMaxConnectionStringChars) +
           " characters, and \"FILEDSN=\" with this "
           "path has " +
           text::countText(chars) + ".";
}

}  // namespace odbc
