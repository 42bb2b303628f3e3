// The program: the application object, then Form1, Form2 and Form3, then the
// event loop, which shows Form1 and runs until a handler asks for the end.
// With --check (or --help, --version) it runs without windows instead.

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "command_line.h"
#include "output_folder.h"
#include "placement.h"
#include "program_paths.h"
#include "text/large_blocks.h"
#include "tform1.h"
#include "tviewer.h"

int main(int argc, char** argv) {
    if (!text::keepLargeBlocksMapped()) {
        // The program works all the same; a second check may hold more memory.
        std::fputs("quorvast: the C library refused to map large blocks on their own\n", stderr);
    }
    if (wantsCommandLine(argc, argv)) {
        return runCommandLine(argc, argv);
    }
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    // Only the program's own end request ends it, not a closed window.
    app.setQuitOnLastWindowClosed(false);

    TForm1 form1({programFolder(), outputFolder()});
    TViewer form2(form2Settings(), outputFolder(), &form1);
    TViewer form3(form3Settings(), outputFolder(), &form1);
    form1.setViewers(
        [&form2](const rows::RowSet& rows, const std::vector<int>& widths,
                 std::function<void()> closed) { form2.showRows(rows, widths, std::move(closed)); },
        [&form3](const rows::RowSet& rows, const std::vector<int>& widths,
                 std::function<void()> closed) { form3.showRows(rows, widths, std::move(closed)); },
        form2.columnFit());
    QObject::connect(&form1, &TForm1::programEndRequested, &app, &QCoreApplication::quit);

    // Shown from inside the loop, so an end request made while the window is
    // first shown takes effect.
    QTimer::singleShot(0, &form1, [&form1] {
        const QRect desktop = form1.screen()->availableGeometry();
        form1.move(desktop.center() - form1.rect().center());
        form1.show();
        ui::keepInsideScreen(&form1);
    });
    return app.exec();
}
