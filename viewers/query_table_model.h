#pragma once
// The rows of a query, for a read-only grid:
// one column per field, titled with the field's name, rows fetched from the
// query as the view scrolls down. A row indicator marks the current row.

#include <QAbstractTableModel>

#include "grid_copy.h"

namespace odbc {
class Query;
}

class QueryTableModel : public QAbstractTableModel, public ui::CellTexts {
    Q_OBJECT
  public:
    explicit QueryTableModel(QObject* parent = nullptr);

    // Shows what `query` holds now, or nothing when there is none or it is
    // closed. The model never reads a query it has let go of.
    void attach(odbc::Query* query);
    void detach();
    odbc::Query* query() const { return query_; }

    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    std::string_view cellText(int row, int column, std::string& scratch) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    odbc::Query* query_ = nullptr;
    int shownRows_ = 0;
    int currentRow_ = -1;
};
