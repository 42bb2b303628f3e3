#include "dialogs.h"

#include <QLoggingCategory>
#include <QMessageBox>
#include <QWidget>

// What each box says, for tests that drive the real program from outside;
// silent unless QT_LOGGING_RULES switches "quorvast.dialogs.info" on. A box
// is one line of the log: a line break inside it is written as \n.
Q_LOGGING_CATEGORY(lcDialogs, "quorvast.dialogs", QtWarningMsg)

namespace {

QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

}  // namespace

namespace ui {

void showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, text, QMessageBox::Ok, parent);
    qCInfo(lcDialogs).noquote() << "message:" << oneLine(text);
    box.exec();
}

bool confirm(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    qCInfo(lcDialogs).noquote() << "question:" << oneLine(text);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace ui
