#pragma once
// The modal boxes every window uses: a message with OK and a question with
// Yes and No.

#include <QString>

class QWidget;

namespace ui {

inline const QString kMessageCaption = QStringLiteral("Quorvast");

void showMessage(QWidget* parent, const QString& text);

// True only for Yes; No, or closing the box any other way, counts as No.
bool confirm(QWidget* parent, const QString& caption, const QString& text);

}  // namespace ui
