#pragma once
// The rows of a row set, for a read-only grid: one column per field, titled
// with the field's name, every row of the set in the order shown (the read
// order, or a sorted one: an order over the rows, never a copy of them). A
// row indicator marks the current row.
//
// A large set reaches its grid in steps: the grid's headers set up memory
// for every row they are told of, a stall of its own at millions of rows,
// so the first rows are shown at once and the rest follow in blocks from
// the event loop. The operator never acts on a part: what needs every row
// (a find, Ctrl+End, select-all, the last row made current) asks the model
// for the rest first by Qt's fetchMore (ui::WholeGrid, ui::completeRows).

#include <QAbstractTableModel>
#include <QTimer>

#include "cell_texts.h"
#include "text/row_order.h"

namespace odbc {
class RowSet;
}

class RowSetModel : public QAbstractTableModel, public ui::CellTexts {
    Q_OBJECT
  public:
    explicit RowSetModel(QObject* parent = nullptr);

    // Rows the grid is told of in one step.
    static constexpr int kRowsAtOnce = 131'072;

    // Shows `rows`, or nothing. The model never reads rows it has let go of.
    void attach(const odbc::RowSet* rows);
    void detach() { attach(nullptr); }
    const odbc::RowSet* rows() const { return rows_; }
    // Every row of the set, in the grid as in the set.
    int wholeCount() const;
    bool whole() const { return shown_ == wholeCount(); }
    // Tells the grid of the rows not shown yet, all at once.
    void showWhole();

    void setCurrentRow(int row);
    int currentRow() const { return currentRow_; }

    // The order the rows are shown in from now on (as many as the set has).
    void setOrder(text::RowOrder order);
    const text::RowOrder& order() const { return order_; }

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

  private:
    // The row of the set shown at `row`.
    std::size_t setRow(int row) const { return order_[static_cast<std::size_t>(row)]; }
    void showUpTo(int rows);
    void showNextRows();

    const odbc::RowSet* rows_ = nullptr;
    text::RowOrder order_;
    int shown_ = 0;
    QTimer nextRows_;
    int currentRow_ = -1;
};
