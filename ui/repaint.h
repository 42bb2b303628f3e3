#pragma once
// A control a handler changes is painted at once, as the operators' program
// paints it: already changed on the screen when a box opens over it next.

class QWidget;

namespace ui {

void repaintAtOnce(QWidget* control);
void setEnabledAtOnce(QWidget* control, bool enabled);
void setVisibleAtOnce(QWidget* control, bool visible);

}  // namespace ui
