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

// A box that goes when it is closed; `answered` gets the button that
// closed it.
void openBox(QMessageBox* box, const char* kind, std::function<void(int button)> answered) {
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, [answered = std::move(answered)](int button) {
        if (answered) {
            answered(button);
        }
    });
    logBox(kind, box->text());
    ui::showModal(box);
}

}  // namespace

namespace ui {

void openMessage(QWidget* parent, const QString& text, std::function<void()> answered) {
    openBox(new QMessageBox(QMessageBox::NoIcon, kMessageCaption, text, QMessageBox::Ok, parent),
            "message", [answered = std::move(answered)](int) {
                if (answered) {
                    answered();
                }
            });
}

void openQuestion(QWidget* parent, const QString& caption, const QString& text,
                  std::function<void(bool yes)> answered) {
    auto* box = new QMessageBox(QMessageBox::Question, caption, text,
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::Yes);
    openBox(box, "question",
            [answered = std::move(answered)](int button) { answered(button == QMessageBox::Yes); });
}

void showModal(QWidget* window) {
    // As a box's own loop would hold them, but from the program's one loop.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

}  // namespace ui
