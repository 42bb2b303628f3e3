#pragma once
// The program's paths as the system gave them, for the file DSN and its
// messages. On Windows, Qt has them from the system's UTF-16 and they become
// UTF-8; elsewhere a path is bytes that need not be valid UTF-8 (a folder
// named in Latin-1 on an old share), so they are taken from the command line
// and from the system as they are, never decoded and encoded again.

#include <QStringList>
#include <optional>
#include <string>

// The folder of the executable, with its trailing separator.
std::string programFolder();

// The full path of the file DSN given with --dsn (the last one given), a
// relative one taken from the current folder; `arguments` are Qt's own
// reading of `argv`, the bytes come from `argv`.
std::string givenFileDsn(const QStringList& arguments, char** argv);

// The database path given with --set-database (the last one given), in the
// bytes the driver manager reads a file DSN in: the system's ANSI code page
// on Windows (nothing when a character of it has no place there), the bytes
// as given elsewhere.
std::optional<std::string> givenDatabase(const QStringList& arguments, char** argv);
