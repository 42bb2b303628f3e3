#pragma once
// The rows of a row set, for a read-only grid: one column per field, titled
// with the field's name, every row of the set in the order shown (the read
// order, or a sorted one: an order over the rows, never a copy of them). A
// row indicator marks the current row.

#include <QAbstractTableModel>

#include "grid_copy.h"
#include "text/row_order.h"

namespace odbc {
class RowSet;
}

class RowSetModel : public QAbstractTableModel, public ui::CellTexts {
    Q_OBJECT
  public:
    explicit RowSetModel(QObject* parent = nullptr);

    // Shows `rows`, or nothing. The model never reads rows it has let go of.
    void attach(const odbc::RowSet* rows);
    void detach() { attach(nullptr); }
    const odbc::RowSet* rows() const { return rows_; }

    void setCurrentRow(int row);
    int currentRow() const { return currentRow_; }

    // The order the rows are shown in from now on (as many as the set has).
    void setOrder(text::RowOrder order);
    const text::RowOrder& order() const { return order_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    std::string_view cellText(int row, int column, std::string& scratch) const override;

  private:
    // The row of the set shown at `row`.
    std::size_t setRow(int row) const { return order_[static_cast<std::size_t>(row)]; }

    const odbc::RowSet* rows_ = nullptr;
    text::RowOrder order_;
    int currentRow_ = -1;
};
