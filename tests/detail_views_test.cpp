// "Target" and "ETTIFN" in the main window with their viewers, through the
// real driver.

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "gui_fixture.h"
#include "held_lock.h"
#include "modal_script.h"
#include "odbc/connection.h"
#include "odbc/query.h"
#include "opened_query.h"

using namespace testing_support;

namespace {

const std::string kSources =
    keyTable("EVERVAL", {"100", "100", "200", "100"}) + keyTable("ETTIFNVAL", {"x", "y"}) +
    "CREATE TABLE EVERALL (ANLAGE1 TEXT, NAME TEXT);"
    "INSERT INTO EVERALL VALUES ('100', 'a'); INSERT INTO EVERALL VALUES ('200', 'b');"
    "INSERT INTO EVERALL VALUES ('200', 'c');"
    "CREATE TABLE Ettifn (ANLAGE TEXT, BELNR TEXT, OP TEXT);"
    "INSERT INTO Ettifn VALUES ('1', NULL, 'p'); INSERT INTO Ettifn VALUES ('2', NULL, 'q');"
    "INSERT INTO Ettifn VALUES ('3', 'B1', 'r');"
    "CREATE TABLE Ever (ANLAGE TEXT, VERTRAG TEXT);"
    "INSERT INTO Ever VALUES ('1', 'e1'); INSERT INTO Ever VALUES ('1', 'e2');"
    "INSERT INTO Ever VALUES ('3', 'e3');";

// Rows of a table in its own row order, read through a fresh connection.
std::vector<std::string> tableRows(const FixtureDatabase& db, const std::string& select) {
    OpenedQuery opened(db.dsnPath(), select);
    const rows::RowSet read = testing_support::allRows(opened.query);
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < read.rowCount(); ++r) {
        std::string row;
        for (std::size_t i = 0; i < read.fieldCount(); ++i) {
            row += std::string(read.text(r, i)) + "|";
        }
        rows.push_back(row);
    }
    return rows;
}

// A viewer step: looks at the viewer, then presses "Close".
ModalScript::Step inViewer(std::function<void(TViewer&)> look) {
    return [look](QWidget* modal) {
        auto* viewer = qobject_cast<TViewer*>(modal);
        QVERIFY(viewer);
        look(*viewer);
        viewer->ButtonClose->click();
    };
}

// The steps the main window's step label painted, each once in a row,
// without its count; "+" where "Cancel" was shown beside it.
class PaintedSteps : public QObject {
  public:
    explicit PaintedSteps(TForm1& f) : f_(f) { f.LabelStep->installEventFilter(this); }
    QStringList steps;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QString step = f_.LabelStep->text().remove(QRegularExpression(" [0-9.]+$")) +
                                 (f_.ButtonCancel->isVisible() ? "+" : "");
            if (steps.isEmpty() || steps.back() != step) {
                steps.push_back(step);
            }
        }
        return false;
    }

  private:
    TForm1& f_;
};

const std::vector<std::string> kTargetRows = {"|100|", "|200|", "|100|"};
const char* kTargetTable = "SELECT ID, ANLAGE1 FROM DIFF_ANLAGEN ORDER BY rowid";

// Fifteen installations listed, each with one EVERALL row, and fifteen raw
// Ettifn rows, each with one Ever row; the thirteenth of each holds a value
// that the database cannot compute, so reading stops after twelve rows,
// past the first packet that opening reads.
std::string partlyReadableSources() {
    const std::string overflow = "abs(-9223372036854775807 - 1)";
    std::vector<std::string> listed;
    std::string sql =
        "CREATE TABLE EVERALL_T (ANLAGE1 TEXT, NAME TEXT);"
        "CREATE TABLE Ettifn (ANLAGE TEXT, BELNR TEXT, OP TEXT);"
        "CREATE TABLE Ever_T (ANLAGE TEXT, VERTRAG TEXT);";
    for (int i = 1; i <= 15; ++i) {
        const std::string n = std::to_string(i);
        listed.push_back(std::to_string(100 + i));
        sql += "INSERT INTO EVERALL_T VALUES ('" + listed.back() + "', 'n" + n + "');" +
               "INSERT INTO Ettifn VALUES ('" + n + "', NULL, 'p');" +
               "INSERT INTO Ever_T VALUES ('" + n + "', 'e" + n + "');";
    }
    return keyTable("EVERVAL", listed) + keyTable("ETTIFNVAL", {"x", "y"}) + sql +
           "CREATE VIEW EVERALL AS SELECT ANLAGE1, CASE WHEN NAME = 'n13' THEN " + overflow +
           " ELSE NAME END AS NAME FROM EVERALL_T;"
           "CREATE VIEW Ever AS SELECT ANLAGE, CASE WHEN VERTRAG = 'e13' THEN " +
           overflow + " ELSE VERTRAG END AS VERTRAG FROM Ever_T;";
}

