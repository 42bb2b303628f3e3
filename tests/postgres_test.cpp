// The program against a second real driver: a throwaway PostgreSQL server
// reached through psqlODBC. Exact decimals, real booleans, a server that
// goes away, and SQL it does not speak.

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "check/check_run.h"
#include "check/result_files.h"
#include "gui_fixture.h"
#include "modal_script.h"
#include "odbc/connection.h"
#include "odbc/query.h"
#include "odbc/snapshot_read.h"
#include "opened_query.h"
#include "postgres_server.h"
#include "text/date_time_text.h"
#include "typed_kinds.h"
#include "workflow/messages.h"

using namespace testing_support;

namespace {

using StartedOnPostgres = StartedOn<PostgresServer>;

const std::string kAnalyzed = "Data successfully analized!";

// The same installations on both drivers: EVER a Number view, ETTIFN text.
const std::vector<std::string> kEver = {"4000000001", "4000000002", "4000000003", "4000000002",
                                        "4000000009"};
const std::vector<std::string> kEttifn = {" 4000000001", "4000000003 ", "x"};

std::string postgresKeys() {
    std::string sql =
        "CREATE TABLE Ever (ANLAGE TEXT, VERTRAG TEXT);"
        "CREATE VIEW EVERVAL AS SELECT CAST(ANLAGE AS BIGINT) AS ANLAGE1, VERTRAG FROM Ever;"
        "CREATE TABLE Ettifn (ANLAGE TEXT, BELNR TEXT);"
        "CREATE VIEW ETTIFNVAL AS SELECT ANLAGE AS ANLAGE1, BELNR FROM Ettifn;";
    for (const std::string& k : kEver) {
        sql += "INSERT INTO Ever VALUES ('" + k + "', 'V');";
    }
    for (const std::string& k : kEttifn) {
        sql += "INSERT INTO Ettifn VALUES ('" + k + "', 'B');";
    }
    return sql;
}

std::string sqliteKeys() {
    std::string sql = "CREATE TABLE EVERVAL (ANLAGE1 INTEGER);";
    for (const std::string& k : kEver) {
        sql += "INSERT INTO EVERVAL VALUES (" + k + ");";
    }
    return sql + keyTable("ETTIFNVAL", kEttifn);
}

const char* kTypedRaw =
    "CREATE TABLE Ever (ANLAGE TEXT, VERTRAG TEXT, ERFASST TIMESTAMP);"
    "CREATE VIEW EVERVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ever;"
    "CREATE TABLE Ettifn (ANLAGE TEXT, BELNR TEXT, AB DATE, WERT NUMERIC(19,4), "
    "MENGE DOUBLE PRECISION, GEPRUEFT BOOLEAN, BEMERKUNG TEXT);"
    "CREATE VIEW ETTIFNVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ettifn;"
    "INSERT INTO Ever VALUES ('1', 'V1', '2023-01-24 06:54:38'), ('2', 'V2', "
    "'2018-08-18 00:00:00'), ('9', 'V9', NULL);"
    "INSERT INTO Ettifn VALUES ('1', NULL, '2019-10-13', 12345678901234.5678, 983.673, true, "
    "'Zählerwechsel'), ('2', NULL, '9999-12-31', 770.11, -2, false, NULL), "
    "('3', 'B3', '2020-01-01', 1, 1, true, 'mit BELNR');";

// Presses the viewer's export, then closes it.
ModalScript::Step exportInViewer() {
    return [](QWidget* modal) {
        auto* viewer = qobject_cast<TViewer*>(modal);
        QVERIFY(viewer);
        exportThenClose(viewer);
    };
}

}  // namespace

class PostgresTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { text::applyStartupFormats(); }

    void theCheckWritesTheSameFilesAsOnSqlite() {
        std::string onSqlite;
        {
            Started sqlite(sqliteKeys());
            sqlite.script.ok();
            sqlite.p.form1.ButtonCheck->click();
            QVERIFY(settled(sqlite.p.form1));
            onSqlite = readBytes(sqlite.file(check::kRunGridFile));
        }

        StartedOnPostgres s(postgresKeys());
        QCOMPARE(s.script.texts().size(), std::size_t{2});
        QVERIFY(askRun(s.p.form1, [](const workflow::Run& r) { return r.dbAccessOk(); }));
        s.script.ok();
        s.p.form1.ButtonCheck->click();
        QVERIFY(settled(s.p.form1));
        QCOMPARE(s.script.texts().back(), kAnalyzed);
        QCOMPARE(s.p.form1.DiffCount(), 3);
        QCOMPARE(s.p.form1.LabelVS1->text(), QString("V1:5"));
        QCOMPARE(s.p.form1.LabelVS2->text(), QString("V2:3"));
        const std::string grid = readBytes(s.file(check::kRunGridFile));
        QCOMPARE(grid, onSqlite);
        QVERIFY(
            grid.starts_with("5003\r\n2\r\nNR,ANLAGE\r\n1,4000000002\r\n2,4000000002\r\n"
                             "3,4000000009\r\n"));

        s.script.ok();
        s.p.form1.ButtonDown1->click();
        QVERIFY(settled(s.p.form1));
        QCOMPARE(readBytes(s.file(check::kDownloadGridFile)), grid);
        QCOMPARE(s.p.ended.count(), 1);
        QVERIFY(s.script.unexpected().empty());
    }

    void theProbeFailsWithTheDriversWords_data() {
        QTest::addColumn<bool>("serverStopped");
        QTest::addColumn<QString>("database");
        QTest::newRow("server stopped") << true << QString("quorvast");
        QTest::newRow("database missing") << false << QString("nosuchdb");
    }
    void theProbeFailsWithTheDriversWords() {
        QFETCH(bool, serverStopped);
        QFETCH(QString, database);
        PostgresServer db(postgresKeys(), database.toStdString());
        if (serverStopped) {
            db.stop();
        }
        TempDir out;
        Program p(db.folder(), out.path());
        ModalScript script;
        script.ok().ok();
        p.form1.show();
        QVERIFY(settled(p.form1));
        const Said said(script.texts().front());
        QCOMPARE(said.message, std::string("Database Access was not successful!"));
        QVERIFY(!said.cause.empty());
        QCOMPARE(p.ended.count(), 1);
        QVERIFY(databaseClosed(p.form1));
    }

    void ettifnShowsAndExportsTypedValuesExactly() {
        StartedOnPostgres s(kTypedRaw);
        s.script.ok();
        s.p.form1.ButtonCheck->click();
        QVERIFY(settled(s.p.form1));
        s.script.yes().then(exportInViewer()).ok();
        s.p.form1.ButtonRAW->click();
        QVERIFY(settled(s.p.form1));
        QVERIFY(s.script.done());
        QVERIFY(s.script.unexpected().empty());
        // PostgreSQL gives unquoted names in lower case.
        QCOMPARE(
            QString::fromStdString(readBytes(s.file("ettifn_withoutbelnr1.txt"))),
            QString::fromUtf8("anlage;belnr;ab;wert;menge;geprueft;bemerkung;anlage_1;vertrag;"
                              "erfasst;\r\n"
                              "1;;13.10.2019;12345678901234,5678;983,673;True;Zählerwechsel;1;V1;"
                              "24.01.2023 06:54:38;\r\n"
                              "2;;31.12.9999;770,11;-2;False;;2;V2;18.08.2018;\r\n"));
    }

    // PostgreSQL's types keep their values at every output: bigint,
    // numeric(30,10), double precision of 17 digits, date, time, timestamp,
    // boolean (tests/support/typed_kinds.h).
    void typedKindsKeepTheirValuesAtEveryOutput() {
        text::applyStartupFormats();
        PostgresServer db(kindTables(KindDriver::Postgres));
        TempDir out;
        const std::string differences =
            kindDifferences(db.dsnPath(), KindDriver::Postgres, out.path());
        QVERIFY2(differences.empty(), differences.c_str());
    }

    void targetSpeaksAccessSqlAndEndsInTheClearMessage() {
        StartedOnPostgres s(postgresKeys() +
                            "CREATE TABLE EVERALL (ANLAGE1 BIGINT, VERTRAG TEXT);");
        s.script.ok();
        s.p.form1.ButtonCheck->click();
        QVERIFY(settled(s.p.form1));
        s.script.yes().ok();
        s.p.form1.ButtonSol1->click();
        QVERIFY(settled(s.p.form1));
        QVERIFY(s.script.done());
        QVERIFY(s.script.unexpected().empty());
        const Said said(s.script.texts().back());
        QCOMPARE(said.message, std::string("The target table DIFF_ANLAGEN could not be prepared!"));
        QVERIFY2(said.cause.find("counter") != std::string::npos, said.cause.c_str());
        QCOMPARE(enabledButtons(s.p.form1), QString("Quit Check Target ETTIFN"));
        QVERIFY(databaseClosed(s.p.form1));
        // Nothing changed in the database.
        OpenedQuery tables(s.db.dsnPath(),
                           "SELECT COUNT(*) FROM pg_tables WHERE tablename = 'diff_anlagen'");
        QCOMPARE(testing_support::firstValue(tables.query), std::string("0"));
    }

    // PostgreSQL's INT, like Access's, refuses a 10-digit number and a text
    // that is no number: the operator is told how many installations the
    // target data lack, with the server's words for the first, and the
    // viewer shows the rest; one refused installation is told as well.
    void refusedInstallationsAreToldAndTheRestShown_data() {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("told");
        QTest::newRow("two") << "('100'), ('4000000001'), ('abc'), ('200')"
                             << "2 installations could not be stored in DIFF_ANLAGEN: the "
                                "target data lack them!";
        QTest::newRow("one") << "('100'), ('4000000001'), ('200')"
                             << "1 installation could not be stored in DIFF_ANLAGEN: the target "
                                "data lack it!";
    }
    void refusedInstallationsAreToldAndTheRestShown() {
        QFETCH(QString, listed);
        QFETCH(QString, told);
        StartedOnPostgres s(
            "CREATE TABLE EVERVAL (ANLAGE1 TEXT); CREATE TABLE ETTIFNVAL (ANLAGE1 TEXT);"
            "INSERT INTO EVERVAL VALUES " +
            listed.toStdString() +
            ";"
            "INSERT INTO ETTIFNVAL VALUES ('1'), ('2');"
            "CREATE TABLE EVERALL (ANLAGE1 INTEGER, VERTRAG TEXT);"
            "INSERT INTO EVERALL VALUES (100, 'V100'), (200, 'V200');"
            // The column type of Access SQL's scratch table, and a table to drop.
            "CREATE DOMAIN counter AS integer;"
            "CREATE TABLE DIFF_ANLAGEN (ID integer, ANLAGE1 integer);");
        s.script.ok();
        s.p.form1.ButtonCheck->click();
        QVERIFY(settled(s.p.form1));
        int rows = -1;
        s.script.yes().ok().then([&rows](QWidget* modal) {
            auto* viewer = qobject_cast<TViewer*>(modal);
            QVERIFY(viewer);
            rows = viewer->DBGrid1->model()->rowCount();
            viewer->ButtonClose->click();
        });
        s.p.form1.ButtonSol1->click();
        QVERIFY(settled(s.p.form1));
        QVERIFY(s.script.done());
        QVERIFY(s.script.unexpected().empty());
        const Said said(s.script.texts().back());
        QCOMPARE(QString::fromStdString(said.message), told);
        QVERIFY2(said.cause.find("4000000001") != std::string::npos, said.cause.c_str());
        QCOMPARE(rows, 2);
        QCOMPARE(enabledButtons(s.p.form1), QString("Quit Check Target ETTIFN"));
        QVERIFY(databaseClosed(s.p.form1));
    }

    // The server ends the check's sessions in the middle of a check of a
    // large view (as an administrator or a restart would): the error is
    // shown with its text and the window stays usable; the next check
    // succeeds. (A server killed while psqlODBC waits for the rows of a
    // fetch can crash the driver itself: that is not a state of the program.)
    void theSessionsEndedDuringTheCheckLeaveTheWindowUsable() {
        StartedOnPostgres s(
            "CREATE TABLE Ever (ANLAGE TEXT);"
            "CREATE VIEW EVERVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ever;"
            "CREATE VIEW ETTIFNVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ever WHERE "
            "CAST(ANLAGE AS BIGINT) % 2 = 0;"
            "INSERT INTO Ever SELECT g::text FROM generate_series(1, 1000000) g;");
        // Stopped as soon as the check shows its first count.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!s.p.form1.LabelVS2->text().isEmpty()) {
                watch.stop();
                s.db.psql("postgres",
                          "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE datname = 'quorvast' AND backend_type = 'client backend';");
            }
        });
        watch.start();
        s.script.ok();
        s.p.form1.ButtonCheck->click();
        QVERIFY(settled(s.p.form1));
        QVERIFY2(!watch.isActive(), "the check ended before its first count");
        const std::string& said = s.script.texts().back();
        QVERIFY2(said != kAnalyzed && !said.empty(), said.c_str());
        QCOMPARE(Said(said).message, std::string(workflow::messages::kCheckFailed));
        QCOMPARE(enabledButtons(s.p.form1), QString("Quit Check"));
        QVERIFY(!s.p.form1.LabelWait->isVisibleTo(&s.p.form1));
        QCOMPARE(s.p.ended.count(), 0);

        s.script.ok();
        s.p.form1.ButtonCheck->click();
        QVERIFY(settled(s.p.form1));
        QCOMPARE(s.script.texts().back(), kAnalyzed);
        const auto [ever, ettifn] = askRun(s.p.form1, [](const workflow::Run& r) {
            return std::pair(r.everCount(), r.ettifnCount());
        });
        QCOMPARE(ever, std::size_t{1000000});
        QCOMPARE(ettifn, std::size_t{500000});
        QCOMPARE(s.p.form1.DiffCount(), 500000);
    }

    // The server ends the session while "Target" fills DIFF_ANLAGEN: the
    // storing ends at the first insert that fails (no more are tried on the
    // lost connection), one box says so with the connection's words, and no
    // viewer opens.
    void aConnectionLostWhileStoringEndsTarget() {
        StartedOnPostgres s(
            "CREATE TABLE Ever (ANLAGE TEXT);"
            "CREATE VIEW EVERVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ever;"
            "CREATE VIEW ETTIFNVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ever WHERE ANLAGE IN ('1', "
            "'2');"
            "CREATE VIEW EVERALL AS SELECT CAST(ANLAGE AS INTEGER) AS ANLAGE1 FROM Ever;"
            "CREATE DOMAIN counter AS integer;"
            "INSERT INTO Ever SELECT g::text FROM generate_series(1, 200000) g;");
        s.script.ok();
        s.p.form1.ButtonCheck->click();
        QVERIFY(settled(s.p.form1));
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (s.p.form1.LabelStep->text().startsWith(
                    QString::fromUtf8(workflow::messages::kStepStoring.data(),
                                      static_cast<int>(workflow::messages::kStepStoring.size())))) {
                watch.stop();
                s.db.psql("postgres",
                          "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE datname = 'quorvast' AND backend_type = 'client backend';");
            }
        });
        watch.start();
        s.script.yes().ok();
        s.p.form1.ButtonSol1->click();
        QVERIFY(settled(s.p.form1));
        QVERIFY2(!watch.isActive(), "Target ended before it stored anything");
        QVERIFY(s.script.done());
        QVERIFY(s.script.unexpected().empty());
        const Said said(s.script.texts().back());
        QCOMPARE(said.message, std::string(workflow::messages::kTargetConnectionLost));
        QVERIFY(!said.cause.empty());
        QCOMPARE(enabledButtons(s.p.form1), QString("Quit Check Target ETTIFN"));
    }

    // A writer adds the same installations to both tables, one transaction
    // each, while the check reads ETTIFN: the check reads both views from the
    // state before, in a snapshot, so none of them is listed.
    void bothViewsAreReadFromOneSnapshot() {
        PostgresServer db(
            "CREATE TABLE Ever (ANLAGE TEXT); CREATE TABLE Ettifn (ANLAGE TEXT);"
            "INSERT INTO Ever SELECT g::text FROM generate_series(1, 20000) g;"
            "INSERT INTO Ettifn SELECT g::text FROM generate_series(1, 20000) g WHERE g % 10 <> 0;"
            "CREATE VIEW EVERVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ever;"
            "CREATE VIEW ETTIFNVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ettifn;");
        {
            odbc::Connection probe;
            probe.setFileDsn(db.dsnPath());
            odbc::SnapshotRead snapshot(probe);
            QCOMPARE(snapshot.kind(), odbc::SnapshotRead::Kind::Isolation);
        }
        check::RunProgress progress;
        progress.interval = 1000;
        int writes = 0;
        progress.reading = [&](check::RunProgress::View view, std::size_t) {
            if (view == check::RunProgress::View::Ettifn && writes < 5) {
                const std::string key = "NEW" + std::to_string(++writes);
                db.psql("quorvast", "BEGIN; INSERT INTO Ever VALUES ('" + key +
                                        "'); INSERT INTO Ettifn VALUES ('" + key + "'); COMMIT;");
            }
        };
        const check::CheckResult r = check::readAndCompare(db.dsnPath(), progress);
        QCOMPARE(writes, 5);
        QCOMPARE(r.everCount, std::size_t{20000});
        QCOMPARE(r.missing.size(), std::size_t{2000});
    }

    // psqlODBC reads inside a block (SQL_GD_BLOCK) but, like the Access
    // driver, does not list positioning among its forward-only cursor's
    // attributes: a value longer than the bound width makes the read start
    // over and read every value whole. Forced, the cursor is positioned on
    // the value inside the block, in the first packet, the first block and
    // deep in a later one.
    void longValuesAreReadWhole_data() {
        QTest::addColumn<odbc::Query::BlockRead::InBlock>("inBlock");
        QTest::addColumn<int>("restarts");
        using InBlock = odbc::Query::BlockRead::InBlock;
        QTest::newRow("as the cursor offers: started over") << InBlock::AsOffered << 1;
        QTest::newRow("positioned inside the block") << InBlock::Position << 0;
    }
    void longValuesAreReadWhole() {
        QFETCH(odbc::Query::BlockRead::InBlock, inBlock);
        QFETCH(int, restarts);
        const std::string longValue(70000, 'y');
        PostgresServer db(
            "CREATE TABLE T (N INTEGER, ANLAGE1 TEXT);"
            "INSERT INTO T SELECT g, CASE WHEN g IN (0, 10, 2499) THEN repeat('y', "
            "70000) ELSE g::text END FROM generate_series(0, 2599) g;");
        OpenedQuery opened(db.dsnPath(), "SELECT ANLAGE1 FROM T ORDER BY N");
        odbc::Query::BlockRead narrow;
        narrow.boundChars = 3;
        narrow.maxRows = 64;
        narrow.inBlock = inBlock;
        std::vector<std::string> seen;
        int restarted = 0;
        opened.query.readColumnToEnd(
            0, [&](std::string_view v) { seen.emplace_back(v); },
            [&] {
                seen.clear();
                ++restarted;
            },
            narrow);
        QCOMPARE(restarted, restarts);
        QCOMPARE(seen.size(), std::size_t{2600});
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const bool isLong = i == 0 || i == 10 || i == 2499;
            QVERIFY2(seen[i] == (isLong ? longValue : std::to_string(i)),
                     ("row " + std::to_string(i)).c_str());
        }
    }
};

QTEST_MAIN(PostgresTest)
#include "postgres_test.moc"
