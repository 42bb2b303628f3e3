#pragma once
// The rows of a row set, for a read-only grid: one column per field, titled
// with the field's name, the rows of the set that the filters leave (every
// row while none is on) in the order shown (the read order, or a sorted one:
// an order over the rows, never a copy of them). A row indicator marks the
// current row.
//
// A large set reaches its grid in steps: the grid's headers set up memory
// for every row they are told of, a stall of its own at millions of rows,
// so the first rows are shown at once and the rest follow in blocks from
// the event loop. The operator never acts on a part: what needs every row
// (a find, Ctrl+End, select-all, the last row made current) asks the model
// for the rest first by Qt's fetchMore (ui::WholeGrid, ui::completeRows).

#include <QAbstractTableModel>
#include <QTimer>
#include <functional>

#include "cell_texts.h"
#include "rows/row_filter.h"

namespace rows {
class RowSet;
}

class RowSetModel : public QAbstractTableModel, public ui::CellTexts {
    Q_OBJECT
  public:
    explicit RowSetModel(QObject* parent = nullptr);

    // Rows the grid is told of in one step.
    static constexpr int kRowsAtOnce = 131'072;

    // Shows `rows`, or nothing. The model never reads rows it has let go of.
    void attach(const rows::RowSet* rows);
    void detach() { attach(nullptr); }
    const rows::RowSet* rows() const { return rows_; }
    // Every row shown, in the grid as in the set.
    int wholeCount() const;
    bool whole() const { return shown_ == wholeCount(); }
    // Tells the grid of the rows not shown yet, all at once.
    void showWhole();

    void setCurrentRow(int row);
    int currentRow() const { return currentRow_; }

    // The order of every row of the set from now on (a sort's): the
    // filters stay.
    void setOrder(rows::RowOrder order);
    // What a further filter left of the rows shown, in their order; every
    // row again. The grid starts again at the first block.
    void narrowTo(rows::RowOrder shown);
    void removeFilters();
    const rows::ShownRows& shownRows() const { return shownRows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows held back: fetchMore() tells the grid of all of them at once.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    std::string_view cellText(int row, int column, std::string& scratch) const override;
    // Reads the set, which its viewer keeps while a copy is made.
    ui::CellReader frozenCells() const override;
    // Numbers and dates go to Excel as such.
    ui::TypeReader cellTypes() const override;
    ui::TypeReader frozenTypes() const override;
    // A column of numbers or dates holds no letter of a find's text.
    bool mayShow(int column, std::string_view wanted, bool matchCase) const override;

    // The row of the set shown at `row`.
    std::uint32_t setRow(int row) const {
        return shownRows_.shown()[static_cast<std::size_t>(row)];
    }

  private:
    // The grid told of the first block of the rows shown now.
    void showAfresh(const std::function<void()>& change);
    void showUpTo(int rows);
    void showNextRows();

    const rows::RowSet* rows_ = nullptr;
    rows::ShownRows shownRows_;
    int shown_ = 0;  // rows the grid is told of
    QTimer nextRows_;
    int currentRow_ = -1;
};
