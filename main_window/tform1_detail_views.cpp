// "Target" and "ETTIFN": the buttons around the run's step, and the viewer
// that shows SQLQuery3.

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "repaint.h"
#include "tform1.h"

void TForm1::ButtonSol1Click() {
    runDetailView(&workflow::Run::showTargetData);
}

void TForm1::ButtonRAWClick() {
    runDetailView(&workflow::Run::showRawData);
}

void TForm1::runDetailView(void (workflow::Run::*step)()) {
    LockButtons();
    (run.*step)();
    for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
        ui::setEnabledAtOnce(b, true);
    }
}

bool TForm1::stepping(std::string_view what, std::size_t count) {
    const bool first = !LabelStep->isVisible();
    if (first) {
        abandonRequested_ = false;
        LabelStep->show();
        ButtonCancel->show();
    }
    // The window paints and answers (Esc, Cancel) a few times a second.
    if (first || eventsDue()) {
        LabelStep->setText(QString::fromUtf8(what.data(), static_cast<int>(what.size())) +
                           (count > 0 ? QStringLiteral(" ") + QString::number(count) : QString()));
        ui::repaintAtOnce(LabelStep);
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    return !abandonRequested_;
}

void TForm1::waiting(bool shown) {
    showWait(shown);
    if (!shown && LabelStep->isVisible()) {
        LabelStep->hide();
        ButtonCancel->hide();
    }
}

void TForm1::showRows(workflow::DetailView view, odbc::Query& rows) {
    const ShowViewer& viewer = view == workflow::DetailView::Target ? form2_ : form3_;
    if (viewer) {
        viewer(rows);
    }
}
