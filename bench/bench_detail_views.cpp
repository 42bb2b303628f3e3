// bench_detail_views DATABASE
//
// "Target" as the operator waits for it, through the real main window and
// viewer (offscreen platform) over a demo database (make_demo_db): after a
// first "Check", from the click on "Target" (the question answered at once)
// to the viewer shown with its columns fitted, beside a bare prepared-insert
// loop of as many rows through the same driver and a bare read of the
// select, which together are the floor of what "Target" does; the memory that "Target"
// takes above what the window held before the click, beside the budget of
// twice the UTF-8 bytes of the texts shown plus 16 bytes per cell; then
// measuring the columns again and the export of the whole result
// (TXT-Transfer).

#include <sql.h>
#include <sqlext.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <string>

#include "demo_database.h"
#include "files/text_file.h"
#include "gui_fixture.h"
#include "measure.h"
#include "modal_script.h"
#include "odbc/query.h"
#include "row_set_model.h"
#include "text/large_blocks.h"
#include "tform1.h"
#include "tviewer.h"
#include "workflow/scratch_table.h"

using namespace testing_support;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// A connection of its own through the same file DSN, with one statement,
// and nothing of the program's layer in between.
struct BareConnection {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;

    explicit BareConnection(const std::filesystem::path& dsn) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        const std::string cs = "FILEDSN=" + dsn.string();
        SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0, nullptr,
                         SQL_DRIVER_NOPROMPT);
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    }
    ~BareConnection() {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    void run(const char* statement) {
        SQLExecDirect(stmt, (SQLCHAR*)statement, SQL_NTS);
        SQLFreeStmt(stmt, SQL_CLOSE);
    }
};

// The floor: one prepared INSERT executed per row inside one transaction,
// into a table of the same shape as DIFF_ANLAGEN, dropped again afterwards.
double bareInsertLoop(const std::filesystem::path& dsn, std::size_t rows) {
    BareConnection c(dsn);
    c.run("DROP TABLE BENCH_BARE");
    c.run("CREATE TABLE BENCH_BARE (ID COUNTER, ANLAGE1 INT)");
    const double start = bench::now();
    c.run("BEGIN");
    SQLPrepare(c.stmt, (SQLCHAR*)"INSERT INTO BENCH_BARE (ANLAGE1) VALUES (?)", SQL_NTS);
    SQLWCHAR value[32];
    SQLLEN length = 0;
    SQLBindParameter(c.stmt, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 31, 0, value,
                     sizeof value, &length);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string k = std::to_string(400'000'000ULL + i);
        for (std::size_t c = 0; c < k.size(); ++c) {
            value[c] = static_cast<SQLWCHAR>(k[c]);
        }
        length = static_cast<SQLLEN>(k.size() * sizeof(SQLWCHAR));
        SQLExecute(c.stmt);
        SQLFreeStmt(c.stmt, SQL_CLOSE);
    }
    c.run("COMMIT");
    const double seconds = bench::secondsSince(start);
    c.run("DROP TABLE BENCH_BARE");
    return seconds;
}

// The other floor: "Target"'s select on the table it left, every value read
// through the driver as UTF-16 and dropped.
double bareSelectRead(const std::filesystem::path& dsn) {
    BareConnection c(dsn);
    const double start = bench::now();
    SQLExecDirect(c.stmt, (SQLCHAR*)workflow::ScratchTable::kSelectRows, SQL_NTS);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(c.stmt, &columns);
    SQLWCHAR value[512];
    SQLLEN length = 0;
    while (SQL_SUCCEEDED(SQLFetch(c.stmt))) {
        for (SQLUSMALLINT column = 1; column <= columns; ++column) {
            SQLGetData(c.stmt, column, SQL_C_WCHAR, value, sizeof value, &length);
        }
    }
    return bench::secondsSince(start);
}

struct Shown {
    std::size_t rows = 0;
    std::size_t cells = 0;
    double textBytes = 0;
};

