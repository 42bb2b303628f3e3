#pragma once
// The data viewer: one design built twice. It shows the rows handed over to
// it when it is shown (what "Target" or "ETTIFN" read), fits its columns to
// the contents each time it opens, and exports the rows to a ";"-separated
// text file. Form2 ("Target") and Form3 ("ETTIFN") differ only in the
// settings below.

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "event_pump.h"
#include "find_bar.h"
#include "fit_progress.h"
#include "text/row_order.h"
#include "workflow/guarded.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class RowSetModel;

namespace odbc {
class RowSet;
}

struct ViewerSettings {
    enum class Control { ButtonClose, DBGrid1, Panel1, ButtonExc1 };

    QString caption;
    bool fixedDialogFrame = false;  // no resizing, no title-bar buttons
    bool centredOnDesktop = false;  // otherwise at designedPlace
    QPoint designedPlace;
    QSize clientSize;
    std::array<Control, 4> tabOrder{};
    std::string exportFileName;
};

class TViewer : public QDialog {
    Q_OBJECT
  public:
    // `outputFolder` ends with its separator.
    TViewer(ViewerSettings settings, std::string outputFolder, QWidget* parent = nullptr);

    // Shows the window modally over `DataSource3`, which stays in its place
    // until the window closes; `fitting` is told how far FitGrid is before
    // the window shows.
    void showRows(const odbc::RowSet& DataSource3, const ui::FitProgress& fitting = {});
    // The rows the window shows from its next showing on (none: nullptr).
    void handOver(const odbc::RowSet* DataSource3) { dataSource3_ = DataSource3; }

    QPushButton* ButtonClose;
    QPushButton* ButtonExc1;
    QTableView* DBGrid1;
    QLabel* LabelWait;
    QFrame* Panel1;
    // Beside the wait label during an export: the rows written so far.
    QLabel* LabelStep;
    // Ctrl+F: finding in the grid; the record line left of the buttons.
    ui::FindBar* FindBar1;
    QLabel* LabelRecord;

    // A click on a column's title: the rows sorted by it, ascending, a
    // second click descending; the grid's context menu (the Menu key)
    // sorts by the current column either way. The rows are ordered on a
    // thread of their own while the wait label shows; exports keep the
    // order the rows were read in.
    void sortBy(int column);
    void sort(int column, bool descending);
    bool sorting() const { return sorting_; }

    // Sets every column to its widest display text, over every row, + 20
    // pixels.
    void FitGrid(QTableView* grid);

    std::filesystem::path exportFile() const;

    void ButtonCloseClick();
    void ButtonExc1Click();

    ~TViewer() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void FormShow();
    void sorted(const text::RowOrder& order, int column, bool descending);
    // The export's count, the events run when due.
    void showWritten(std::size_t rows);
    void message(const QString& text);
    // What the export's box says: its failure, or where it was written and
    // whether the view it wrote was whole.
    std::string exportOutcome(const std::optional<workflow::Failure>& failure) const;
    // The columns as the grid shows them now (they can be dragged).
    std::vector<std::size_t> columnsInGridOrder() const;

    ViewerSettings settings_;
    std::string outputFolder_;
    RowSetModel* model_;
    const odbc::RowSet* dataSource3_ = nullptr;  // while the window is shown
    ui::FitProgress fitting_;                    // while it is being shown
    ui::EventPump events_;
    bool exporting_ = false;                   // the window stays open meanwhile
    bool sorting_ = false;                     // so too while it sorts
    std::array<bool, 2> buttonsBeforeSort_{};  // Close, TXT-Transfer
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    std::thread sorter_;
};

// "Show Target Data" and "Show RAW Ettifn without BELNR".
ViewerSettings form2Settings();
ViewerSettings form3Settings();
