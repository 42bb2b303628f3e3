#include "whole_grid.h"

namespace ui {

void completeRows(QAbstractItemModel* model) {
    while (model && model->canFetchMore({})) {
        model->fetchMore({});
    }
}

void WholeGrid::selectAll() {
    completeRows(model());
    QTableView::selectAll();
}

QModelIndex WholeGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveEnd) {
        completeRows(model());
        return QTableView::moveCursor(action, modifiers);
    }
    // A step down that would stop at the last row told so far goes on over
    // the rows held back.
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    const bool down = action == MoveDown || action == MovePageDown;
    if (down && model() && model()->canFetchMore({}) && to.row() >= model()->rowCount() - 1) {
        completeRows(model());
        return QTableView::moveCursor(action, modifiers);
    }
    return to;
}

}  // namespace ui
