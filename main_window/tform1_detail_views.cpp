// "Target" and "ETTIFN": the buttons around the run's step, and the viewer
// that shows the rows they read.

#include <QLabel>
#include <QPushButton>

#include "repaint.h"
#include "text/date_time_text.h"
#include "tform1.h"
#include "workflow/messages.h"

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
    (run.*step)();
    for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
        ui::setEnabledAtOnce(b, true);
    }
}

bool TForm1::stepping(std::string_view what, std::size_t count) {
    ButtonCancel->show();
    showStep(what, count);
    return !abandonRequested_;
}

void TForm1::busy(std::string_view what, std::size_t count) {
    // A step that cannot be abandoned offers no "Cancel".
    ButtonCancel->hide();
    showStep(what, count);
}

void TForm1::showStep(std::string_view what, std::size_t count) {
    // A new step is shown at once; its count a few times a second, when the
    // window paints and answers (Esc, Cancel) too. Called for every row of
    // a long step: nothing is made of the texts before it is shown.
    if (!LabelStep->isVisible() || what != shownStep_) {
        shownStep_ = what;
        LabelStep->show();
        events_.restart();
    }
    if (events_.due()) {
        QString step = QString::fromUtf8(what.data(), static_cast<int>(what.size()));
        if (count > 0) {
            step += QStringLiteral(" ") + QString::fromStdString(text::countText(count));
        }
        LabelStep->setText(step);
        ui::repaintAtOnce(LabelStep);
        events_.run();
    }
}

void TForm1::hideStep() {
    LabelStep->hide();
    ButtonCancel->hide();
}

void TForm1::waiting(bool shown) {
    showWait(shown);
    if (!shown) {
        hideStep();
    }
}

void TForm1::showRows(workflow::DetailView view, const odbc::RowSet& rows) {
    const ShowViewer& viewer = view == workflow::DetailView::Target ? form2_ : form3_;
    if (viewer) {
        viewer(rows, {.measured =
                          [this](std::size_t measured) {
                              busy(workflow::messages::kStepFitting, measured);
                          },
                      .fitted = [this] { hideStep(); }});
    }
}
