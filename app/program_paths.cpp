#include "program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Where the last value of an option stands in the arguments: the word's
// index, and where the value starts in it ("--dsn FILE" or "--dsn=FILE").
// Qt reads the same words in the same order as argv, so the place is the
// same in both.
struct ValuePlace {
    qsizetype word = -1;
    qsizetype start = 0;
};

ValuePlace lastValue(const QStringList& arguments, const QString& option) {
    const QString spaced = QStringLiteral("--") + option;
    const QString joined = spaced + QLatin1Char('=');
    ValuePlace place;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == spaced && i + 1 < arguments.size()) {
            place = {++i, 0};
        } else if (arguments[i].startsWith(joined)) {
            place = {i, joined.size()};
        }
    }
    return place;
}

#ifdef _WIN32
QString valueAt(const QStringList& arguments, ValuePlace place) {
    return place.word < 0 ? QString() : arguments[place.word].mid(place.start);
}
#else
// The options' names are ASCII: the value starts at the same offset in bytes.
std::string valueAt(char** argv, ValuePlace place) {
    return place.word < 0 ? std::string() : std::string(argv[place.word] + place.start);
}
#endif

#ifndef _WIN32
std::string absoluteBytes(std::string path) {
    if (path.starts_with('/')) {
        return path;
    }
    std::error_code ignored;
    return std::filesystem::current_path(ignored).native() + "/" + path;
}
#endif

}  // namespace

std::string programFolder() {
#ifdef _WIN32
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString() + "\\";
#else
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
    }
    return executable.parent_path().native() + "/";
#endif
}

std::string givenFileDsn(const QStringList& arguments, char** argv) {
    const ValuePlace place = lastValue(arguments, QStringLiteral("dsn"));
#ifdef _WIN32
    (void)argv;
    return QDir::toNativeSeparators(QFileInfo(valueAt(arguments, place)).absoluteFilePath())
        .toStdString();
#else
    return absoluteBytes(valueAt(argv, place));
#endif
}

std::optional<std::string> givenDatabase(const QStringList& arguments, char** argv) {
    const ValuePlace place = lastValue(arguments, QStringLiteral("set-database"));
#ifdef _WIN32
    (void)argv;
    const std::wstring wide = valueAt(arguments, place).toStdWString();
    if (wide.empty()) {
        return std::string();
    }
    // Where the system's code page is UTF-8 every character has its place,
    // and the conversion takes no flags.
    const UINT codePage = GetACP();
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL unmapped = FALSE;
    BOOL* unmappedOut = codePage == CP_UTF8 ? nullptr : &unmapped;
    const int size =
        WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                            nullptr, unmappedOut);
    if (size <= 0 || unmapped) {
        return std::nullopt;
    }
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                        size, nullptr, nullptr);
    return ansi;
#else
    return valueAt(argv, place);
#endif
}
