#pragma once
// Windows inside the screen: a window keeps its designed or centred place
// where that fits the screen's available area (without the task bar);
// otherwise it moves left and up just enough to fit, and a window larger
// than the area goes to the area's top left.

#include <QRect>

class QWidget;

namespace ui {

// Where `window` (its frame) goes in `area`.
QRect fittedInto(const QRect& window, const QRect& area);

// Moves a top-level window, already at its designed place, inside the
// available area of the screen that place lies on.
void keepInsideScreen(QWidget* window);

}  // namespace ui
