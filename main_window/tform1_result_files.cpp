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
    for (const std::filesystem::path& file : written.failed) {
        message(workflow::messages::fileNotWritten(text::pathToUtf8(file)));
    }
    CloseDatabase();
}

void TForm1::ButtonDown1Click() {
    LockButtons();
    LabelStart->clear();
    LabelStop->clear();
    ui::repaintAtOnce(LabelStart);
    ui::repaintAtOnce(LabelStop);
    if (workflow::download(grid_, setup_.outputFolder)) {
        message(workflow::messages::downloadSucceeded(setup_.outputFolder));
        CloseDatabase();
        QuitProgram();
    } else {
        message(std::string(workflow::messages::kDownloadFailed));
    }
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
}
