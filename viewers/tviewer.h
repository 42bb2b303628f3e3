#pragma once
// The data viewer: one design built twice. It shows the rows handed over to
// it when it is shown (what "Target" or "ETTIFN" read), fits its columns to
// the contents each time it opens (measured before, see columnFit()), sorts
// and filters them, and exports them to a ";"-separated text file and to an
// Excel workbook, each on a thread of its own.
// Its boxes open on the program's one event loop.
// Form2 ("Target") and Form3 ("ETTIFN") differ only in the settings below.

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities.h"
#include "beside.h"
#include "find_bar.h"
#include "rows/row_filter.h"
#include "rows/row_order.h"
#include "workflow/guarded.h"
#include "workflow/run.h"
#include "workflow/workbook_export.h"

class FilterActions;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class RowSetModel;

namespace rows {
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
    // until the window closes, its columns as wide as `columnWidths` (the
    // widest text of each, as columnFit() measures it), and returns; `closed`
    // runs once the operator has closed it.
    void showRows(const rows::RowSet& DataSource3, std::vector<int> columnWidths,
                  std::function<void()> closed);
    // The rows the window shows from its next showing on (none: nullptr).
    void handOver(const rows::RowSet* DataSource3, std::vector<int> columnWidths) {
        dataSource3_ = DataSource3;
        columnWidths_ = std::move(columnWidths);
    }
    // Measures what showRows() fits the columns to, in this window's grid
    // font, on whatever thread calls it.
    workflow::ColumnFit columnFit() const;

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
    // thread of their own while the wait label shows (a window that goes
    // meanwhile waits for the sort's end); exports keep the order the rows
    // were read in.
    void sortBy(int column);
    void sort(int column, bool descending);
    bool sorting() const { return sorter_.has_value(); }

    // Filter by selection from the grid's context menu: each filter narrows
    // the rows shown, on a thread of its own while the wait label shows (a
    // count beside it on a large set); a sort keeps the filters and a filter
    // the sort. TXT-Transfer writes the rows the filters leave; a new
    // showing starts unfiltered.
    void filter(const rows::RowFilter& filter);
    void removeFilters();
    bool filtering() const { return filterer_.has_value(); }

    // Sets every column to its widest display text, over every row, + 20
    // pixels.
    void FitGrid(QTableView* grid);
    // An export is being written (the window stays open meanwhile).
    bool exporting() const { return exporter_ || workbookExporter_; }

    std::filesystem::path exportFile() const;
    // "Export to Excel" (the context menu's last entry, Ctrl+E): the rows
    // shown, in the order and column order shown, as a typed workbook beside
    // the TXT file, written on a thread of its own as TXT-Transfer is.
    std::filesystem::path workbookFile() const;
    void exportWorkbook();

    void ButtonCloseClick();
    void ButtonExc1Click();

    ~TViewer() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void FormShow();
    void sorted(ui::Outcome<rows::RowOrder> outcome);
    void filtered(ui::Outcome<rows::RowOrder> outcome);
    // Something already runs that a sort, a filter or an export waits for.
    bool busy() const { return sorter_ || exporter_ || workbookExporter_ || filterer_; }
    // The menu's filters for the current cell.
    void offerFilters();
    // The buttons wait while anything runs in the window, and are as
    // before afterwards.
    void lockButtons(bool locked);
    // The current record ends on the last row after an export: the grid's
    // current cell, its marker and the record line.
    void showLastRowCurrent();
    // `cell` is current, and the one cell selected.
    void makeCurrent(const QModelIndex& cell);
    // The export has ended, its failure if any; "Close" comes back once its
    // box is answered.
    void exported(const std::optional<workflow::Failure>& failure);
    void exportToldAndAnswered();
    void workbookExported(const workflow::WorkbookOutcome& outcome);
    // `told` of an export, and what the view it wrote lacked: rows that
    // could not be read, rows a filter left out.
    std::string withViewNotes(std::string told) const;
    // The count so far of the export or the filter, beside the wait label.
    void showCount(std::string_view step, std::size_t rows);
    // What the export's box says: its failure, or where it was written and
    // whether the view it wrote was whole.
    std::string exportOutcome(const std::optional<workflow::Failure>& failure) const;
    // The columns as the grid shows them now (they can be dragged).
    std::vector<std::size_t> columnsInGridOrder() const;

    ViewerSettings settings_;
    std::string outputFolder_;
    RowSetModel* model_;
    const rows::RowSet* dataSource3_ = nullptr;  // while the window is shown
    std::vector<int> columnWidths_;              // of dataSource3_
    ui::Activities* activities_;                 // a sort, a filter, an export, a large copy
    FilterActions* filterActions_;
    std::array<bool, 2> buttonsBefore_{};  // Close, TXT-Transfer, as they were
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    // The operator closed the window of this showing.
    std::function<void()> closed_;
    // A sort, a filter and the two exports, each on a thread of its own
    // (ui::Beside) while it runs, the window staying open meanwhile; their
    // ends and their counts so far told here.
    struct SortTo {
        int column = -1;
        bool descending = false;
    } sortTo_;
    int filterColumn_ = 0;
    std::optional<ui::Beside<rows::RowOrder>> sorter_;
    std::optional<ui::Beside<rows::RowOrder>> filterer_;
    std::optional<ui::Beside<std::optional<workflow::Failure>>> exporter_;
    std::optional<ui::Beside<workflow::WorkbookOutcome>> workbookExporter_;
};

// "Show Target Data" and "Show RAW Ettifn without BELNR".
ViewerSettings form2Settings();
ViewerSettings form3Settings();
