// The files a completed run leaves behind, and "Down".

#include <QLabel>
#include <QPushButton>

#include "repaint.h"
#include "text/date_time_text.h"
#include "text/text_file.h"
#include "tform1.h"
#include "workflow/check_steps.h"
#include "workflow/messages.h"

void TForm1::VorzeitigesAus() {
    stopStamp_ = text::currentDateTimeText();
    // A file that cannot be written is told by name; the other file and the
    // closing of the database are attempted all the same.
    const workflow::RunFilesOutcome written =
        workflow::writeRunFiles(grid_, startStamp_, stopStamp_, setup_.outputFolder);
    if (written.folderBusy) {
        message(workflow::messages::outputFolderBusy(setup_.outputFolder));
    }
    for (const workflow::NotWritten& failed : written.failed) {
        message(workflow::messages::withCause(
            workflow::messages::fileNotWritten(text::pathToUtf8(failed.file)), failed.cause));
    }
    CloseDatabase();
}

void TForm1::ButtonDown1Click() {
    LockButtons();
    LabelStart->clear();
    LabelStop->clear();
    ui::repaintAtOnce(LabelStart);
    ui::repaintAtOnce(LabelStop);
    if (const auto cause = workflow::download(grid_, setup_.outputFolder)) {
        message(workflow::messages::withCause(workflow::messages::kDownloadFailed, *cause));
    } else {
        message(workflow::messages::downloadSucceeded(setup_.outputFolder));
        CloseDatabase();
        QuitProgram();
    }
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
}
