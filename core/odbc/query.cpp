#include "odbc/query.h"

#include <algorithm>
#include <vector>

#include "odbc/column_reader.h"
#include "odbc/connection.h"
#include "odbc/diagnostics.h"
#include "odbc/transaction.h"
#include "odbc/typed_columns.h"
#include "odbc/value_text.h"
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

// Reads a value of the current row as the driver gives it for the column's
// kind: a double as a double, anything else as its text.
void readDriverValue(SQLHSTMT stmt, std::size_t column, text::ValueKind kind,
                     detail::DriverRows& into) {
    double number = 0;
    std::uint8_t isNumber = 0;
    if (kind != text::ValueKind::Float) {
        detail::appendDriverValue(stmt, column, into.units);
    } else if (detail::readDouble(stmt, column, number, into.units) == detail::DoubleRead::Number) {
        into.numbers.push_back(number);
        isNumber = 1;
    }
    into.isNumber.push_back(isNumber);
    into.ends.push_back(into.units.size());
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
        throw Misuse("query without a database");
    }
    database_->open();
    if (transaction_) {
        transaction_->start();
    }
    auto dbc = static_cast<SQLHDBC>(database_->handle());
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "allocate statement");
    stmt_ = stmt;
    if (rowLimit_ > 0) {
        SQLSetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(rowLimit_), 0);
    }
    try {
        execute();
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
    fetchPacket();
}

void Query::execute() {
    auto stmt = static_cast<SQLHSTMT>(stmt_);
    std::u16string statement = detail::wide(sql_);
    const SQLRETURN rc = SQLExecDirectW(stmt, detail::sqlw(statement), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        throw detail::errorFrom(SQL_HANDLE_STMT, stmt, "execute");
    }
}

void Query::close() {
    if (!stmt_) {
        return;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(stmt_));
    stmt_ = nullptr;
    fieldNames_.clear();
    columns_.clear();
    allFetched_ = true;
}

rows::RowSet Query::takeRows(std::string unreadCause) {
    rows::RowSet rows(std::move(fieldNames_), std::move(columns_), std::move(unreadCause));
    fieldNames_.clear();
    columns_.clear();
    close();
    return rows;
}

void Query::describeColumns() {
    auto stmt = static_cast<SQLHSTMT>(stmt_);
    SQLSMALLINT columns = 0;
    check(SQLNumResultCols(stmt, &columns), SQL_HANDLE_STMT, stmt, "count result columns");
    fieldNames_.clear();
    columns_.clear();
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
        columns_.emplace_back(detail::columnKind(stmt, static_cast<std::size_t>(c - 1)));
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
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        detail::readCell(stmt, c, columns_[c]);
    }
    return true;
}

bool Query::fetchPacket() {
    if (!isOpen() || allFetched_) {
        return false;
    }
    for (std::size_t i = 0; i < kPacketRows; ++i) {
        if (!fetchRow()) {
            return false;
        }
    }
    return true;
}

bool Query::readToEnd(const Tell& tell) {
    if (!isOpen() || allFetched_) {
        return !tell || tell(rowCount());
    }
    constexpr std::size_t kRowsAtOnce = 4096;
    auto stmt = static_cast<SQLHSTMT>(stmt_);
    const std::size_t columns = fieldNames_.size();
    std::size_t rows = rowCount();
    bool goOn = true;
    std::exception_ptr unreadable;
    detail::TypedColumns texts(columns_);
    try {
        for (;;) {
            const SQLRETURN rc = SQLFetch(stmt);
            if (rc == SQL_NO_DATA) {
                allFetched_ = true;
                break;
            }
            check(rc, SQL_HANDLE_STMT, stmt, "fetch");
            detail::DriverRows& filling = texts.filling();
            const std::size_t valuesBefore = filling.ends.size();
            try {
                for (std::size_t c = 0; c < columns; ++c) {
                    readDriverValue(stmt, c, columns_[c].kind(), filling);
                }
            } catch (...) {
                filling.keepValues(valuesBefore);  // only whole rows are kept
                throw;
            }
            ++rows;
            if (rows % kRowsAtOnce == 0) {
                texts.handOn();
                if (tell && !(goOn = tell(rows))) {
                    break;
                }
            }
        }
    } catch (const Error&) {
        unreadable = std::current_exception();
    }
    texts.finish();
    if (unreadable) {
        std::rethrow_exception(unreadable);
    }
    return goOn && (!tell || tell(rows));
}

int Query::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fieldNames_.size(); ++i) {
        if (equalsIgnoringCase(fieldNames_[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::size_t Query::declaredChars(std::size_t column) const {
    auto stmt = static_cast<SQLHSTMT>(stmt_);
    SQLLEN length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(stmt, static_cast<SQLUSMALLINT>(column + 1),
                                        SQL_DESC_LENGTH, nullptr, 0, nullptr, &length)) ||
        length <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(length);
}

void Query::readColumnToEnd(std::size_t column, const ColumnSink& sink, const Restart& restart,
                            const BlockRead& how) {
    if (!isOpen()) {
        return;
    }
    if (column >= fieldNames_.size()) {
        throw Misuse("no such column");
    }
    std::string scratch;
    for (std::size_t r = 0; r < rowCount(); ++r) {
        sink(columns_[column].shown(r, scratch));
    }
    if (allFetched_) {
        return;
    }
    detail::ColumnRead read{static_cast<SQLHSTMT>(stmt_),
                            static_cast<SQLHDBC>(database_->handle()),
                            column,
                            columns_[column].kind(),
                            declaredChars(column),
                            [this] { execute(); }};
    detail::readColumnBlocks(read, sink, restart, how);
    allFetched_ = true;
}

}  // namespace odbc
