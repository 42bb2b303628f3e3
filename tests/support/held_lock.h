#pragma once
// Another program that holds a SQLite fixture database locked for a while
// (an exclusive transaction, on a thread of its own): every statement of the
// program waits for it, up to the lock wait of the file DSN.

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "deadline.h"

#include "odbc/connection.h"
#include "odbc/error.h"
#include "odbc/query.h"

namespace testing_support {

class HeldLock {
  public:
    // Returns once the lock is held.
    HeldLock(const std::string& dsnPath, std::chrono::milliseconds hold) {
        std::promise<void> locked;
        std::future<void> taken = locked.get_future();
        holder_ = std::thread([dsnPath, hold, &locked] {
            odbc::Connection connection;
            connection.setFileDsn(dsnPath);
            odbc::Query statement;
            statement.setDatabase(&connection);
            run(statement, "BEGIN EXCLUSIVE");
            locked.set_value();
            std::this_thread::sleep_for(hold);
            run(statement, "COMMIT");
        });
        getWithin(taken, "the other connection to take the database's lock");
    }
    ~HeldLock() { holder_.join(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    static void run(odbc::Query& statement, const char* sql) {
        statement.setSql(sql);
        try {
            statement.open();
        } catch (const odbc::NoResultSet&) {
            // It has no rows; it ran.
        }
    }

    std::thread holder_;
};

}  // namespace testing_support
