#pragma once
// The modal boxes every window uses: a message with OK, a question with Yes
// and No, and the immediate repaint of a changed control.

#include <QString>

class QWidget;

namespace ui {

inline const QString kMessageCaption = QStringLiteral("Quorvast");

void showMessage(QWidget* parent, const QString& text);

// True only for Yes; No, or closing the box any other way, counts as No.
bool confirm(QWidget* parent, const QString& caption, const QString& text);

// Paints the control now, while the handler is still busy.
// The windows are laid out for a 9-point font at 96 dots per inch (12 px).
void useDesignFont(QWidget* window);

void repaintAtOnce(QWidget* control);
void setEnabledAtOnce(QWidget* control, bool enabled);
void setVisibleAtOnce(QWidget* control, bool visible);

}  // namespace ui
