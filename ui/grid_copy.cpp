#include "grid_copy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "activities.h"
#include "beside.h"
#include "controls.h"
#include "dialogs.h"
#include "workflow/guarded.h"

namespace ui {
namespace {

// From this many cells on a copy is made beside the window's thread, and
// the window says that it is busy.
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

// What a copy takes from the grid and its selection, as plain values that
// any thread may read.
struct CopyPlan {
    std::vector<char> rows;     // 1: a selected cell in the row
    std::vector<int> columns;   // the columns with a selected cell, in the grid's order
    std::vector<QRect> ranges;  // the selected blocks, where there are several
};

CopyPlan planCopy(const QTableView* grid) {
    const QAbstractItemModel* model = grid->model();
    const QItemSelection selection = grid->selectionModel()->selection();
    CopyPlan plan;
    if (!model || selection.isEmpty()) {
        return plan;
    }
    plan.rows.resize(static_cast<std::size_t>(model->rowCount()));
    std::vector<char> columns(static_cast<std::size_t>(model->columnCount()));
    for (const QItemSelectionRange& range : selection) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            plan.rows[static_cast<std::size_t>(r)] = 1;
        }
        for (int c = range.left(); c <= range.right(); ++c) {
            columns[static_cast<std::size_t>(c)] = 1;
        }
        if (selection.size() > 1) {
            plan.ranges.emplace_back(QPoint(range.left(), range.top()),
                                     QPoint(range.right(), range.bottom()));
        }
    }
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (columns[static_cast<std::size_t>(logical)] && !header->isSectionHidden(logical)) {
            plan.columns.push_back(logical);
        }
    }
    return plan;
}

// `abandoned` is asked before each row; once it says so, the cells copied
// so far are all there is.
text::CopiedCells copyCells(const CopyPlan& plan, const CellReader& cellText,
                            const TypeReader& cellType,
                            const std::function<bool()>& abandoned = {}) {
    // One block: every cell of it.
    auto selected = [&plan](int row, int column) {
        return plan.ranges.empty() ||
               std::any_of(plan.ranges.begin(), plan.ranges.end(),
                           [row, column](const QRect& r) { return r.contains(column, row); });
    };
    std::string scratch;
    text::CellCopier copier;
    for (int row = 0; row < static_cast<int>(plan.rows.size()); ++row) {
        if (!plan.rows[static_cast<std::size_t>(row)]) {
            continue;
        }
        if (abandoned && abandoned()) {
            break;
        }
        copier.beginRow();
        for (const int column : plan.columns) {
            if (!selected(row, column)) {
                copier.addCell({});
            } else {
                copier.addCell(cellText(row, column, scratch),
                               cellType ? cellType(row, column) : text::CopiedType{});
            }
        }
    }
    return copier.finish();
}

// The cells as the grid's own thread reads them.
CellReader readerOf(const QAbstractItemModel* model) {
    if (const auto* texts = dynamic_cast<const CellTexts*>(model)) {
        return [texts](int row, int column, std::string& scratch) {
            return texts->cellText(row, column, scratch);
        };
    }
    return [model](int row, int column, std::string& scratch) -> std::string_view {
        scratch = model->data(model->index(row, column), Qt::DisplayRole).toString().toStdString();
        return scratch;
    };
}

const QString kCopying = QStringLiteral("ui::copying");

// A large copy on a thread of its own (Beside), a child of its grid while it
// runs: the clipboard gets the texts on the grid's thread when they are
// made. A grid that goes first stops the copy at its next row.
class CopyJob : public QObject {
  public:
    CopyJob(QTableView* grid, Activities* activities, CopyPlan plan, CellReader cells,
            TypeReader types)
        : QObject(grid), activities_(activities) {
        setObjectName(kCopying);
        if (activities_) {
            activities_->set(this, true);
        }
        copy_.emplace(
            this,
            [plan = std::move(plan), cells = std::move(cells),
             types = std::move(types)](QPromise<void>& promise) {
                return copyCells(plan, cells, types, [&promise] { return promise.isCanceled(); });
            },
            [this](Outcome<text::CopiedCells> outcome) { finished(std::move(outcome)); });
    }

  private:
    void finished(Outcome<text::CopiedCells> outcome) {
        setObjectName({});
        if (activities_) {
            activities_->set(this, false);
        }
        if (outcome.result) {
            QApplication::clipboard()->setMimeData(new CopiedCellsData(std::move(*outcome.result)));
        } else {
            // Out of memory, say: the clipboard stays as it was.
            openMessage(qobject_cast<QWidget*>(parent()),
                        QString::fromStdString(workflow::failureFrom(outcome.thrown).words));
        }
        deleteLater();
    }

    QPointer<Activities> activities_;
    std::optional<Beside<text::CopiedCells>> copy_;
};

}  // namespace

void allowCopy(QTableView* grid, Activities* activities) {
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* copy = new QAction(QStringLiteral("Copy"), grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, grid,
                     [grid, activities] { copySelection(grid, activities); });
    grid->addAction(copy);
    offerActionsInMenu(grid);
}

text::CopiedCells selectedCells(const QTableView* grid) {
    const auto* texts = dynamic_cast<const CellTexts*>(grid->model());
    return copyCells(planCopy(grid), readerOf(grid->model()),
                     texts ? texts->cellTypes() : TypeReader());
}

void copySelection(QTableView* grid, Activities* activities) {
    if (copying(grid)) {
        return;
    }
    std::size_t cells = 0;
    for (const QItemSelectionRange& range : grid->selectionModel()->selection()) {
        cells += static_cast<std::size_t>(range.width()) * static_cast<std::size_t>(range.height());
    }
    const bool large = cells >= kLargeCopyCells;
    const auto* texts = dynamic_cast<const CellTexts*>(grid->model());
    if (large && texts) {
        new CopyJob(grid, activities, planCopy(grid), texts->frozenCells(), texts->frozenTypes());
        return;
    }
    // A model without CellTexts is read on the grid's own thread.
    const bool told = large && activities;
    if (told) {
        activities->set(grid, true);
    }
    QApplication::clipboard()->setMimeData(new CopiedCellsData(selectedCells(grid)));
    if (told) {
        activities->set(grid, false);
    }
}

bool copying(const QTableView* grid) {
    return grid->findChild<QObject*>(kCopying, Qt::FindDirectChildrenOnly) != nullptr;
}

}  // namespace ui
