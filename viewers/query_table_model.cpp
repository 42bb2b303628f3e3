#include "query_table_model.h"

#include "odbc/query.h"

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryTableModel::attach(odbc::Query* q) {
    beginResetModel();
    query_ = q && q->isOpen() ? q : nullptr;
    shownRows_ = query_ ? static_cast<int>(query_->recordCount()) : 0;
    currentRow_ = query_ ? static_cast<int>(query_->currentRow()) : -1;
    endResetModel();
}

void QueryTableModel::detach() {
    beginResetModel();
    query_ = nullptr;
    shownRows_ = 0;
    currentRow_ = -1;
    endResetModel();
}

void QueryTableModel::setCurrentRow(int row) {
    if (row == currentRow_) {
        return;
    }
    const int before = currentRow_;
    currentRow_ = row;
    if (query_ && row >= 0) {
        query_->setCurrentRow(static_cast<std::size_t>(row));
    }
    for (int changed : {before, row}) {
        if (changed >= 0 && changed < shownRows_) {
            emit headerDataChanged(Qt::Vertical, changed, changed);
        }
    }
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !query_ ? 0 : static_cast<int>(query_->fieldCount());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !query_ || !index.isValid() || index.row() >= shownRows_) {
        return {};
    }
    const std::string_view v = query_->value(static_cast<std::size_t>(index.row()),
                                             static_cast<std::size_t>(index.column()));
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !query_) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= static_cast<int>(query_->fieldCount())) {
            return {};
        }
        return QString::fromStdString(query_->fieldNames()[static_cast<std::size_t>(section)]);
    }
    return section == currentRow_ ? QStringLiteral("\u25B6") : QString();
}

std::string_view QueryTableModel::cellText(int row, int column, std::string&) const {
    if (!query_ || row < 0 || row >= shownRows_ || column < 0 ||
        column >= static_cast<int>(query_->fieldCount())) {
        return {};
    }
    return query_->value(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !query_) {
        return false;
    }
    return shownRows_ < static_cast<int>(query_->recordCount()) || !query_->allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    if (shownRows_ >= static_cast<int>(query_->recordCount())) {
        query_->fetchMore();
    }
    const int available = static_cast<int>(query_->recordCount());
    if (available > shownRows_) {
        beginInsertRows({}, shownRows_, available - 1);
        shownRows_ = available;
        endInsertRows();
    }
}
