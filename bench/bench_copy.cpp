// bench_copy [ROWS]
//
// Copying to the clipboard for Excel (Ctrl+A, Ctrl+C) on the offscreen
// platform: the main window's result grid with ROWS (default 1,000,000)
// listed installations, and a viewer's grid over ROWS rows of a typed table
// (9 columns, as the ETTIFN rows). Prints the seconds until the clipboard
// holds the copied texts, the longest time the window went without its
// events meanwhile, and the sizes of the copied texts.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "grid_copy.h"
#include "gui_fixture.h"
#include "measure.h"
#include "modal_script.h"
#include "tform1.h"
#include "tviewer.h"

using namespace testing_support;

namespace {

struct Copied {
    double seconds = 0;     // from Ctrl+A to the clipboard holding both texts
    double longestGap = 0;  // the longest time without the window's events meanwhile
};

Copied copyAll(QTableView* grid) {
    QElapsedTimer since;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, since.elapsed() - last);
        last = since.elapsed();
    });
    since.start();
    tick.start();
    const double start = bench::now();
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    while (ui::copying(grid)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    Copied copied{bench::secondsSince(start), 0};
    QCoreApplication::processEvents();
    copied.longestGap = static_cast<double>(longest) / 1000;
    return copied;
}

void report(const char* what, std::size_t rows, const Copied& done) {
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    std::printf("%-24s %9zu rows %6.2f s, longest gap %4.0f ms  plain %6.1f MB  html %6.1f MB\n",
                what, rows, done.seconds, done.longestGap * 1000,
                copied->text().toUtf8().size() / 1e6, copied->html().toUtf8().size() / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t rows = argc > 1 ? std::stoul(argv[1]) : 1'000'000;
    const std::string n = std::to_string(rows - 1);
    Checked checked(
        "CREATE TABLE EVERVAL (ANLAGE1 TEXT); CREATE TABLE ETTIFNVAL (ANLAGE1 TEXT);"
        "INSERT INTO ETTIFNVAL VALUES ('x'), ('y');"
        "INSERT INTO EVERVAL WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < " +
        n +
        ") SELECT 400000000 + i FROM n;"
        "CREATE TABLE Ettifn (ANLAGE TEXT, BELNR TEXT, OPERAND TEXT, AB DATE, BIS DATE, "
        "WERT NUMERIC(19,4), MENGE DOUBLE, GEPRUEFT BOOLEAN, BEMERKUNG TEXT);"
        "INSERT INTO Ettifn WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < " +
        n +
        ") SELECT 400000000 + i, NULL, 'QUANT01', '2018-11-20', "
        "'9999-12-31', 770.11, i / 7.0, i % 2, 'Zählerwechsel' FROM n;");
    Program& p = checked.p;
    QApplication::setActiveWindow(&p.form1);
    p.form1.StringGrid1->setFocus();
    report("result grid (2 columns)", static_cast<std::size_t>(p.form1.DiffCount()),
           copyAll(p.form1.StringGrid1));

    odbc::Connection connection;
    connection.setFileDsn(checked.db.dsnPath());
    odbc::Query query;
    query.setDatabase(&connection);
    query.setSql("SELECT * FROM Ettifn");
    query.open();
    query.readToEnd();
    const rows::RowSet ettifn = query.takeRows();
    p.form3.handOver(&ettifn, p.form3.columnFit()(ettifn, {}));  // over every row
    p.form3.show();
    // Until the grid holds every row, as it does before an operator's key.
    while (p.form3.DBGrid1->model()->rowCount() < static_cast<int>(ettifn.rowCount())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QApplication::setActiveWindow(&p.form3);
    p.form3.DBGrid1->setFocus();
    report("viewer grid (9 columns)", ettifn.rowCount(), copyAll(p.form3.DBGrid1));
    return 0;
}
