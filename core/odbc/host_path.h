#pragma once
// Under Wine, the Windows program's odbc32 hands a connection to the host's
// driver manager (unixODBC), which reads a file DSN only through the narrow
// connect call and wants the host's name of the file ("Z:\tmp\x" is
// "/tmp/x"). On Windows itself and elsewhere nothing changes.

#include <string>

namespace odbc {

// Whether this Windows program runs under Wine (ntdll exports wine_get_version).
bool underWine();

// The host's name of a Windows path ("Z:\tmp\x") when running under Wine;
// the path as it stands everywhere else, and for a path that is a host name
// already ("/tmp/x").
std::string hostPath(const std::string& path);

}  // namespace odbc
