#pragma once
// The thread that owns the database. Every ODBC call of the window's run
// is made on it, from the start-up probe to the program's end: the Access
// driver wants a connection connected, used and disconnected on one thread,
// and the window's thread stays free to paint and answer however long a
// single call of the driver takes (connecting to a database on a share, a
// select worked through before its first row, a commit).
//
// Jobs run one after the other, in the order posted. What a job throws ends
// only that job: the poster catches what it means to tell.

#include <functional>

#include "threads/served.h"

namespace workflow {

class Worker {
  public:
    Worker();
    // Runs what was posted before, then ends the thread.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void post(std::function<void()> job);

  private:
    static void serve(std::function<void()>& job);

    threads::Served<std::function<void()>> jobs_{&Worker::serve};
};

}  // namespace workflow
