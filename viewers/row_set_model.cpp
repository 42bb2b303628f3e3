#include "row_set_model.h"

#include <algorithm>
#include <memory>

#include "rows/copied_type.h"
#include "rows/row_set.h"

RowSetModel::RowSetModel(QObject* parent) : QAbstractTableModel(parent) {
    nextRows_.setSingleShot(true);
    nextRows_.setInterval(0);
    connect(&nextRows_, &QTimer::timeout, this, &RowSetModel::showNextRows);
}

void RowSetModel::attach(const rows::RowSet* rows) {
    showAfresh([this, rows] {
        rows_ = rows;
        shownRows_ = rows::ShownRows(rows_ ? rows_->rowCount() : 0);
    });
}

void RowSetModel::narrowTo(rows::RowOrder shown) {
    showAfresh([this, &shown] { shownRows_.narrowedTo(std::move(shown)); });
}

void RowSetModel::removeFilters() {
    showAfresh([this] { shownRows_.removeFilters(); });
}

void RowSetModel::showAfresh(const std::function<void()>& change) {
    beginResetModel();
    change();
    shown_ = std::min(wholeCount(), kRowsAtOnce);
    currentRow_ = shown_ > 0 ? 0 : -1;
    endResetModel();
    showUpTo(shown_);
}

int RowSetModel::wholeCount() const {
    return static_cast<int>(shownRows_.shown().size());
}

void RowSetModel::showWhole() {
    showUpTo(wholeCount());
}

void RowSetModel::showNextRows() {
    showUpTo(shown_ + std::min(wholeCount() - shown_, kRowsAtOnce));
}

// Tells the grid of the set's rows up to `rows`; the rest follow from the
// event loop unless fetched before.
void RowSetModel::showUpTo(int rows) {
    if (rows > shown_) {
        beginInsertRows({}, shown_, rows - 1);
        shown_ = rows;
        endInsertRows();
    }
    if (whole()) {
        nextRows_.stop();
    } else {
        nextRows_.start();
    }
}

bool RowSetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !whole();
}

void RowSetModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) {
        showWhole();
    }
}

void RowSetModel::setOrder(rows::RowOrder order) {
    emit layoutAboutToBeChanged();
    shownRows_.sortedAs(std::move(order));
    emit layoutChanged();
    emit headerDataChanged(Qt::Vertical, 0, std::max(rowCount() - 1, 0));
}

void RowSetModel::setCurrentRow(int row) {
    if (row == currentRow_) {
        return;
    }
    const int before = currentRow_;
    currentRow_ = row;
    for (int changed : {before, row}) {
        if (changed >= 0 && changed < rowCount()) {
            emit headerDataChanged(Qt::Vertical, changed, changed);
        }
    }
}

int RowSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int RowSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->fieldCount());
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole) || !index.isValid() ||
        index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        // Numbers to the right, so that a number column does not read as
        // text and two of them do not run together.
        const bool right = text::alignsRight(rows_->kind(static_cast<std::size_t>(index.column())));
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    std::string scratch;
    const std::string_view v =
        rows_->shown(setRow(index.row()), static_cast<std::size_t>(index.column()), scratch);
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !rows_) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) {
            return {};
        }
        return QString::fromStdString(rows_->fieldNames()[static_cast<std::size_t>(section)]);
    }
    return section == currentRow_ ? QStringLiteral("\u25B6") : QString();
}

std::string_view RowSetModel::cellText(int row, int column, std::string& scratch) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    return rows_->shown(setRow(row), static_cast<std::size_t>(column), scratch);
}

ui::CellReader RowSetModel::frozenCells() const {
    // The rows shown as they are now: a sort or a filter replaces them
    // meanwhile.
    return [set = rows_, order = std::make_shared<const rows::RowOrder>(shownRows_.shown())](
               int row, int column, std::string& scratch) {
        return set->shown((*order)[static_cast<std::size_t>(row)], static_cast<std::size_t>(column),
                          scratch);
    };
}

bool RowSetModel::mayShow(int column, std::string_view wanted, bool matchCase) const {
    return !rows_ || column < 0 || column >= columnCount() ||
           rows::mayShow(rows_->column(static_cast<std::size_t>(column)), wanted, matchCase);
}

ui::TypeReader RowSetModel::cellTypes() const {
    return [this](int row, int column) {
        return rows::copiedType(rows_->column(static_cast<std::size_t>(column)), setRow(row));
    };
}

ui::TypeReader RowSetModel::frozenTypes() const {
    return [set = rows_, order = std::make_shared<const rows::RowOrder>(shownRows_.shown())](
               int row, int column) {
        return rows::copiedType(set->column(static_cast<std::size_t>(column)),
                                (*order)[static_cast<std::size_t>(row)]);
    };
}

Qt::ItemFlags RowSetModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
