#include "dialogs.h"

#include <QFile>
#include <QMessageBox>
#include <QWidget>

namespace {

// What each box says, for tests that drive the real program from outside
// (also under Wine, where a windowed program's standard error goes nowhere):
// one line per box, appended to the file that QUORVAST_MESSAGE_LOG names;
// nothing without it. A line break inside a box is written as \n.
void logBox(const char* kind, QString text) {
    static const QString path = qEnvironmentVariable("QUORVAST_MESSAGE_LOG");
    if (path.isEmpty()) {
        return;
    }
    QFile log(path);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        log.write(QByteArray(kind) + ": " + text.toUtf8() + "\n");
    }
}

}  // namespace

namespace ui {

void showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, text, QMessageBox::Ok, parent);
    logBox("message", text);
    box.exec();
}

bool confirm(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    logBox("question", text);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace ui
