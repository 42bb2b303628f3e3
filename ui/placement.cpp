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

void keepInsideScreen(QWidget* window) {
    const QRect frame = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) {
        screen = QGuiApplication::screenAt(frame.topLeft());
    }
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect fitted = fittedInto(frame, screen->availableGeometry());
    if (fitted.topLeft() != frame.topLeft()) {
        window->move(fitted.topLeft());
    }
}

}  // namespace ui