Shown measureShown(const rows::RowSet& q) {
    Shown s;
    s.rows = q.rowCount();
    s.cells = s.rows * q.fieldCount();
    for (std::size_t r = 0; r < s.rows; ++r) {
        for (std::size_t c = 0; c < q.fieldCount(); ++c) {
            s.textBytes += static_cast<double>(q.text(r, c).size());
        }
    }
    return s;
}

void answerOk(QWidget* modal) {
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    text::keepLargeBlocksMapped();  // as the program's main() does
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_detail_views DATABASE\n");
        return 2;
    }
    const std::filesystem::path database = std::filesystem::absolute(argv[1]);
    TempDir folder("quorvast-bench-views");
    TempDir out("quorvast-bench-out");
    const std::filesystem::path dsn = folder.path() / TForm1::kDsnFileName;
    demo::writeFileDsn(dsn, database);
    Program p(folder.path(), out.path());
    ModalScript script;
    script.ok().ok().ok();  // start-up, then "Data successfully analized!"
    p.form1.show();
    settled(p.form1);
    p.form1.ButtonCheck->click();
    settled(p.form1);
    std::printf("database %s: %d installations listed\n", database.string().c_str(),
                p.form1.DiffCount());

    double clicked = 0;
    double viewerShown = 0;
    double fitted = 0;
    double exported = 0;
    double peakAbove = 0;
    Shown shown;
    script.yes()
        .then([&](QWidget* modal) {
            viewerShown = bench::secondsSince(clicked);
            peakAbove = bench::peakResidentBytes();
            auto* viewer = qobject_cast<TViewer*>(modal);
            shown = measureShown(*qobject_cast<RowSetModel*>(viewer->DBGrid1->model())->rows());
            const rows::RowSet& rows =
                *qobject_cast<RowSetModel*>(viewer->DBGrid1->model())->rows();
            double start = bench::now();
            viewer->columnFit()(rows, {});
            fitted = bench::secondsSince(start);
            start = bench::now();
            exportThenClose(viewer, [viewer, start, &exported] {
                exported = bench::secondsSince(start);  // includes answering its box
                viewer->ButtonClose->click();
            });
        })
        .then(answerOk);
    const double before = bench::residentBytes();
    bench::resetPeakResident();
    clicked = bench::now();
    p.form1.ButtonSol1->click();
    settled(p.form1);
    peakAbove -= before;
    if (!script.done() || !script.unexpected().empty()) {
        std::fprintf(stderr, "the window said something unexpected\n");
        return 1;
    }

    const double bare = bareInsertLoop(dsn, static_cast<std::size_t>(p.form1.DiffCount()));
    const double select = bareSelectRead(dsn);
    const double budget = 2 * shown.textBytes + 16.0 * static_cast<double>(shown.cells);
    std::printf("Target: click to viewer shown (copy, select, fetch, measure)  %8.2f s\n",
                viewerShown);
    std::printf("bare prepared-insert loop of as many rows                      %8.2f s\n", bare);
    std::printf("ratio Target/bare                                              %8.2f\n",
                viewerShown / bare);
    std::printf("bare read of Target's select through the driver               %8.2f s\n", select);
    std::printf("floor (bare insert loop + bare select read) / bare             %8.2f\n",
                (bare + select) / bare);
    std::printf("shown: %zu rows, %zu cells, %.1f MiB of UTF-8 text\n", shown.rows, shown.cells,
                shown.textBytes / kMiB);
    std::printf(
        "Target's peak above the window before the click  %8.1f MiB (budget %.1f MiB, "
        "%.2f of it)\n",
        peakAbove / kMiB, budget / kMiB, peakAbove / budget);
    std::printf("measuring the columns again on the open result                %8.2f s\n", fitted);
    std::printf(
        "export of the result (TXT-Transfer)                            %8.2f s, %.1f MiB\n",
        exported, static_cast<double>(std::filesystem::file_size(p.form2.exportFile())) / kMiB);
    return 0;
}
