#include "grid_copy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <utility>
#include <vector>

#include "repaint.h"

namespace ui {
namespace {

// From this many cells on the window says that it is busy.
constexpr std::size_t kLargeCopyCells = 100'000;

// The copied cells on the clipboard: the plain text as text, which every
// program can paste (X11's UTF8_STRING and STRING, Windows'
// CF_UNICODETEXT), and the table as HTML beside it for Excel. Both are kept
// as UTF-8 and converted only for a program that asks for another form.
class CopiedCellsData : public QMimeData {
  public:
    explicit CopiedCellsData(text::CopiedCells cells) : cells_(std::move(cells)) {}

    QStringList formats() const override { return {kPlain, kHtml}; }
    bool hasFormat(const QString& mimeType) const override {
        return mimeType == kPlain || mimeType == kHtml;
    }

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        const std::string* utf8 = mimeType == kPlain  ? &cells_.plain
                                  : mimeType == kHtml ? &cells_.html
                                                      : nullptr;
        if (!utf8) {
            return {};
        }
        if (type.id() == QMetaType::QString) {
            return QString::fromStdString(*utf8);
        }
        return QByteArray::fromStdString(*utf8);
    }

  private:
    static inline const QString kPlain = QStringLiteral("text/plain");
    static inline const QString kHtml = QStringLiteral("text/html");
    text::CopiedCells cells_;
};

}  // namespace

void allowCopy(QTableView* grid, QLabel* wait) {
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* copy = new QAction(QStringLiteral("Copy"), grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, grid, [grid, wait] { copySelection(grid, wait); });
    grid->addAction(copy);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

text::CopiedCells selectedCells(const QTableView* grid) {
    const QAbstractItemModel* model = grid->model();
    const QItemSelection selection = grid->selectionModel()->selection();
    if (!model || selection.isEmpty()) {
        return {};
    }
    std::vector<char> rows(static_cast<std::size_t>(model->rowCount()));
    std::vector<char> columns(static_cast<std::size_t>(model->columnCount()));
    for (const QItemSelectionRange& range : selection) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            rows[static_cast<std::size_t>(r)] = 1;
        }
        for (int c = range.left(); c <= range.right(); ++c) {
            columns[static_cast<std::size_t>(c)] = 1;
        }
    }
    const QHeaderView* header = grid->horizontalHeader();
    std::vector<int> order;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (columns[static_cast<std::size_t>(logical)] && !header->isSectionHidden(logical)) {
            order.push_back(logical);
        }
    }
    auto selected = [&selection](int row, int column) {
        if (selection.size() == 1) {
            return true;  // one block: every cell of it
        }
        for (const QItemSelectionRange& range : selection) {
            if (row >= range.top() && row <= range.bottom() && column >= range.left() &&
                column <= range.right()) {
                return true;
            }
        }
        return false;
    };
    const auto* texts = dynamic_cast<const CellTexts*>(model);
    std::string scratch;
    auto cellText = [&](int row, int column) -> std::string_view {
        if (texts) {
            return texts->cellText(row, column, scratch);
        }
        scratch = model->data(model->index(row, column), Qt::DisplayRole).toString().toStdString();
        return scratch;
    };
    text::CellCopier copier;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        if (!rows[static_cast<std::size_t>(row)]) {
            continue;
        }
        copier.beginRow();
        for (const int column : order) {
            copier.addCell(selected(row, column) ? cellText(row, column) : std::string_view());
        }
    }
    return copier.finish();
}

void copySelection(QTableView* grid, QLabel* wait) {
    std::size_t cells = 0;
    for (const QItemSelectionRange& range : grid->selectionModel()->selection()) {
        cells += static_cast<std::size_t>(range.width()) * static_cast<std::size_t>(range.height());
    }
    const bool large = wait && cells >= kLargeCopyCells;
    const bool waitWasShown = wait && wait->isVisible();
    if (large) {
        setVisibleAtOnce(wait, true);
    }
    QApplication::clipboard()->setMimeData(new CopiedCellsData(selectedCells(grid)));
    if (large && !waitWasShown) {
        setVisibleAtOnce(wait, false);
    }
}

}  // namespace ui
