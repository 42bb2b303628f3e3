#pragma once
// The main window over a fixture database, with its own output folder, and
// the two viewers as the program creates them.

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "files/text_file.h"
#include "fixture_database.h"
#include "modal_script.h"
#include "tform1.h"
#include "tviewer.h"

namespace testing_support {

inline std::string folderText(const std::filesystem::path& p) {
    return files::pathToUtf8(p) + "/";
}

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A box's message: its first line, and the cause the lines below it name.
struct Said {
    std::string message;
    std::string cause;
    explicit Said(const std::string& text)
        : message(text.substr(0, text.find('\n'))),
          cause(text.find('\n') == std::string::npos ? "" : text.substr(text.find('\n') + 1)) {}
};

// The captions of the main window's enabled buttons, in their order.
inline QString enabledButtons(const TForm1& f) {
    QString s;
    for (auto* b : {f.ButtonQuit, f.ButtonCheck, f.ButtonDown1, f.ButtonSol1, f.ButtonRAW}) {
        if (b->isEnabled()) {
            s += b->text() + " ";
        }
    }
    return s.trimmed();
}

// The run's state, asked on the thread that owns it, between two steps.
template <class Question>
auto askRun(TForm1& f, Question question) {
    return f.runHost().ask(std::move(question));
}

// The state the window waits in: the connection closed.
inline bool databaseClosed(TForm1& f) {
    return askRun(f, [](const workflow::Run& r) { return !r.db.ODBCConnection1.connected(); });
}

// Nothing of the database is open: no query, no transaction, no connection.
inline bool nothingOpen(TForm1& f) {
    return askRun(f, [](const workflow::Run& r) {
        const workflow::Database& db = r.db;
        return !db.SQLQuery1.isOpen() && !db.SQLQuery2.isOpen() && !db.SQLQuery3.isOpen() &&
               !db.SQLTransaction1.active() && !db.SQLTransaction2.active() &&
               !db.SQLTransaction3.active() && !db.ODBCConnection1.connected();
    });
}

// A handler posts its step to the window's worker, or opens a box, and
// returns: waits, with the events running (boxes are answered meanwhile),
// until the step has ended and no box or viewer is open. False when that
// has not come within a minute.
// (What still held it up is then told.)
inline bool settled(const TForm1& f) {
    if (QTest::qWaitFor([&f] { return !f.stepRunning() && !QApplication::activeModalWidget(); },
                        60'000)) {
        return true;
    }
    const QWidget* modal = QApplication::activeModalWidget();
    const auto* box = qobject_cast<const QMessageBox*>(modal);
    qWarning("waited 60 s for the window to settle: %s%s%s", f.stepRunning() ? "a step runs; " : "",
             modal ? "open: " : "",
             modal ? qPrintable(box ? box->text() : modal->windowTitle()) : "");
    return false;
}

// An export runs on a thread of its own: waits until it has been told and
// the viewer's buttons are back.
inline bool exportEnded(const TViewer& v) {
    if (QTest::qWaitFor([&v] { return !v.exporting() && v.ButtonClose->isEnabled(); }, 60'000)) {
        return true;
    }
    qWarning("waited 60 s for the export to end: %s",
             v.exporting() ? "it is still writing" : "its box is still unanswered");
    return false;
}

// A viewer step: "TXT-Transfer", then, once the export has been told,
// `close` (by default "Close").
inline void exportThenClose(TViewer* viewer, std::function<void()> close = {}) {
    viewer->ButtonExc1->click();
    auto* poll = new QTimer(viewer);
    QObject::connect(poll, &QTimer::timeout, viewer, [viewer, poll, close] {
        if (!viewer->exporting() && viewer->ButtonClose->isEnabled()) {
            poll->deleteLater();
            close ? close() : viewer->ButtonClose->click();
        }
    });
    poll->start(5);
}

struct Program {
    // `dsnFolder` holds Quorvast.dsn (or not); `output` is the output folder.
    Program(const std::filesystem::path& dsnFolder, const std::filesystem::path& output)
        : form1({folderText(dsnFolder), folderText(output)}),
          form2(form2Settings(), folderText(output), &form1),
          form3(form3Settings(), folderText(output), &form1),
          ended(&form1, &TForm1::programEndRequested) {
        form1.setViewers(
            [this](const rows::RowSet& rows, const std::vector<int>& widths,
                   std::function<void()> closed) {
                form2.showRows(rows, widths, std::move(closed));
            },
            [this](const rows::RowSet& rows, const std::vector<int>& widths,
                   std::function<void()> closed) {
                form3.showRows(rows, widths, std::move(closed));
            },
            form2.columnFit());
    }

    TForm1 form1;
    TViewer form2;
    TViewer form3;
    QSignalSpy ended;
};

// A started program over a database made from `sql` (a SQLite fixture, or
// another driver's), its two start-up messages answered.
template <class Database>
struct StartedOn {
    explicit StartedOn(const std::string& sql) : db(sql), p(db.folder(), out.path()) {
        script.ok().ok();
        p.form1.show();
        settled(p.form1);
    }
    std::filesystem::path file(std::string_view name) const { return out.path() / name; }

    Database db;
    TempDir out;
    Program p;
    ModalScript script;
};
using Started = StartedOn<FixtureDatabase>;

// A started program over a SQLite fixture after its first "Check".
struct Checked {
    explicit Checked(const std::string& sql) : db(sql), p(db.folder(), out.path()) {
        script.ok().ok().ok();  // start-up, then "Data successfully analized!"
        p.form1.show();
        settled(p.form1);
        p.form1.ButtonCheck->click();
        settled(p.form1);
    }
    FixtureDatabase db;
    TempDir out;
    Program p;
    ModalScript script;
};

}  // namespace testing_support
