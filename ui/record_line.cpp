#include "record_line.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

#include "text/date_time_text.h"

namespace ui {

void followRecords(QTableView* grid, QLabel* line,
                   std::function<RecordPosition(int currentRow)> position) {
    auto tell = [grid, line, position = std::move(position)] {
        const RecordPosition p = position(grid->currentIndex().row());
        const QString count = QString::fromStdString(text::countText(p.count));
        const QString where = p.row > 0
                                  ? QStringLiteral("Row %1 of %2")
                                        .arg(QString::fromStdString(text::countText(p.row)), count)
                              : p.count == 1 ? QStringLiteral("1 row")
                                             : count + QStringLiteral(" rows");
        line->setText(p.filtered ? where + QStringLiteral(" (Filtered)") : where);
    };
    QAbstractItemModel* model = grid->model();
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, line, tell);
    QObject::connect(model, &QAbstractItemModel::modelReset, line, tell);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, line, tell);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, line, tell);
    QObject::connect(model, &QAbstractItemModel::dataChanged, line, tell);
    tell();
}

}  // namespace ui
