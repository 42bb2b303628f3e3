#pragma once
// The boxes every window uses: a message with OK and a question with Yes
// and No. Each is opened on the window's own event loop and holds the
// program's other windows while it is open, as a modal box does; the
// answer comes to a callback once the operator has given it. Nothing here
// waits in a loop of its own.

#include <QString>
#include <functional>

class QWidget;

namespace ui {

inline const QString kMessageCaption = QStringLiteral("Quorvast");

// `answered` runs once the box is closed (not when `parent` goes first).
void openMessage(QWidget* parent, const QString& text, std::function<void()> answered = {});

// `answered` gets true only for Yes; No, or closing the box any other way,
// counts as No.
void openQuestion(QWidget* parent, const QString& caption, const QString& text,
                  std::function<void(bool yes)> answered);

// Shows `window` and holds the program's other windows until it closes.
void showModal(QWidget* window);

}  // namespace ui
