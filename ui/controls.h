#pragma once
// The controls both windows build the same way: buttons, the red wait label
// and the grey separator line.

#include <QRect>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace ui {

QPushButton* makeButton(QWidget* parent, const char* caption, const QRect& geometry,
                        const char* hint = nullptr);

// "Please, wait a Moment..." in bold red, hidden by the window when shown.
QLabel* makeWaitLabel(QWidget* parent, int left, int top);

// A sunken horizontal line two pixels high.
QFrame* makeSeparator(QWidget* parent, const QRect& geometry);

}  // namespace ui
