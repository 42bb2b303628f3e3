#pragma once
// A handler that keeps control for long lets the event loop run now and
// then, so that its windows are painted and answer (Esc, Cancel), and no
// window is ever seen as hung: every 50 ms at most, so that with the work
// between two runs no window goes much longer without them.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace ui {

class EventPump {
  public:
    // Whether it is time to show progress and run the events; always true
    // before the first run() and after restart().
    bool due() const { return !since_.isValid() || since_.elapsed() >= kEveryMs; }
    // Runs the pending events (painting, keys, clicks) and starts the next
    // interval.
    void run() {
        QCoreApplication::processEvents();
        since_.start();
    }
    void restart() { since_.invalidate(); }

  private:
    static constexpr qint64 kEveryMs = 50;
    QElapsedTimer since_;
};

}  // namespace ui
