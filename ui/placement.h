#pragma once
// Windows inside the screen: a window keeps its designed or centred place
// where that fits the screen's available area (without the task bar);
// otherwise it moves left and up just enough to fit, and a window larger
// than the area goes to the area's top left. With several screens the
// window goes to one it fits on: the one under its place first, then the
// primary; only where it fits on none is it aligned to the top left of the
// one under its place.

#include <QRect>

class QWidget;

namespace ui {

// Where `window` (its frame) goes in `area`.
QRect fittedInto(const QRect& window, const QRect& area);

// Where `window` goes among the screens' available areas: `under` is the
// area of the screen under its place, `primary` the primary screen's.
QRect placedOnScreens(const QRect& window, const QRect& under, const QRect& primary);

// Moves a top-level window, already at its designed place, inside the
// available area of the screen that place lies on.
void keepInsideScreen(QWidget* window);

}  // namespace ui
