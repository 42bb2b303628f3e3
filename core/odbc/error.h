#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace odbc {

// A failure of the database or of reaching it: the SQLSTATE, the driver's
// native code and its message (empty state and code where the driver
// manager gave none, or where the layer refuses what it cannot hand on).
class Error : public std::runtime_error {
  public:
    Error(std::string sqlState, long nativeCode, const std::string& message)
        : std::runtime_error(message), sqlState_(std::move(sqlState)), nativeCode_(nativeCode) {}

    const std::string& sqlState() const { return sqlState_; }
    long nativeCode() const { return nativeCode_; }

  private:
    std::string sqlState_;
    long nativeCode_;
};

// A misuse of this layer by the program itself (a query without a
// connection, a column its result does not have): a fault of the program,
// never the database's, so it is no odbc::Error and carries no SQLSTATE.
class Misuse : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A statement that ran but has no result to show (DROP, CREATE, INSERT).
class NoResultSet : public Error {
  public:
    NoResultSet() : Error("", 0, "the statement returned no result set") {}
};

// A field asked for by a name the result does not have.
inline Error fieldNotFound(std::string_view name) {
    return Error("", 0, "Field not found : \"" + std::string(name) + "\"");
}

}  // namespace odbc
