#pragma once

#include <string>
#include <string_view>

namespace odbc {

class Connection;

// A prepared statement that returns no rows, executed again and again with
// text parameters bound as data, never spliced into the statement text. It
// works inside whatever transaction the connection is in, until it is reset
// or the connection closes.
class PreparedStatement {
  public:
    PreparedStatement() = default;
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    void prepare(Connection& connection, std::string_view sql);
    // Executes with one text parameter for the one marker of the statement.
    void execute(std::string_view parameter);
    void reset();

  private:
    Connection* connection_ = nullptr;
    void* stmt_ = nullptr;
    std::u16string parameter_;
};

}  // namespace odbc
