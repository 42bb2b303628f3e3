#include "odbc/file_dsn.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "files/system_reason.h"
#include "files/text_file.h"

#ifdef _WIN32
#include <windows.h>

#include <cwctype>

#include "text/utf.h"
#endif

namespace odbc {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// One line of a file DSN as the driver manager reads it: a section's title
// ("[ODBC]" in any letter case is the one that counts), or a setting, its
// key trimmed and in lower case (empty for a line without "=").
struct DsnLine {
    bool title = false;
    bool odbcTitle = false;
    std::string key;
    std::string_view value;
};

DsnLine readLine(std::string_view line) {
    const std::string_view text = trimmed(line);
    if (text.starts_with('[')) {
        return {true, lower(text) == "[odbc]", {}, {}};
    }
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    return {false, false, lower(trimmed(text.substr(0, equals))), trimmed(text.substr(equals + 1))};
}

[[noreturn]] void cannotRead(const std::filesystem::path& fileDsn) {
    throw std::runtime_error(files::pathToUtf8(fileDsn) + " cannot be read: " +
                             files::systemReason(std::error_code(errno, std::generic_category())));
}

std::vector<std::string> linesOf(const std::filesystem::path& fileDsn) {
    errno = 0;
    std::ifstream in(fileDsn, std::ios::binary);
    if (!in) {
        cannotRead(fileDsn);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    if (in.bad()) {
        cannotRead(fileDsn);
    }
    return lines;
}

// The lines with `database` named: the first database line of the [ODBC]
// section replaced, or a DBQ= line put after the section's title.
std::vector<std::string> withDatabase(std::vector<std::string> lines, std::string_view database) {
    std::optional<std::size_t> title;
    bool inOdbc = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DsnLine line = readLine(lines[i]);
        if (line.title) {
            inOdbc = line.odbcTitle;
            if (inOdbc && !title) {
                title = i;
            }
            continue;
        }
        if (inOdbc && (line.key == "dbq" || line.key == "database")) {
            lines[i] = lines[i].substr(0, lines[i].find('=') + 1) + std::string(database);
            return lines;
        }
    }
    if (!title) {
        return {};
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*title) + 1,
                 "DBQ=" + std::string(database));
    return lines;
}

}  // namespace

FileDsnNames readFileDsnNames(const std::filesystem::path& fileDsn) {
    FileDsnNames names;
    std::ifstream in(fileDsn, std::ios::binary);
    bool inOdbc = false;
    for (std::string text; std::getline(in, text);) {
        const DsnLine line = readLine(text);
        if (line.title) {
            inOdbc = line.odbcTitle;
        } else if (inOdbc && line.key == "driver") {
            names.driver = line.value;
        } else if (inOdbc && line.key == "dsn") {
            names.dsn = line.value;
        }
    }
    return names;
}

bool installedForOtherBitness(const std::string& driver) {
#ifdef _WIN32
    // A driver named in braces is registered without them.
    std::string_view name = driver;
    if (name.size() >= 2 && name.front() == '{' && name.back() == '}') {
        name = name.substr(1, name.size() - 2);
    }
    const std::u16string key = text::toUtf16("SOFTWARE\\ODBC\\ODBCINST.INI\\" + std::string(name));
    constexpr REGSAM kOtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<const wchar_t*>(key.c_str()), 0,
                      KEY_READ | kOtherView, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
#else
    (void)driver;
    return false;
#endif
}

bool hasDsnExtension(const std::filesystem::path& fileDsn) {
    const auto extension = fileDsn.extension().native();
#ifdef _WIN32
    return extension.size() == 4 && extension[0] == L'.' && std::towlower(extension[1]) == L'd' &&
           std::towlower(extension[2]) == L's' && std::towlower(extension[3]) == L'n';
#else
    return extension == ".dsn";
#endif
}

std::optional<std::string> unfitDatabasePath(std::string_view database) {
    if (trimmed(database).empty()) {
        return "The database path is empty.";
    }
    const bool unfit = std::any_of(database.begin(), database.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == ';' || c == '{' || c == '}';
    });
    if (unfit) {
        return "The database path holds a line break (or another control character), a "
               "semicolon or a brace, which the driver manager would read as a setting of its "
               "own: rename or move the database.";
    }
    return std::nullopt;
}

void setFileDsnDatabase(const std::filesystem::path& fileDsn, std::string_view database) {
    if (const auto why = unfitDatabasePath(database)) {
        throw std::runtime_error(*why);
    }
    std::error_code ignored;
    std::vector<std::string> lines;
    if (std::filesystem::exists(fileDsn, ignored)) {
        lines = withDatabase(linesOf(fileDsn), database);
        if (lines.empty()) {
            throw std::runtime_error(files::pathToUtf8(fileDsn) +
                                     " holds no [ODBC] section; it was left as it is.");
        }
    } else {
        lines = {"[ODBC]", "DRIVER=" + std::string(kAccessDriver), "DBQ=" + std::string(database),
                 "ReadOnly=0"};
    }
    files::writeLines(fileDsn, lines);
}

}  // namespace odbc
