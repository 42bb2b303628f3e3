#pragma once
// The result grid's cells for the view, read from the window's own
// ResultGrid, which holds the blocks the run has finished listing; no item
// per cell, so millions of rows show at once. The window adds a block and
// calls publish() for the view to catch up.

#include <QAbstractTableModel>

#include "cell_texts.h"
#include "check/result_grid.h"

class ResultGridModel : public QAbstractTableModel, public ui::CellTexts {
    Q_OBJECT
  public:
    explicit ResultGridModel(const check::ResultGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    std::string_view cellText(int row, int column, std::string& scratch) const override;
    // Reads a copy of the grid, which shares the listed blocks.
    ui::CellReader frozenCells() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tells the view about the rows added and the cells changed since the
    // last call.
    void publish();
    // Every cell may have changed (a new run emptied the rows below the headings).
    void publishAll();

  private:
    const check::ResultGrid& grid_;
    int shownRows_;
    int shownListed_ = 0;
};
