// The check run: read both views, compare, list what ETTIFN lacks.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "check/check_run.h"
#include "repaint.h"
#include "result_grid_model.h"
#include "text/date_time_text.h"
#include "tform1.h"
#include "workflow/check_steps.h"
#include "workflow/messages.h"

namespace {

// Lets the window paint and answer at most every 100 ms of a long loop.
class EventPump {
  public:
    EventPump() { clock_.start(); }
    template <class BeforePump>
    void maybePump(BeforePump&& beforePump) {
        if (clock_.elapsed() >= 100) {
            beforePump();
            QCoreApplication::processEvents();
            clock_.restart();
        }
    }

  private:
    QElapsedTimer clock_;
};

void showCount(QLabel* label, const QString& prefix, std::size_t count, const QString& suffix) {
    label->setText(prefix + QString::number(count) + suffix);
    label->adjustSize();
}

}  // namespace

void TForm1::ButtonCheckClick() {
    LockButtons();
    try {
        Datenlauf();
    } catch (const std::exception& e) {
        abandonRun(e.what());
    }
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
}

void TForm1::Datenlauf() {
    showRunStart();
    const workflow::SourceCounts counts = workflow::openSourcesForCheck(db);
    clearResultGrid();
    if (counts.anyEmpty()) {
        endOnEmptyTable();
        return;
    }
    check::CheckResult result = readViews();
    keepLists(result);
    listMissing(result.missing);
    finishRun();
}

void TForm1::showRunStart() {
    showWait(true);
    LabelStart->setText(QString::fromStdString(text::currentDateTimeText()));
    LabelStart->adjustSize();
    ui::repaintAtOnce(LabelStart);
    LabelVS1->clear();
    LabelVS2->clear();
    ui::repaintAtOnce(LabelVS1);
    ui::repaintAtOnce(LabelVS2);
    startStamp_ = text::currentDateTimeText();
    QCoreApplication::processEvents();
}

void TForm1::clearResultGrid() {
    grid_.beginRun();
    gridModel_->publishAll();
    // A shorter listing must not look empty below where the last one was left.
    StringGrid1->scrollToTop();
    ui::repaintAtOnce(StringGrid1);
}

void TForm1::endOnEmptyTable() {
    LockButtons();
    CloseDatabase();
    message(std::string(workflow::messages::kTableEmpty));
    QuitProgram();
}

check::CheckResult TForm1::readViews() {
    // This run reads every entry anew: the last run's lists go before the
    // new ones are read, so that two runs' lists are never held at once.
    everList_.release();
    ettifnList_.release();
    // Both views are read and compared together; the labels count the rows.
    EventPump pump;
    check::RunProgress progress;
    progress.reading = [&](check::RunProgress::View view, std::size_t rows) {
        pump.maybePump([&] {
            if (view == check::RunProgress::View::Ever) {
                showCount(LabelVS1, QStringLiteral("V1:"), rows, QStringLiteral("…"));
            } else {
                showCount(LabelVS2, QStringLiteral("V2:"), rows, QStringLiteral("…"));
            }
        });
    };
    check::CheckResult result = workflow::readViews(db, progress);
    ui::repaintAtOnce(StringGrid1);
    return result;
}

void TForm1::keepLists(check::CheckResult& result) {
    everList_ = std::move(result.ever);
    ettifnList_ = std::move(result.ettifn);
    QCoreApplication::processEvents();
    everCount_ = result.everCount;
    ettifnCount_ = result.ettifnCount;
    showCount(LabelVS1, QStringLiteral("V1:"), everCount_, {});
    showCount(LabelVS2, QStringLiteral("V2:"), ettifnCount_, {});
    ui::repaintAtOnce(LabelVS1);
    ui::repaintAtOnce(LabelVS2);
}

void TForm1::listMissing(const std::vector<std::uint32_t>& missing) {
    // Listed rows reach the screen in batches.
    EventPump pump;
    auto catchUp = [this] {
        gridModel_->publish();
        ui::repaintAtOnce(StringGrid1);
    };
    workflow::listMissing(grid_, everList_, missing, [&] { pump.maybePump(catchUp); });
    catchUp();
}

void TForm1::finishRun() {
    showWait(false);
    LabelStop->setText(QString::fromStdString(text::currentDateTimeText()));
    LabelStop->adjustSize();
    ui::repaintAtOnce(LabelStop);

    message(std::string(workflow::messages::kAnalyzed));
    VorzeitigesAus();

    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
    ui::setEnabledAtOnce(ButtonDown1, true);
    if (everCount_ > 1 && ettifnCount_ > 1) {
        ButtonSol1->setEnabled(true);
        ButtonRAW->setEnabled(true);
    }
    ui::repaintAtOnce(ButtonSol1);
    ui::repaintAtOnce(ButtonRAW);
}

void TForm1::abandonRun(const std::string& cause) {
    // The operator can check again or quit: nothing of the run stays open.
    CloseDatabase();
    showWait(false);
    message(cause);
}
