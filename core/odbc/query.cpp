#include "odbc/query.h"

#include <algorithm>
#include <vector>

#include "odbc/connection.h"
#include "odbc/diagnostics.h"
#include "odbc/transaction.h"
#include "text/utf.h"

namespace odbc {

using detail::check;

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

Query::~Query() {
    try {
        close();
    } catch (...) {
        // Nothing can be reported from a destructor.
    }
    if (database_) {
        database_->detach(this);
    }
}

void Query::setDatabase(Connection* connection) {
    if (database_ == connection) {
        return;
    }
    close();
    if (database_) {
        database_->detach(this);
    }
    database_ = connection;
    if (database_) {
        database_->attach(this);
    }
}

void Query::setSql(std::string sql) {
    close();
    sql_ = std::move(sql);
}

void Query::open() {
    if (isOpen()) {
        return;
    }
    if (!database_) {
        throw Error("", 0, "query without a database");
    }
    database_->open();
    if (transaction_) {
        transaction_->start();
    }
    auto dbc = static_cast<SQLHDBC>(database_->handle());
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "allocate statement");
    std::u16string statement = detail::wide(sql_);
    const SQLRETURN rc = SQLExecDirectW(stmt, detail::sqlw(statement), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        Error error = detail::errorFrom(SQL_HANDLE_STMT, stmt, "execute");
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw error;
    }
    stmt_ = stmt;
    try {
        describeColumns();
    } catch (...) {
        close();
        throw;
    }
    if (fieldNames_.empty()) {
        close();
        throw NoResultSet();
    }
    allFetched_ = false;
    eof_ = false;
    current_ = 0;
    fetchMore();
    eof_ = rowCount() == 0;
}

void Query::close() {
    if (!stmt_) {
        return;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(stmt_));
    stmt_ = nullptr;
    fieldNames_.clear();
    cells_.release();
    current_ = 0;
    eof_ = true;
    allFetched_ = true;
}

void Query::describeColumns() {
    auto stmt = static_cast<SQLHSTMT>(stmt_);
    SQLSMALLINT columns = 0;
    check(SQLNumResultCols(stmt, &columns), SQL_HANDLE_STMT, stmt, "count result columns");
    fieldNames_.clear();
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT length = 0;
        check(SQLColAttributeW(stmt, static_cast<SQLUSMALLINT>(c), SQL_DESC_LABEL, name,
                               sizeof name, &length, nullptr),
              SQL_HANDLE_STMT, stmt, "describe column");
        const auto units =
            std::min<std::size_t>(static_cast<std::size_t>(length) / sizeof(SQLWCHAR), 255);
        std::string base = text::toUtf8(std::u16string_view(detail::units(name), units));
        std::string unique = base;
        for (int n = 1; fieldIndex(unique) >= 0; ++n) {
            unique = base + "_" + std::to_string(n);
        }
        fieldNames_.push_back(std::move(unique));
    }
}

void Query::readCell(std::size_t column, std::string& out) {
    auto stmt = static_cast<SQLHSTMT>(stmt_);
    out.clear();
    SQLWCHAR buffer[512];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(column + 1), SQL_C_WCHAR,
                                        buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA) {
            return;
        }
        check(rc, SQL_HANDLE_STMT, stmt, "read value");
        if (indicator == SQL_NULL_DATA) {
            return;
        }
        const std::size_t capacity = sizeof buffer / sizeof(SQLWCHAR) - 1;
        const bool truncated = indicator == SQL_NO_TOTAL ||
                               static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) > capacity;
        const std::size_t units =
            truncated ? capacity : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
        text::appendUtf8(out, detail::units(buffer), units);
        if (!truncated) {
            return;
        }
    }
}

bool Query::fetchRow() {
    auto stmt = static_cast<SQLHSTMT>(stmt_);
    const SQLRETURN rc = SQLFetch(stmt);
    if (rc == SQL_NO_DATA) {
        allFetched_ = true;
        return false;
    }
    check(rc, SQL_HANDLE_STMT, stmt, "fetch");
    std::string value;
    for (std::size_t c = 0; c < fieldNames_.size(); ++c) {
        readCell(c, value);
        cells_.append(value);
    }
    return true;
}

bool Query::fetchMore(std::size_t rows) {
    if (!isOpen() || allFetched_) {
        return false;
    }
    for (std::size_t i = 0; i < rows; ++i) {
        if (!fetchRow()) {
            return false;
        }
    }
    return true;
}

void Query::fetchAll() {
    while (fetchMore(1000)) {
    }
}

void Query::first() {
    current_ = 0;
    eof_ = rowCount() == 0;
}

void Query::next() {
    if (eof_) {
        return;
    }
    if (current_ + 1 >= rowCount()) {
        fetchMore();
    }
    if (current_ + 1 < rowCount()) {
        ++current_;
    } else {
        eof_ = true;
    }
}

