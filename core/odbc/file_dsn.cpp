#include "odbc/file_dsn.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>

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

}  // namespace

FileDsnNames readFileDsnNames(const std::filesystem::path& fileDsn) {
    FileDsnNames names;
    std::ifstream in(fileDsn, std::ios::binary);
    bool inOdbc = false;
    for (std::string line; std::getline(in, line);) {
        const std::string_view text = trimmed(line);
        if (text.starts_with('[')) {
            inOdbc = lower(text) == "[odbc]";
            continue;
        }
        const auto equals = text.find('=');
        if (!inOdbc || equals == std::string_view::npos) {
            continue;
        }
        const std::string key = lower(trimmed(text.substr(0, equals)));
        const std::string_view value = trimmed(text.substr(equals + 1));
        if (key == "driver") {
            names.driver = value;
        } else if (key == "dsn") {
            names.dsn = value;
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

}  // namespace odbc
