// "Target" and "ETTIFN": fill SQLQuery3 and show it in a viewer window.

#include <QDialog>
#include <QPushButton>

#include "dialogs.h"
#include "guarded.h"
#include "odbc/error.h"
#include "odbc/statement.h"
#include "repaint.h"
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

QString withCause(const char* text, const std::string& cause) {
    return QString::fromUtf8(text) + QLatin1Char('\n') + QString::fromStdString(cause);
}

}  // namespace

void TForm1::showDetailView(QDialog* viewer) {
    if (viewer) {
        viewer->exec();
    }
}

void TForm1::ButtonSol1Click() {
    LockButtons();
    if (ui::confirm(this, QStringLiteral("Show Target:"),
                    QStringLiteral("Do you want to show Target Data?"))) {
        showTargetData();
    }
    showWait(false);
    CloseDatabase();
    for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
        ui::setEnabledAtOnce(b, true);
    }
}

void TForm1::showTargetData() {
    const int listed = DiffCount();
    showWait(true);
    if (listed > 0) {
        if (const auto failure = prepareTargetTable()) {
            showWait(false);
            message(withCause("The target table DIFF_ANLAGEN could not be prepared!", *failure));
            return;
        }
        copyListedInstallations(listed);
        openTargetRows();
        showWait(false);
        showDetailView(form2_);
        ui::guarded([this] { SQLQuery3.close(); });
        saveTargetTable();
    }
}

std::optional<std::string> TForm1::prepareTargetTable() {
    ui::guarded([this] { BindQuery(3, kDropTarget); });  // there may be no table yet
    SQLQuery3.close();
    const auto createFailed = runOnQuery3(kCreateTarget);
    if (!createFailed) {
        return std::nullopt;
    }
    // The old table is still there: its rows must not mix with this run's.
    const auto emptyFailed = runOnQuery3(kEmptyTarget);
    if (!emptyFailed) {
        return std::nullopt;
    }
    return *createFailed + "\n" + *emptyFailed;
}

std::optional<std::string> TForm1::runOnQuery3(const char* statement) {
    SQLQuery3.setSql(statement);
    return ui::failureOf([this] {
        try {
            SQLQuery3.open();
        } catch (const odbc::NoResultSet&) {
            // The statement ran; it has no rows to show.
        }
    });
}

void TForm1::copyListedInstallations(int listed) {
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
}

void TForm1::openTargetRows() {
    SQLQuery3.setSql(kSelectTarget);
    // A second attempt where the first one failed.
    if (!ui::guarded([this] { SQLQuery3.open(); })) {
        ui::guarded([this] { SQLQuery3.open(); });
    }
}

void TForm1::saveTargetTable() {
    // The table is committed before the connection closes, so that a commit
    // that fails (a lock another program holds) is told and rolled back.
    if (const auto failure = ui::failureOf([this] { SQLTransaction3.end(); })) {
        message(withCause("The target table DIFF_ANLAGEN could not be saved!", *failure));
    }
}

void TForm1::ButtonRAWClick() {
    LockButtons();
    if (ui::confirm(this, QStringLiteral("ETTIFN Show Raw:"),
                    QStringLiteral("Do you want to show ETTIFN Raw Data?"))) {
        showRawData();
    }
    showWait(false);
    CloseDatabase();
    for (QPushButton* b : {ButtonQuit, ButtonCheck, ButtonSol1, ButtonRAW}) {
        ui::setEnabledAtOnce(b, true);
    }
}

void TForm1::showRawData() {
    showWait(true);
    const auto failure = openRawRows();
    showWait(false);
    if (failure) {
        // An empty viewer would tell the operator that there are no such rows.
        message(withCause("The ETTIFN Raw Data could not be shown!", *failure));
        return;
    }
    showDetailView(form3_);
}

std::optional<std::string> TForm1::openRawRows() {
    ui::guarded([this] { ODBCConnection1.open(); });
    ui::guarded([this] { SQLQuery3.close(); });
    auto failure = ui::failureOf([this] { BindQuery(3, kSelectRaw); });
    if (failure) {
        // A second attempt where the first one failed.
        failure = ui::failureOf([this] { SQLQuery3.open(); });
    }
    return failure;
}