void Query::setCurrentRow(std::size_t row) {
    while (row >= rowCount() && fetchMore()) {
    }
    if (row < rowCount()) {
        current_ = row;
        eof_ = false;
    }
}

int Query::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fieldNames_.size(); ++i) {
        if (equalsIgnoringCase(fieldNames_[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string_view Query::fieldText(std::size_t column) const {
    if (rowCount() == 0 || column >= fieldNames_.size()) {
        return {};
    }
    return value(current_, column);
}

std::string_view Query::fieldText(std::string_view name) const {
    const int index = fieldIndex(name);
    if (index < 0) {
        throw Error("", 0, "Field not found : \"" + std::string(name) + "\"");
    }
    return fieldText(static_cast<std::size_t>(index));
}

std::size_t Query::declaredChars(std::size_t column) {
    auto stmt = static_cast<SQLHSTMT>(stmt_);
    SQLLEN length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(stmt, static_cast<SQLUSMALLINT>(column + 1),
                                        SQL_DESC_LENGTH, nullptr, 0, nullptr, &length)) ||
        length <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(length);
}

void Query::readColumnToEnd(std::size_t column, const ColumnSink& sink, const BlockRead& how) {
    if (!isOpen()) {
        return;
    }
    if (column >= fieldNames_.size()) {
        throw Error("", 0, "no such column");
    }
    for (std::size_t r = current_; !eof_ && r < rowCount(); ++r) {
        sink(value(r, column));
    }
    eof_ = true;
    current_ = rowCount() == 0 ? 0 : rowCount() - 1;
    if (allFetched_) {
        return;
    }

    auto stmt = static_cast<SQLHSTMT>(stmt_);
    auto dbc = static_cast<SQLHDBC>(database_->handle());
    SQLUINTEGER getDataExtensions = 0;
    SQLGetInfo(dbc, SQL_GETDATA_EXTENSIONS, &getDataExtensions, sizeof getDataExtensions, nullptr);
    const bool readsInsideBlock = (getDataExtensions & SQL_GD_BLOCK) != 0;

    // An Access short text holds at most 255 characters; a driver that
    // declares no length or a huge one (SQLite's TEXT: 65536) gets 1024, so
    // blocks stay large.
    constexpr std::size_t kFallbackChars = 255;
    constexpr std::size_t kMostChars = 1024;
    std::size_t width = how.boundChars;
    if (width == 0) {
        width = declaredChars(column);
        width = width == 0 ? kFallbackChars : std::min(width, kMostChars);
    }
    const std::size_t stride = width + 1;  // room for the terminating zero
    const std::size_t rows =
        std::clamp<std::size_t>(how.bufferBytes / (stride * sizeof(SQLWCHAR)), 1, how.maxRows);

    std::vector<SQLWCHAR> values(rows * stride);
    std::vector<SQLLEN> indicators(rows);
    SQLULEN fetched = 0;
    auto attr = [&](SQLINTEGER attribute, SQLPOINTER value) {
        check(SQLSetStmtAttr(stmt, attribute, value, 0), SQL_HANDLE_STMT, stmt, "set block cursor");
    };
    attr(SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN));
    attr(SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows));
    attr(SQL_ATTR_ROWS_FETCHED_PTR, &fetched);
    check(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(column + 1), SQL_C_WCHAR, values.data(),
                     static_cast<SQLLEN>(stride * sizeof(SQLWCHAR)), indicators.data()),
          SQL_HANDLE_STMT, stmt, "bind column");
    // The statement goes back to single rows however the loop ends.
    struct Restore {
        SQLHSTMT stmt;
        ~Restore() {
            SQLFreeStmt(stmt, SQL_UNBIND);
            SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
            SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        }
    } restore{stmt};

    std::string utf8;
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA) {
            break;
        }
        check(rc, SQL_HANDLE_STMT, stmt, "fetch block");
        for (SQLULEN i = 0; i < fetched; ++i) {
            const SQLLEN indicator = indicators[i];
            if (indicator == SQL_NULL_DATA) {
                sink({});
                continue;
            }
            const bool truncated = indicator == SQL_NO_TOTAL ||
                                   static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) > width;
            if (truncated) {
                if (!readsInsideBlock) {
                    throw Error("", 0,
                                "a value of column " + fieldNames_[column] + " is longer than " +
                                    std::to_string(width) + " characters");
                }
                check(SQLSetPos(stmt, static_cast<SQLSETPOSIROW>(i + 1), SQL_POSITION,
                                SQL_LOCK_NO_CHANGE),
                      SQL_HANDLE_STMT, stmt, "position in block");
                readCell(column, utf8);
                sink(utf8);
                continue;
            }
            utf8.clear();
            text::appendUtf8(utf8, detail::units(&values[i * stride]),
                             static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR));
            sink(utf8);
        }
    }
    allFetched_ = true;
}

}  // namespace odbc
