#include "dialogs.h"

#include <QLoggingCategory>
#include <QMessageBox>
#include <QWidget>

// What each box says, for tests that drive the real program from outside;
// silent unless QT_LOGGING_RULES switches "quorvast.dialogs.info" on.
Q_LOGGING_CATEGORY(lcDialogs, "quorvast.dialogs", QtWarningMsg)

namespace ui {

void showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, text, QMessageBox::Ok, parent);
    qCInfo(lcDialogs).noquote() << "message:" << text;
    box.exec();
}

bool confirm(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    qCInfo(lcDialogs).noquote() << "question:" << text;
    return box.exec() == QMessageBox::Yes;
}

void useDesignFont(QWidget* window) {
    QFont font = window->font();
    // The Windows UI font, else one of the same narrow metrics.
    font.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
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