// A case for "Target" and one for "ETTIFN".
void bothDetailViews() {
    QTest::addColumn<bool>("target");
    QTest::newRow("Target") << true;
    QTest::newRow("ETTIFN") << false;
}

}  // namespace

class DetailViewsTest : public QObject {
    Q_OBJECT

  private slots:
    void targetFillsTheScratchTableAndShowsTheJoin() {
        Checked c(kSources);
        QCOMPARE(c.p.form1.DiffCount(), 4);
        int rows = -1;
        int columns = -1;
        bool exportEnabled = false;
        c.script.yes().then(inViewer([&](TViewer& v) {
            rows = v.DBGrid1->model()->rowCount();
            columns = v.DBGrid1->model()->columnCount();
            exportEnabled = v.ButtonExc1->isEnabled();
        }));
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        QCOMPARE(c.script.captions().back(), std::string("Show Target:"));
        QCOMPARE(c.script.texts().back(), std::string("Do you want to show Target Data?"));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        // 100 twice with its one EVERALL row, 200 with its two.
        QCOMPARE(rows, 4);
        QCOMPARE(columns, 1 + 2 + 4);
        QVERIFY(exportEnabled);

        // Committed, and visible from a fresh connection, in insertion order.
        QCOMPARE(tableRows(c.db, kTargetTable), kTargetRows);
        QVERIFY(databaseClosed(c.p.form1));
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));

        // A second run replaces the table.
        c.script.yes().then(inViewer([](TViewer&) {}));
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        QCOMPARE(tableRows(c.db, kTargetTable), kTargetRows);
    }

    void exportFromTheTargetViewer() {
        Checked c(kSources);
        c.script.yes()
            .then([](QWidget* modal) {
                auto* viewer = qobject_cast<TViewer*>(modal);
                QVERIFY(viewer);
                exportThenClose(viewer);
            })
            .ok();
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        const auto file = c.out.path() / "targetdata_anl1.txt";
        QCOMPARE(c.script.texts().back(),
                 "Data-Download successful. Have a look to " + files::pathToUtf8(file) + "  .");
        const std::string written = readBytes(file);
        QVERIFY(written.starts_with("ANLAGE1;ANLAGE1_1;NAME;ID;ANLAGE1_2;ANLAGE1_3;NAME_1;\r\n"));
        QCOMPARE(std::count(written.begin(), written.end(), '\n'), 5L);
        QVERIFY(written.find("\r\n200;200;b;;200;200;b;\r\n") != std::string::npos);
    }

    void answeredNoTouchesNothing() {
        Checked c(kSources);
        c.script.no();
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QCOMPARE(tableRows(c.db, "SELECT name FROM sqlite_master WHERE name = 'DIFF_ANLAGEN'"),
                 std::vector<std::string>{});
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));
        QVERIFY(databaseClosed(c.p.form1));
    }

    void nothingListedRunsNoStatementAndShowsNoViewer() {
        Checked c(keyTable("EVERVAL", {"1", "2"}) + keyTable("ETTIFNVAL", {"1", "2"}) +
                  "CREATE TABLE EVERALL (ANLAGE1 TEXT);");
        c.script.yes();
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        QCOMPARE(tableRows(c.db, "SELECT name FROM sqlite_master WHERE name = 'DIFF_ANLAGEN'"),
                 std::vector<std::string>{});
        QVERIFY(!c.p.form1.LabelWait->isVisible());
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));
    }

    // The select fails twice (no EVERALL): the operator is told why instead
    // of being shown an empty viewer, and the scratch table is saved as
    // after a viewer.
    void withoutEverallTheTargetDataAreToldAndNoViewerOpens() {
        Checked c(keyTable("EVERVAL", {"5", "6"}) + keyTable("ETTIFNVAL", {"x", "y"}));
        c.script.yes().ok();
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        const Said said(c.script.texts().back());
        QCOMPARE(said.message, std::string("The Target Data could not be shown!"));
        QVERIFY2(said.cause.find("EVERALL") != std::string::npos, said.cause.c_str());
        QVERIFY(!c.p.form2.isVisible());
        QCOMPARE(tableRows(c.db, kTargetTable), (std::vector<std::string>{"|5|", "|6|"}));
        QVERIFY(databaseClosed(c.p.form1));
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));
    }

    // Esc (or Cancel) while "Target" runs abandons it: the step line and Cancel are
    // shown only then, no viewer opens, the scratch table stays as it was,
    // and the buttons are as after "Target".
    // Every long step is told below "Check" as it comes, with "Cancel" only
    // where "Target" can be abandoned; nothing of it stays while the viewer
    // shows.
    void longStepsAreToldBelowCheck_data() {
        QTest::addColumn<bool>("target");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Target") << true
                                << QStringList{
                                       "Preparing DIFF_ANLAGEN+", "Stored in DIFF_ANLAGEN:+",
                                       "Selecting from EVERALL+", "Rows read:+",
                                       "Saving DIFF_ANLAGEN",     "Fitting columns, rows:"};
        QTest::newRow("ETTIFN") << false
                                << QStringList{"Selecting from ETTIFN",
                                               "Rows read:", "Fitting columns, rows:"};
    }
    void longStepsAreToldBelowCheck() {
        QFETCH(bool, target);
        QFETCH(QStringList, expected);
        Checked c(kSources);
        TForm1& f = c.p.form1;
        PaintedSteps painted(f);
        bool stepShownWithViewer = true;
        c.script.yes().then(inViewer([&](TViewer& viewer) {
            stepShownWithViewer = f.LabelStep->isVisible();
            QVERIFY(viewer.DBGrid1->model()->rowCount() > 0);
        }));
        (target ? f.ButtonSol1 : f.ButtonRAW)->click();
        QVERIFY(settled(f));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        QCOMPARE(painted.steps, expected);
        QVERIFY(!stepShownWithViewer);
        QVERIFY(!f.LabelStep->isVisible() && !f.ButtonCancel->isVisible());
    }

    void escAbandonsTarget() {
        Checked c(kSources);
        c.db.execute(
            "CREATE TABLE DIFF_ANLAGEN (ID INTEGER, ANLAGE1 INT);"
            "INSERT INTO DIFF_ANLAGEN VALUES (1, 7);");
        TForm1& f = c.p.form1;
        QVERIFY(!f.LabelStep->isVisible() && !f.ButtonCancel->isVisible());
        bool seenWhileRunning = false;
        QTimer operatorPresses;
        operatorPresses.setInterval(0);
        connect(&operatorPresses, &QTimer::timeout, &f, [&] {
            if (f.ButtonCancel->isVisible() && !seenWhileRunning) {
                seenWhileRunning = f.LabelStep->isVisible();
                // Esc where the focus is, as Cancel.
                QTest::keyClick(f.StringGrid1, Qt::Key_Escape);
            }
        });
        operatorPresses.start();
        c.script.yes();
        {
            // Another program holds the database while "Target" prepares:
            // the operator presses Esc meanwhile.
            c.db.setLockWait(10000);
            const HeldLock otherProgram(c.db.dsnPath(), std::chrono::milliseconds(300));
            f.ButtonSol1->click();
            QVERIFY(settled(f));
        }
        operatorPresses.stop();
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        QVERIFY(seenWhileRunning);
        QVERIFY(!c.p.form2.isVisible());
        QVERIFY(!f.LabelStep->isVisible() && !f.ButtonCancel->isVisible());
        QCOMPARE(tableRows(c.db, kTargetTable), (std::vector<std::string>{"1|7|"}));
        QVERIFY(databaseClosed(f));
        QCOMPARE(enabledButtons(f), QString("Quit Check Target ETTIFN"));

        // The next "Target" is not abandoned by the Esc before it.
        c.script.yes().then(inViewer([](TViewer&) {}));
        f.ButtonSol1->click();
        QVERIFY(settled(f));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        QCOMPARE(tableRows(c.db, kTargetTable), kTargetRows);
    }

    // Another program reads inside a transaction, so the commit cannot take
    // its lock: the failure is told, nothing is saved and no lock is left.
    void aCommitThatFailsIsToldAndLeavesNoLock() {
        Checked c(kSources);
        c.script.yes().then(inViewer([](TViewer&) {}));
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        QCOMPARE(tableRows(c.db, kTargetTable), kTargetRows);

        c.db.setLockWait(100);
        OpenedQuery reader(c.db.dsnPath(), "SELECT * FROM EVERALL", true);
        reader.query.readToEnd();

        // Told before the viewer opens, which shows the rows all the same.
        c.script.yes().ok().then(
            inViewer([](TViewer& v) { QCOMPARE(v.DBGrid1->model()->rowCount(), 4); }));
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        const Said said(c.script.texts().back());
        QCOMPARE(said.message, std::string("The target table DIFF_ANLAGEN could not be saved!"));
        QVERIFY2(said.cause.find("locked") != std::string::npos, said.cause.c_str());
        QVERIFY(databaseClosed(c.p.form1));
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));

        reader.connection.close();
        // Another program writes at once; the table is as the last save left it.
        c.db.execute("INSERT INTO Ever VALUES ('9', 'e9')");
        QCOMPARE(tableRows(c.db, kTargetTable), kTargetRows);
    }

    // While a viewer shows, nothing of "Target" or "ETTIFN" is held: the
    // scratch table is saved, and another program writes at once.
    void aViewerHoldsNoLock_data() { bothDetailViews(); }
    void aViewerHoldsNoLock() {
        QFETCH(bool, target);
        Checked c(kSources);
        c.db.setLockWait(100);
        std::string failedToWrite = "not tried";
        std::vector<std::string> savedWhileShown;
        c.script.yes().then(inViewer([&](TViewer&) {
            try {
                c.db.execute("INSERT INTO Ever VALUES ('8', 'e8')");
                failedToWrite.clear();
            } catch (const std::exception& e) {
                failedToWrite = e.what();
            }
            if (target) {
                savedWhileShown = tableRows(c.db, kTargetTable);
            }
        }));
        (target ? c.p.form1.ButtonSol1 : c.p.form1.ButtonRAW)->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        QVERIFY2(failedToWrite.empty(), failedToWrite.c_str());
        if (target) {
            QCOMPARE(savedWhileShown, kTargetRows);
        }
    }

    // Rows that stop being readable part-way (here a value the database
    // cannot compute) are told before the viewer, which shows those read;
    // an export of them says that they are not the whole view.
    void rowsThatStopBeingReadableAreTold_data() { bothDetailViews(); }
    void rowsThatStopBeingReadableAreTold() {
        QFETCH(bool, target);
        const int readable = 12;
        Checked c(partlyReadableSources());
        int shown = -1;
        c.script.yes()
            .ok()
            .then([&](QWidget* modal) {
                auto* viewer = qobject_cast<TViewer*>(modal);
                QVERIFY(viewer);
                shown = viewer->DBGrid1->model()->rowCount();
                exportThenClose(viewer);
            })
            .ok();
        (target ? c.p.form1.ButtonSol1 : c.p.form1.ButtonRAW)->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        const std::vector<std::string>& texts = c.script.texts();
        const Said before(texts[texts.size() - 2]);
        QCOMPARE(before.message,
                 std::string("Only 12 rows could be read: the window shows them, not all of the "
                             "data!"));
        QVERIFY2(before.cause.find("overflow") != std::string::npos, before.cause.c_str());
        QCOMPARE(shown, readable);
        const Said exported(texts.back());
        QVERIFY(exported.message.starts_with("Data-Download successful."));
        QCOMPARE(exported.cause, "The view is incomplete: the file holds only the " +
                                     std::to_string(readable) + (readable == 1 ? " row" : " rows") +
                                     " that could be read.");
        const std::string file =
            readBytes(c.out.path() / (target ? "targetdata_anl1.txt" : "ettifn_withoutbelnr1.txt"));
        QCOMPARE(std::count(file.begin(), file.end(), '\n'), readable + 1L);
        if (target) {
            // Saved all the same: the installations were stored whole.
            QCOMPARE(tableRows(c.db, kTargetTable).size(), 15u);
        }
        QVERIFY(databaseClosed(c.p.form1));
    }

    void aScratchTableThatCannotBePreparedOpensNoViewer() {
        // A view of that name can neither be dropped as a table nor emptied.
        Checked c(kSources + "CREATE VIEW DIFF_ANLAGEN AS SELECT 1 AS ID, 999 AS ANLAGE1;");
        c.script.yes().ok();
        c.p.form1.ButtonSol1->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        // Both causes are named: the create and the emptying failed.
        const Said said(c.script.texts().back());
        QCOMPARE(said.message, std::string("The target table DIFF_ANLAGEN could not be prepared!"));
        QCOMPARE(std::count(said.cause.begin(), said.cause.end(), '\n'), 1);
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));
    }

    void rawShowsEttifnWithoutBelnrJoinedWithEver() {
        Checked c(kSources);
        c.script.yes()
            .then([](QWidget* modal) {
                auto* viewer = qobject_cast<TViewer*>(modal);
                QVERIFY(viewer);
                QCOMPARE(viewer->windowTitle(), QString("Show RAW Ettifn without BELNR"));
                // The title bar\'s close button after the export.
                exportThenClose(viewer, [viewer] { viewer->close(); });
            })
            .ok();
        c.p.form1.ButtonRAW->click();
        QVERIFY(settled(c.p.form1));
        QCOMPARE(c.script.captions()[c.script.captions().size() - 2],
                 std::string("ETTIFN Show Raw:"));
        QVERIFY(c.script.done());
        const std::string file = readBytes(c.out.path() / "ettifn_withoutbelnr1.txt");
        QCOMPARE(c.script.texts().back(), "Data-Download successful. Have a look to " +
                                              folderText(c.out.path()) +
                                              "ettifn_withoutbelnr1.txt  .");
        QVERIFY(file.starts_with("ANLAGE;BELNR;OP;ANLAGE_1;VERTRAG;\r\n"));
        // Shown twice for two Ever rows, once with empty Ever columns, never with a BELNR.
        QVERIFY(file.find("1;;p;1;e1;\r\n") != std::string::npos);
        QVERIFY(file.find("1;;p;1;e2;\r\n") != std::string::npos);
        QVERIFY(file.find("2;;q;;;\r\n") != std::string::npos);
        QCOMPARE(std::count(file.begin(), file.end(), '\n'), 4L);
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));
        QVERIFY(databaseClosed(c.p.form1));
    }

    // The raw query fails: the operator is told why instead of being shown
    // an empty viewer, and the window stays usable.
    void rawDataThatCannotBeReadIsToldAndOpensNoViewer_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("lockedByAnotherProgram");
        QTest::addColumn<QString>("cause");
        QTest::newRow("an Ettifn table without BELNR")
            << QString::fromStdString(
                   keyTable("EVERVAL", {"1", "2", "3"}) + keyTable("ETTIFNVAL", {"1", "x"}) +
                   "CREATE TABLE Ettifn (ANLAGE TEXT, OP TEXT); CREATE TABLE Ever (ANLAGE TEXT);")
            << false << "BELNR";
        QTest::newRow("another program's exclusive lock")
            << QString::fromStdString(kSources) << true << "locked";
    }
    void rawDataThatCannotBeReadIsToldAndOpensNoViewer() {
        QFETCH(QString, sql);
        QFETCH(bool, lockedByAnotherProgram);
        QFETCH(QString, cause);
        Checked c(sql.toStdString());
        odbc::Connection locker;
        odbc::Query lock;
        if (lockedByAnotherProgram) {
            c.db.setLockWait(100);
            locker.setFileDsn(c.db.dsnPath());
            lock.setDatabase(&locker);
            lock.setSql("BEGIN EXCLUSIVE");
            QVERIFY_THROWS_EXCEPTION(odbc::NoResultSet, lock.open());
        }
        c.script.yes().ok();
        c.p.form1.ButtonRAW->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QVERIFY(c.script.unexpected().empty());
        const Said said(c.script.texts().back());
        QCOMPARE(said.message, std::string("The ETTIFN Raw Data could not be shown!"));
        QVERIFY2(said.cause.find(cause.toStdString()) != std::string::npos, said.cause.c_str());
        QVERIFY(!c.p.form3.isVisible());
        QVERIFY(databaseClosed(c.p.form1));
        QVERIFY(!c.p.form1.LabelWait->isVisible());
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));
    }

    void rawAnsweredNo() {
        Checked c(kSources);
        c.script.no();
        c.p.form1.ButtonRAW->click();
        QVERIFY(settled(c.p.form1));
        QVERIFY(c.script.done());
        QCOMPARE(enabledButtons(c.p.form1), QString("Quit Check Target ETTIFN"));
    }
};

QTEST_MAIN(DetailViewsTest)
#include "detail_views_test.moc"
