// The check run: read both views, compare, list what ETTIFN lacks.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "check/check_run.h"
#include "dialogs.h"
#include "guarded.h"
#include "result_grid_model.h"
#include "text/date_time_text.h"
#include "tform1.h"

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

}  // namespace

void TForm1::ButtonCheckClick() {
    LockButtons();
    Datenlauf();
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
}

void TForm1::Datenlauf() {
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

    // A source closed by an earlier run is opened again (reconnecting), so
    // a second check reads the views afresh.
    for (odbc::Query* source : {&SQLQuery1, &SQLQuery2}) {
        if (!source->isOpen()) {
            ui::guarded([source] { source->open(); });
        }
    }
    const std::size_t everRecords = SQLQuery1.recordCount();
    const std::size_t ettifnRecords = SQLQuery2.recordCount();

    grid_.beginRun();  // DiffCount 0, column 0 emptied
    gridModel_->publishAll();
    ui::repaintAtOnce(StringGrid1);

    if (everRecords < 1 || ettifnRecords < 1) {
        LockButtons();
        CloseDatabase();
        message(QStringLiteral("One data table is empty!"));
        QuitProgram();
        return;
    }

    // Both views are read and compared together; the labels count the rows.
    EventPump pump;
    check::RunProgress progress;
    progress.reading = [&](check::RunProgress::View view, std::size_t rows) {
        pump.maybePump([&] {
            const bool ever = view == check::RunProgress::View::Ever;
            QLabel* label = ever ? LabelVS1 : LabelVS2;
            label->setText((ever ? QStringLiteral("V1:") : QStringLiteral("V2:")) +
                           QString::number(rows) + QStringLiteral("…"));
            label->adjustSize();
        });
    };
    check::CheckResult result = check::readAndCompare(SQLQuery1, SQLQuery2, progress);
    ui::repaintAtOnce(StringGrid1);
    CloseDatabase();

    everList_ = std::move(result.ever);
    ettifnList_ = std::move(result.ettifn);
    QCoreApplication::processEvents();
    everCount_ = result.everCount;
    ettifnCount_ = result.ettifnCount;
    LabelVS1->setText(QStringLiteral("V1:") + QString::number(everCount_));
    LabelVS2->setText(QStringLiteral("V2:") + QString::number(ettifnCount_));
    LabelVS1->adjustSize();
    LabelVS2->adjustSize();
    ui::repaintAtOnce(LabelVS1);
    ui::repaintAtOnce(LabelVS2);

    // Listed rows reach the screen in batches.
    auto catchUp = [this] {
        gridModel_->publish();
        ui::repaintAtOnce(StringGrid1);
    };
    for (const std::uint32_t position : result.missing) {
        grid_.appendListed(everList_[position]);
        pump.maybePump(catchUp);
    }
    catchUp();

    showWait(false);
    LabelStop->setText(QString::fromStdString(text::currentDateTimeText()));
    LabelStop->adjustSize();
    ui::repaintAtOnce(LabelStop);

    message(QStringLiteral("Data successfully analized!"));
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
