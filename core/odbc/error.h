#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace odbc {

// Every failure of the database layer: the SQLSTATE, the driver's native
// code and its message (empty state and code for the layer's own errors).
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
