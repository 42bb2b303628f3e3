#pragma once
// What runs in a window beside the operator (a copy, a sort, an export, a
// step of the run): the window's wait label shows while any of them runs,
// and the window hears when the first begins and when the last has ended,
// so that two at once neither hide the label early nor give back controls
// that the other still keeps locked.

#include <QObject>
#include <vector>

class QLabel;

namespace ui {

class Activities : public QObject {
    Q_OBJECT
  public:
    Activities(QLabel* wait, QObject* parent);

    // `who` runs from now on (true) or no longer (false); telling it twice
    // changes nothing. The label is painted at once.
    void set(const void* who, bool running);
    bool any() const { return !running_.empty(); }

  signals:
    // The first began (true), or the last ended (false).
    void anyChanged(bool any);

  private:
    QLabel* wait_;
    std::vector<const void*> running_;
};

}  // namespace ui
