// "Target" and "ETTIFN": the buttons around the run's step, and the viewer
// that shows SQLQuery3.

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

void TForm1::showRows(workflow::DetailView view, odbc::Query& rows) {
    const ShowViewer& viewer = view == workflow::DetailView::Target ? form2_ : form3_;
    if (viewer) {
        viewer(rows);
    }
}
