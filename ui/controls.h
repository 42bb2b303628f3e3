#pragma once
// The controls both windows build the same way: buttons, the red wait label
// and the grey separator line, a grid's context menu and the way out of a
// grid by keyboard.

#include <QRect>

class QAbstractItemView;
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

// A grid whose context menu (right-click, Shift+F10, the Menu key) offers
// its actions, in the order added: the menu pops up on the window's own
// event loop, not in a loop of its own.
void offerActionsInMenu(QAbstractItemView* grid);

// A grid that moves between its cells with Tab: Ctrl+Tab and Ctrl+Shift+Tab
// move the focus on to the window's next or previous control instead.
void leaveWithCtrlTab(QAbstractItemView* grid);

}  // namespace ui
