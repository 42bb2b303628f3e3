#include "odbc/connection_string.h"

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

}  // namespace odbc
