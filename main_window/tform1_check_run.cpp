// "Check" and "Down": the buttons around the run's steps, and what the window
// shows while a check reads, compares and lists.

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "repaint.h"
#include "result_grid_model.h"
#include "tform1.h"

namespace {

void showText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

void showCount(QLabel* label, const QString& prefix, std::size_t count, const QString& suffix) {
    showText(label, prefix + QString::number(count) + suffix);
}

}  // namespace

void TForm1::ButtonCheckClick() {
    LockButtons();
    Datenlauf();
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
}

void TForm1::Datenlauf() {
    switch (run.check()) {
        case workflow::Run::CheckEnd::Completed:
            enableButtonsAfterCheck();
            break;
        case workflow::Run::CheckEnd::EmptyTable:
            QuitProgram();  // there is nothing to check
            break;
        case workflow::Run::CheckEnd::Failed:
            break;
    }
}

void TForm1::enableButtonsAfterCheck() {
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
    ui::setEnabledAtOnce(ButtonDown1, true);
    if (run.everCount() > 1 && run.ettifnCount() > 1) {
        ButtonSol1->setEnabled(true);
        ButtonRAW->setEnabled(true);
    }
    ui::repaintAtOnce(ButtonSol1);
    ui::repaintAtOnce(ButtonRAW);
}

void TForm1::ButtonDown1Click() {
    LockButtons();
    LabelStart->clear();
    LabelStop->clear();
    ui::repaintAtOnce(LabelStart);
    ui::repaintAtOnce(LabelStop);
    if (run.download()) {
        QuitProgram();
    }
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
}

void TForm1::checkStarted(const std::string& startText) {
    showText(LabelStart, QString::fromStdString(startText));
    ui::repaintAtOnce(LabelStart);
    LabelVS1->clear();
    LabelVS2->clear();
    ui::repaintAtOnce(LabelVS1);
    ui::repaintAtOnce(LabelVS2);
    events_.run();
}

void TForm1::gridCleared() {
    gridModel_->publishAll();
    // A shorter listing must not look empty below where the last one was left.
    StringGrid1->scrollToTop();
    ui::repaintAtOnce(StringGrid1);
}

void TForm1::reading(check::RunProgress::View view, std::size_t rows) {
    // Both views are read and compared together; the labels count the rows.
    if (!events_.due()) {
        return;
    }
    if (view == check::RunProgress::View::Ever) {
        showCount(LabelVS1, QStringLiteral("V1:"), rows, QStringLiteral("…"));
    } else {
        showCount(LabelVS2, QStringLiteral("V2:"), rows, QStringLiteral("…"));
    }
    events_.run();
}

void TForm1::idle() {
    if (events_.due()) {
        events_.run();
    }
}

void TForm1::counted(std::size_t ever, std::size_t ettifn) {
    ui::repaintAtOnce(StringGrid1);
    showCount(LabelVS1, QStringLiteral("V1:"), ever, {});
    showCount(LabelVS2, QStringLiteral("V2:"), ettifn, {});
    ui::repaintAtOnce(LabelVS1);
    ui::repaintAtOnce(LabelVS2);
    events_.run();
}

void TForm1::rowListed() {
    // Listed rows reach the screen in batches.
    if (events_.due()) {
        showListedRows();
        events_.run();
    }
}

void TForm1::allListed() {
    showListedRows();
}

void TForm1::showListedRows() {
    gridModel_->publish();
    ui::repaintAtOnce(StringGrid1);
}

void TForm1::checkEnded(const std::string& stopText) {
    showText(LabelStop, QString::fromStdString(stopText));
    ui::repaintAtOnce(LabelStop);
}
