// "Target" and "ETTIFN": the buttons around the run's step, and the viewer
// that shows the rows they read.

#include <QLabel>
#include <QPushButton>

#include "repaint.h"
#include "text/date_time_text.h"
#include "tform1.h"

void TForm1::ButtonSol1Click() {
    runDetailView(&workflow::Run::showTargetData);
}

void TForm1::ButtonRAWClick() {
    runDetailView(&workflow::Run::showRawData);
}

void TForm1::runDetailView(void (workflow::Run::*step)()) {
    LockButtons();
    // Esc or Cancel of an earlier "Target" is not this one's.
    abandonRequested_ = false;
    host_.resetAbandoned();
    onWorker([this, step](workflow::Run& run) {
        (run.*step)();
        return [this] {
            for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
                ui::setEnabledAtOnce(b, true);
            }
        };
    });
}

bool TForm1::abandonableStep(std::string_view what, std::size_t count) {
    ButtonCancel->show();
    showStep(what, count);
    return !abandonRequested_;
}

void TForm1::longStep(std::string_view what, std::size_t count) {
    // A step that cannot be abandoned offers no "Cancel".
    ButtonCancel->hide();
    showStep(what, count);
}

void TForm1::showStep(std::string_view what, std::size_t count) {
    // Told a new step at once, a further count a few times a second.
    QString step = QString::fromUtf8(what.data(), static_cast<int>(what.size()));
    if (count > 0) {
        step += QStringLiteral(" ") + QString::fromStdString(text::countText(count));
    }
    LabelStep->setText(step);
    LabelStep->show();
    ui::repaintAtOnce(LabelStep);
}

void TForm1::hideStep() {
    LabelStep->hide();
    ButtonCancel->hide();
}

void TForm1::runBusy(bool shown) {
    showWait(shown);
    if (!shown) {
        hideStep();
    }
}

void TForm1::openRows(workflow::DetailView view, const rows::RowSet& rows,
                      const std::vector<int>& columnWidths, std::function<void()> closed) {
    // The columns are measured: nothing of the steps stays while it shows.
    hideStep();
    const ShowViewer& viewer = view == workflow::DetailView::Target ? form2_ : form3_;
    if (viewer) {
        viewer(rows, columnWidths, std::move(closed));
    } else {
        closed();
    }
}
