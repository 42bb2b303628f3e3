#include "placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {

QRect fittedInto(const QRect& window, const QRect& area) {
    QRect placed = window;
    // Left and up just enough, but never beyond the area's top left.
    placed.moveRight(std::min(window.right(), area.right()));
    placed.moveBottom(std::min(window.bottom(), area.bottom()));
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    return placed;
}

QRect placedOnScreens(const QRect& window, const QRect& under, const QRect& primary) {
    auto fits = [&window](const QRect& area) {
        return window.width() <= area.width() && window.height() <= area.height();
    };
    if (!fits(under) && fits(primary)) {
        return fittedInto(window, primary);
    }
    return fittedInto(window, under);
}

void keepInsideScreen(QWidget* window) {
    const QRect frame = window->frameGeometry();
    QScreen* primary = QGuiApplication::primaryScreen();
    QScreen* under = QGuiApplication::screenAt(frame.center());
    if (!under) {
        under = QGuiApplication::screenAt(frame.topLeft());
    }
    if (!under) {
        under = primary;
    }
    const QRect placed =
        placedOnScreens(frame, under->availableGeometry(), primary->availableGeometry());
    if (placed.topLeft() != frame.topLeft()) {
        window->move(placed.topLeft());
    }
}

}  // namespace ui
