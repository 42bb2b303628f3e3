// "Check" and "Down": the buttons around the run's steps, and what the window
// shows while a check reads, compares and lists. The window paints from its
// event loop as the run tells it.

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
}

void TForm1::Datenlauf() {
    onWorker([this](workflow::Run& run) {
        const workflow::Run::CheckEnd end = run.check();
        // "Target" and "ETTIFN" have something to show only then.
        const bool detailViews = run.everCount() > 1 && run.ettifnCount() > 1;
        return [this, end, detailViews] {
            switch (end) {
                case workflow::Run::CheckEnd::Completed:
                    enableButtonsAfterCheck(detailViews);
                    break;
                case workflow::Run::CheckEnd::EmptyTable:
                    QuitProgram();  // there is nothing to check
                    break;
                case workflow::Run::CheckEnd::Failed:
                    break;
            }
            ui::setEnabledAtOnce(ButtonQuit, true);
            ui::setEnabledAtOnce(ButtonCheck, true);
        };
    });
}

void TForm1::enableButtonsAfterCheck(bool detailViews) {
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
    ui::setEnabledAtOnce(ButtonDown1, true);
    if (detailViews) {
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
    onWorker([this](workflow::Run& run) {
        const bool written = run.download();
        return [this, written] {
            if (written) {
                QuitProgram();
            }
            ui::setEnabledAtOnce(ButtonQuit, true);
            ui::setEnabledAtOnce(ButtonCheck, true);
        };
    });
}

void TForm1::checkStarted(const std::string& startText) {
    showText(LabelStart, QString::fromStdString(startText));
    ui::repaintAtOnce(LabelStart);
    LabelVS1->clear();
    LabelVS2->clear();
    ui::repaintAtOnce(LabelVS1);
    ui::repaintAtOnce(LabelVS2);
}

void TForm1::gridCleared() {
    shownGrid_.beginRun();
    gridModel_->publishAll();
    // A shorter listing must not look empty below where the last one was left.
    StringGrid1->scrollToTop();
}

void TForm1::reading(check::RunProgress::View view, std::size_t rows) {
    // Both views are read and compared together; the labels count the rows.
    if (view == check::RunProgress::View::Ever) {
        showCount(LabelVS1, QStringLiteral("V1:"), rows, QStringLiteral("…"));
    } else {
        showCount(LabelVS2, QStringLiteral("V2:"), rows, QStringLiteral("…"));
    }
}

void TForm1::counted(std::size_t ever, std::size_t ettifn) {
    showCount(LabelVS1, QStringLiteral("V1:"), ever, {});
    showCount(LabelVS2, QStringLiteral("V2:"), ettifn, {});
}

void TForm1::listed(check::ListedBlock block) {
    // Listed rows reach the screen a finished block at a time.
    shownGrid_.appendBlock(std::move(block));
    gridModel_->publish();
}

void TForm1::allListed() {
    gridModel_->publish();
}

void TForm1::checkEnded(const std::string& stopText) {
    showText(LabelStop, QString::fromStdString(stopText));
    ui::repaintAtOnce(LabelStop);
}
