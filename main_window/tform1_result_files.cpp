// The files a completed run leaves behind, and "Down".

#include <QLabel>
#include <QPushButton>

#include "check/result_files.h"
#include "dialogs.h"
#include "guarded.h"
#include "repaint.h"
#include "text/date_time_text.h"
#include "text/text_file.h"
#include "tform1.h"

void TForm1::SaveStringGridToFile(const std::filesystem::path& file) {
    check::saveGrid(grid_, file);
}

void TForm1::VorzeitigesAus() {
    stopStamp_ = text::currentDateTimeText();
    // A file that cannot be written is told by name; the other file and the
    // closing of the database are attempted all the same.
    const std::filesystem::path startStop = outputFile(check::kStartStopFile);
    if (!ui::guarded([&] { check::saveStartStop(startStamp_, stopStamp_, startStop); })) {
        message(QStringLiteral("The file ") + QString::fromStdString(text::pathToUtf8(startStop)) +
                QStringLiteral(" could not be written!"));
    }
    const std::filesystem::path gridFile = outputFile(check::kRunGridFile);
    if (!ui::guarded([&] { SaveStringGridToFile(gridFile); })) {
        message(QStringLiteral("The file ") + QString::fromStdString(text::pathToUtf8(gridFile)) +
                QStringLiteral(" could not be written!"));
    }
    CloseDatabase();
}

void TForm1::ButtonDown1Click() {
    LockButtons();
    LabelStart->clear();
    LabelStop->clear();
    ui::repaintAtOnce(LabelStart);
    ui::repaintAtOnce(LabelStop);
    const bool saved =
        ui::guarded([this] { SaveStringGridToFile(outputFile(check::kDownloadGridFile)); });
    if (saved) {
        message(ui::downloadSucceeded(QString::fromStdString(setup_.outputFolder)));
        CloseDatabase();
        QuitProgram();
    } else {
        message(ui::kDownloadFailed);
    }
    ui::setEnabledAtOnce(ButtonQuit, true);
    ui::setEnabledAtOnce(ButtonCheck, true);
}
