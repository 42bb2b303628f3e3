#include "activities.h"

#include <QLabel>
#include <algorithm>

#include "repaint.h"

namespace ui {

Activities::Activities(QLabel* wait, QObject* parent) : QObject(parent), wait_(wait) {}

void Activities::set(const void* who, bool running) {
    const auto at = std::find(running_.begin(), running_.end(), who);
    if (running == (at != running_.end())) {
        return;
    }
    if (running) {
        running_.push_back(who);
    } else {
        running_.erase(at);
    }
    if (running_.size() == (running ? 1u : 0u)) {
        setVisibleAtOnce(wait_, running);
        emit anyChanged(running);
    }
}

}  // namespace ui
