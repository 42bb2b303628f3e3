// "Target" and "ETTIFN": fill SQLQuery3 and show it in a viewer window.

#include <QDialog>
#include <QPushButton>

#include "dialogs.h"
#include "guarded.h"
#include "odbc/error.h"
#include "odbc/statement.h"
#include "tform1.h"

namespace {

constexpr const char* kDropTarget = "DROP TABLE DIFF_ANLAGEN";
constexpr const char* kCreateTarget = "CREATE TABLE DIFF_ANLAGEN (ID COUNTER, ANLAGE1 INT)";
constexpr const char* kEmptyTarget = "DELETE FROM DIFF_ANLAGEN";
constexpr const char* kInsertTarget = "INSERT INTO DIFF_ANLAGEN (ANLAGE1) VALUES (?)";
constexpr const char* kSelectTarget =
    "SELECT DIFF_ANLAGEN.ANLAGE1, EVERALL.*, * FROM DIFF_ANLAGEN LEFT JOIN EVERALL ON "
    "DIFF_ANLAGEN.ANLAGE1 = EVERALL.ANLAGE1 ";
constexpr const char* kSelectRaw =
    "SELECT Ettifn.*, Ever.* FROM Ettifn LEFT JOIN Ever ON Ettifn.ANLAGE = Ever.ANLAGE WHERE "
    "(((Ettifn.BELNR) Is Null)) ";

// Runs a statement on a query: it executed when it opened or when it had
// no result to show.
bool executed(odbc::Query& query, odbc::DataSource& source, const char* statement) {
    query.setSql(statement);
    source.setDataSet(&query);
    try {
        query.open();
    } catch (const odbc::NoResultSet&) {
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

void TForm1::showDetailView(QDialog* viewer) {
    if (viewer) {
        viewer->exec();
    }
}

void TForm1::ButtonSol1Click() {
    const int listed = DiffCount();
    LockButtons();
    if (ui::confirm(this, QStringLiteral("Show Target:"),
                    QStringLiteral("Do you want to show Target Data?"))) {
        showWait(true);
        bool tablePrepared = true;
        if (listed > 0) {
            ui::guarded([this] { BindQuery(3, kDropTarget); });
            SQLQuery3.close();
            if (!executed(SQLQuery3, DataSource3, kCreateTarget)) {
                // The old table is still there: its rows must not mix with
                // this run's.
                tablePrepared = executed(SQLQuery3, DataSource3, kEmptyTarget);
            }
            if (tablePrepared) {
                ui::guarded([this, listed] {
                    SQLTransaction3.start();  // every insert belongs to the one transaction
                    odbc::PreparedStatement insert;
                    insert.prepare(ODBCConnection1, kInsertTarget);
                    std::string previous;
                    for (int row = 1; row <= listed; ++row) {
                        std::string current = grid_.cell(row, 1);
                        if (current == previous) {
                            continue;  // a repeat of the row above
                        }
                        ui::guarded([&] { insert.execute(current); });
                        SQLQuery3.close();
                        previous = std::move(current);
                    }
                });
                ui::guarded([this] {
                    SQLQuery3.setSql(kSelectTarget);
                    DataSource3.setDataSet(&SQLQuery3);
                    SQLQuery3.open();
                });
                ui::guarded([this] {
                    if (!SQLQuery3.isOpen()) {
                        SQLQuery3.open();
                    }
                });
                showWait(false);
                showDetailView(form2_);
            } else {
                showWait(false);
                message(QStringLiteral("The target table DIFF_ANLAGEN could not be prepared!"));
            }
        }
        ui::guarded([this] { SQLQuery3.close(); });
    }
    showWait(false);
    CloseDatabase();
    for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
        ui::setEnabledAtOnce(b, true);
    }
}

void TForm1::ButtonRAWClick() {
    LockButtons();
    if (ui::confirm(this, QStringLiteral("ETTIFN Show Raw:"),
                    QStringLiteral("Do you want to show ETTIFN Raw Data?"))) {
        showWait(true);
        ui::guarded([this] { ODBCConnection1.open(); });
        ui::guarded([this] { SQLQuery3.close(); });
        ui::guarded([this] { BindQuery(3, kSelectRaw); });
        ui::guarded([this] {
            if (!SQLQuery3.isOpen()) {
                SQLQuery3.open();
            }
        });
        showWait(false);
        showDetailView(form3_);
    }
    showWait(false);
    CloseDatabase();
    for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
        ui::setEnabledAtOnce(b, true);
    }
}
