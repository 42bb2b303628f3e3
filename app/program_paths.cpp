#include "program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <string_view>

namespace {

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
#ifdef _WIN32
    (void)argv;
    QString given;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--dsn") && i + 1 < arguments.size()) {
            given = arguments[++i];
        } else if (arguments[i].startsWith(QStringLiteral("--dsn="))) {
            given = arguments[i].mid(6);
        }
    }
    return QDir::toNativeSeparators(QFileInfo(given).absoluteFilePath()).toStdString();
#else
    // Qt reads the same words in the same order: the value's place is found
    // there, its bytes are taken from argv.
    std::string given;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const std::string_view raw = argv[i];
        if (arguments[i] == QStringLiteral("--dsn") && i + 1 < arguments.size()) {
            given = argv[++i];
        } else if (raw.starts_with("--dsn=")) {
            given = raw.substr(6);
        }
    }
    return absoluteBytes(given);
#endif
}
