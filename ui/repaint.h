#pragma once
// Handlers keep control for a long time: a control they change is painted
// at once, not when the event loop next runs.

class QWidget;

namespace ui {

void repaintAtOnce(QWidget* control);
void setEnabledAtOnce(QWidget* control, bool enabled);
void setVisibleAtOnce(QWidget* control, bool visible);

}  // namespace ui
