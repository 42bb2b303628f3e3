// "Target" and "ETTIFN": fill SQLQuery3 and show it in a viewer window.

#include <QPushButton>

#include "dialogs.h"
#include "repaint.h"
#include "tform1.h"
#include "workflow/messages.h"
#include "workflow/raw_rows.h"
#include "workflow/scratch_table.h"

using workflow::messages::withCause;

void TForm1::showDetailView(const ShowViewer& viewer) {
    if (viewer) {
        viewer(db.SQLQuery3);
    }
}

void TForm1::ButtonSol1Click() {
    LockButtons();
    if (ui::confirm(this, QStringLiteral("Show Target:"),
                    QStringLiteral("Do you want to show Target Data?"))) {
        showTargetData();
    }
    showWait(false);
    CloseDatabase();
    for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
        ui::setEnabledAtOnce(b, true);
    }
}

void TForm1::showTargetData() {
    showWait(true);
    if (DiffCount() > 0) {
        workflow::ScratchTable target(db);
        if (const auto failure = target.prepare()) {
            showWait(false);
            message(withCause("The target table DIFF_ANLAGEN could not be prepared!", *failure));
            return;
        }
        target.copy(grid_);
        target.openRows();
        showWait(false);
        showDetailView(form2_);
        db.SQLQuery3.close();
        if (const auto failure = target.save()) {
            message(withCause("The target table DIFF_ANLAGEN could not be saved!", *failure));
        }
    }
}

void TForm1::ButtonRAWClick() {
    LockButtons();
    if (ui::confirm(this, QStringLiteral("ETTIFN Show Raw:"),
                    QStringLiteral("Do you want to show ETTIFN Raw Data?"))) {
        showRawData();
    }
    showWait(false);
    CloseDatabase();
    for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
        ui::setEnabledAtOnce(b, true);
    }
}

void TForm1::showRawData() {
    showWait(true);
    const auto failure = workflow::openRawRows(db);
    showWait(false);
    if (failure) {
        // An empty viewer would tell the operator that there are no such rows.
        message(withCause("The ETTIFN Raw Data could not be shown!", *failure));
        return;
    }
    showDetailView(form3_);
}
