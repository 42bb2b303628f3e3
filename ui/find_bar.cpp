#include "find_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

#include "cell_texts.h"
#include "whole_grid.h"

namespace ui {
namespace {

// Cells looked at between two runs of the window's events: a few
// milliseconds' work.
constexpr long long kCellsAtOnce = 100'000;

}  // namespace

FindBar::FindBar(QTableView* grid, bool twoRows) : QFrame(grid->parentWidget()), grid_(grid) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    FindText = new QLineEdit(this);
    FindText->setPlaceholderText(QStringLiteral("Find"));
    FindWhere = new QComboBox(this);
    FindWhere->addItems({QStringLiteral("Part of the cell"), QStringLiteral("Whole cell")});
    MatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    FindSaid = new QLabel(this);
    const int width = grid->width();
    if (twoRows) {
        FindText->setGeometry(2, 2, width - 88, 22);
        MatchCase->setGeometry(width - 84, 2, 82, 22);
        FindWhere->setGeometry(2, 26, 110, 22);
        FindSaid->setGeometry(116, 26, width - 118, 22);
        resize(width, 50);
    } else {
        FindText->setGeometry(2, 2, 220, 22);
        FindWhere->setGeometry(226, 2, 120, 22);
        MatchCase->setGeometry(350, 2, 90, 22);
        FindSaid->setGeometry(444, 2, width - 446, 22);
        resize(width, 26);
    }
    setTabOrder(FindText, FindWhere);
    setTabOrder(FindWhere, MatchCase);
    hide();

    QWidget* window = grid->window();
    for (auto [keys, step] :
         {std::pair{QKeySequence(QKeySequence::Find), &FindBar::open},
          std::pair{QKeySequence(Qt::Key_F3), &FindBar::findNext},
          std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::findPrevious}}) {
        auto* shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, this, step);
    }
    // A changed question ends the search for the last one.
    connect(FindText, &QLineEdit::textChanged, this, [this] { say({}); });
    // So do other rows (a filter, a new showing): a search goes on over the
    // cells it began with, or not at all.
    connect(grid_->model(), &QAbstractItemModel::modelReset, this, [this] {
        if (search_) {
            ++generation_;
            search_.reset();
            say({});
        }
    });
}

void FindBar::open() {
    if (isHidden()) {
        gridPlace_ = grid_->geometry();
        grid_->setGeometry(gridPlace_.adjusted(0, 0, 0, -height() - 2));
        move(gridPlace_.left(), gridPlace_.bottom() + 1 - height());
        resize(gridPlace_.width(), height());
        show();
        raise();
    }
    FindText->setFocus();
    FindText->selectAll();
}

void FindBar::close() {
    ++generation_;
    search_.reset();
    if (!isHidden()) {
        hide();
        grid_->setGeometry(gridPlace_);
    }
    grid_->setFocus();
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Not the window's default button: Enter finds here.
            findNext();
            break;
        default:
            QFrame::keyPressEvent(event);
            return;
    }
    event->accept();
}

long long FindBar::cellCount() const {
    return static_cast<long long>(grid_->model()->rowCount()) * grid_->model()->columnCount();
}

void FindBar::find(bool forward) {
    if (isHidden() || FindText->text().isEmpty()) {
        open();
        return;
    }
    // The search goes over every cell: none held back.
    completeRows(grid_->model());
    const long long cells = cellCount();
    const int columns = grid_->model()->columnCount();
    const QModelIndex current = grid_->currentIndex();
    // The cell searched from: the current one, else before the first or
    // after the last.
    const long long start = current.isValid()
                                ? static_cast<long long>(current.row()) * columns +
                                      grid_->horizontalHeader()->visualIndex(current.column())
                                : (forward ? -1 : cells);
    ++generation_;
    const std::string wanted = FindText->text().toStdString();
    const bool matchCase = MatchCase->isChecked();
    search_.emplace(Search{text::CellMatch(wanted, FindWhere->currentIndex() == 1, matchCase),
                           forward,
                           start + (forward ? 1 : -1),
                           0,
                           false,
                           {}});
    if (const auto* texts = dynamic_cast<const CellTexts*>(grid_->model())) {
        for (int column = 0; column < columns; ++column) {
            search_->searched.push_back(texts->mayShow(column, wanted, matchCase));
        }
    }
    say(QStringLiteral("Searching..."));
    goOn();
}

void FindBar::goOn() {
    Search& s = *search_;
    const long long cells = cellCount();
    const int columns = grid_->model()->columnCount();
    const auto* texts = dynamic_cast<const CellTexts*>(grid_->model());
    if (cells == 0 || !texts) {
        search_.reset();
        say(QStringLiteral("Not found"));
        return;
    }
    const QHeaderView* header = grid_->horizontalHeader();
    std::string scratch;
    for (long long n = 0; n < kCellsAtOnce; ++n) {
        if (s.looked >= cells) {
            search_.reset();
            say(QStringLiteral("Not found"));
            return;
        }
        if (s.next >= cells || s.next < 0) {
            s.next = s.forward ? 0 : cells - 1;
            s.wrapped = true;
        }
        const int row = static_cast<int>(s.next / columns);
        const int column = header->logicalIndex(static_cast<int>(s.next % columns));
        ++s.looked;
        const bool searched = static_cast<std::size_t>(column) >= s.searched.size() ||
                              s.searched[static_cast<std::size_t>(column)];
        if (searched && s.match(texts->cellText(row, column, scratch))) {
            const QModelIndex found = grid_->model()->index(row, column);
            // The found cell alone is selected: a copy takes what was found.
            grid_->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
            grid_->scrollTo(found);
            say(!s.wrapped  ? QString()
                : s.forward ? QStringLiteral("Went on from the start")
                            : QStringLiteral("Went on from the end"));
            search_.reset();
            return;
        }
        s.next += s.forward ? 1 : -1;
    }
    // The rest after the window's events.
    QTimer::singleShot(0, this, [this, generation = generation_] {
        if (generation == generation_ && search_) {
            goOn();
        }
    });
}

void FindBar::say(const QString& text) {
    FindSaid->setText(text);
}

}  // namespace ui
