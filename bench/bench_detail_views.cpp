// bench_detail_views [ROWS]
//
// "Target" with ROWS (default 100,000) listed installations, through the real
// main window and viewer on the offscreen platform: the copy loop, the select
// and the viewer's opening with its column fitting, against a bare prepared
// insert loop of the same rows through the same driver; then the viewer's
// opening, FitGrid and export on a result of that many rows.

#include <sql.h>
#include <sqlext.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <cstdio>
#include <string>

#include "gui_fixture.h"
#include "measure.h"
#include "modal_script.h"
#include "text/text_file.h"
#include "tform1.h"
#include "tviewer.h"

using namespace testing_support;

namespace {

std::string key(std::size_t i) {
    return std::to_string(4'000'000'000ULL + i);
}

// The floor: one prepared INSERT executed per row inside one transaction.
double bareInsertLoop(const std::filesystem::path& dsn, std::size_t rows) {
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT stmt;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const std::string cs = "FILEDSN=" + dsn.string();
    SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0, nullptr,
                     SQL_DRIVER_NOPROMPT);
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                      0);
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    SQLExecDirect(stmt, (SQLCHAR*)"CREATE TABLE BARE (ID COUNTER, ANLAGE1 INT)", SQL_NTS);
    SQLFreeStmt(stmt, SQL_CLOSE);
    const double start = bench::now();
    SQLPrepare(stmt, (SQLCHAR*)"INSERT INTO BARE (ANLAGE1) VALUES (?)", SQL_NTS);
    SQLWCHAR value[32];
    SQLLEN length = 0;
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 31, 0, value,
                     sizeof value, &length);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string k = key(i);
        for (std::size_t c = 0; c < k.size(); ++c) {
            value[c] = static_cast<SQLWCHAR>(k[c]);
        }
        length = static_cast<SQLLEN>(k.size() * sizeof(SQLWCHAR));
        SQLExecute(stmt);
        SQLFreeStmt(stmt, SQL_CLOSE);
    }
    SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
    const double seconds = bench::secondsSince(start);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return seconds;
}

std::string sourceTables(std::size_t rows) {
    std::string sql =
        "CREATE TABLE EVERVAL (ANLAGE1 TEXT); CREATE TABLE ETTIFNVAL (ANLAGE1 TEXT);"
        "INSERT INTO ETTIFNVAL VALUES ('x'); INSERT INTO ETTIFNVAL VALUES ('y');"
        "CREATE TABLE EVERALL (ANLAGE1 INTEGER, VERTRAG TEXT, EINZDAT TEXT, AUSZDAT TEXT, "
        "KUNDE TEXT);";
    for (std::size_t i = 0; i < rows; ++i) {
        sql += "INSERT INTO EVERVAL VALUES ('" + key(i) + "');";
        sql += "INSERT INTO EVERALL VALUES (" + key(i) + ", '" + std::to_string(3'000'000 + i) +
               "', '2019-04-01', '9999-12-31', 'K" + std::to_string(100'000 + i % 900'000) + "');";
    }
    return sql;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t rows = argc > 1 ? std::stoul(argv[1]) : 100'000;

    Checked checked(sourceTables(rows));
    Program& p = checked.p;
    ModalScript& script = checked.script;
    std::printf("listed %d installations\n", p.form1.DiffCount());

    double clicked = 0;
    double viewerShown = 0;
    double fitted = 0;
    double exported = 0;
    std::size_t shownRows = 0;
    script.yes()
        .then([&](QWidget* modal) {
            auto* viewer = qobject_cast<TViewer*>(modal);
            viewerShown = bench::secondsSince(clicked);
            shownRows = p.form1.db.SQLQuery3.recordCount();
            double start = bench::now();
            viewer->FitGrid(viewer->DBGrid1);
            fitted = bench::secondsSince(start);
            start = bench::now();
            viewer->ButtonExc1->click();
            exported = bench::now() - start;  // includes answering its message box
            viewer->ButtonClose->click();
        })
        .ok();
    clicked = bench::now();
    p.form1.ButtonSol1->click();

    const double bare = bareInsertLoop(checked.db.dsn(), rows);
    std::printf("Target: copy loop + select + viewer open with FitGrid  %8.2f s (%zu rows shown)\n",
                viewerShown, shownRows);
    std::printf("bare prepared-insert loop of the same rows             %8.2f s\n", bare);
    std::printf("ratio target/bare                                      %8.2f\n",
                viewerShown / bare);
    std::printf("FitGrid again on the open result                       %8.2f s\n", fitted);
    std::printf("export of the result (TXT-Transfer)                    %8.2f s, %lld bytes\n",
                exported, static_cast<long long>(std::filesystem::file_size(p.form2.exportFile())));
    return 0;
}
