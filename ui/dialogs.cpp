#include "dialogs.h"

#include <QMessageBox>
#include <QWidget>

namespace ui {

void showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool confirm(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void useDesignFont(QWidget* window) {
    QFont font = window->font();
    font.setPixelSize(12);
    window->setFont(font);
}

void repaintAtOnce(QWidget* control) {
    // A hidden window cannot paint; repaint() would only warn then.
    if (control->isVisible()) {
        control->repaint();
    }
}

void setEnabledAtOnce(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    repaintAtOnce(control);
}

void setVisibleAtOnce(QWidget* control, bool visible) {
    control->setVisible(visible);
    if (QWidget* parent = control->parentWidget(); parent && !visible) {
        repaintAtOnce(parent);  // what the label covered shows again
    } else {
        repaintAtOnce(control);
    }
}

}  // namespace ui
