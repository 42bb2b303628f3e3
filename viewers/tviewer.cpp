#include "tviewer.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "column_widths.h"
#include "controls.h"
#include "design_font.h"
#include "dialogs.h"
#include "files/text_file.h"
#include "filter_actions.h"
#include "grid_copy.h"
#include "placement.h"
#include "record_line.h"
#include "repaint.h"
#include "row_set_model.h"
#include "rows/row_set.h"
#include "text/collation.h"
#include "text/date_time_text.h"
#include "whole_grid.h"
#include "workflow/guarded.h"
#include "workflow/messages.h"
#include "workflow/row_export.h"
#include "workflow/workbook_export.h"

TViewer::TViewer(ViewerSettings settings, std::string outputFolder, QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)), outputFolder_(std::move(outputFolder)) {
    setWindowTitle(settings_.caption);
    ui::useDesignFont(this);
    if (settings_.fixedDialogFrame) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setFixedSize(settings_.clientSize);
    } else {
        setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint);
        resize(settings_.clientSize);
    }

    ButtonClose = ui::makeButton(this, "Close", QRect(873, 416, 75, 25));
    ButtonExc1 = ui::makeButton(this, "TXT-Transfer", QRect(720, 416, 75, 25));

    DBGrid1 = new ui::WholeGrid(this);
    DBGrid1->setGeometry(8, 8, 940, 392);
    model_ = new RowSetModel(this);
    DBGrid1->setModel(model_);
    // Qt's column titles ask at each paint after the selection changed
    // whether their column is wholly selected, row by row: a tenth of a
    // second after Ctrl+A over a million rows. A click on a title sorts and
    // selects nothing, so the titles follow a selection of their own, always
    // empty.
    DBGrid1->horizontalHeader()->setSelectionModel(
        new QItemSelectionModel(model_, DBGrid1->horizontalHeader()));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cells are selected, as in Access's datasheet: a find selects the cell
    // found, a click on the row indicator the row, Ctrl+A every cell.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setShowGrid(true);
    DBGrid1->setTabKeyNavigation(true);
    ui::leaveWithCtrlTab(DBGrid1);
    DBGrid1->setBackgroundRole(QPalette::Base);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(1);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setMinimumWidth(12);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { model_->setCurrentRow(current.row()); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TViewer::offerFilters);

    LabelWait = ui::makeWaitLabel(this, 8, 424);
    // While a sort, an export or a large copy runs, the buttons wait for it.
    activities_ = new ui::Activities(LabelWait, this);
    connect(activities_, &ui::Activities::anyChanged, this, &TViewer::lockButtons);
    LabelStep = new QLabel(this);
    LabelStep->setGeometry(200, 424, 300, 16);
    LabelStep->hide();
    LabelRecord = new QLabel(this);
    LabelRecord->setGeometry(510, 424, 200, 16);
    LabelRecord->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::followRecords(DBGrid1, LabelRecord, [this](int current) {
        const auto count = static_cast<std::size_t>(model_->wholeCount());
        return ui::RecordPosition{current >= 0 ? static_cast<std::size_t>(current) + 1 : 0, count,
                                  model_->shownRows().filtered()};
    });
    FindBar1 = new ui::FindBar(DBGrid1, false);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TViewer::sortBy);
    ui::allowCopy(DBGrid1, activities_);
    // After "Copy" in the grid's context menu: sorting by the current column.
    for (const bool descending : {false, true}) {
        auto* action = new QAction(
            descending ? QStringLiteral("Sort Descending") : QStringLiteral("Sort Ascending"),
            DBGrid1);
        connect(action, &QAction::triggered, this, [this, descending] {
            if (DBGrid1->currentIndex().isValid()) {
                sort(DBGrid1->currentIndex().column(), descending);
            }
        });
        DBGrid1->addAction(action);
    }
    // Then filtering by the current cell's value, and last the workbook.
    filterActions_ = new FilterActions(DBGrid1);
    connect(filterActions_, &FilterActions::filterChosen, this, &TViewer::filter);
    connect(filterActions_, &FilterActions::removeChosen, this, &TViewer::removeFilters);
    auto* toExcel = new QAction(QStringLiteral("Export to Excel"), DBGrid1);
    toExcel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    toExcel->setShortcutContext(Qt::WidgetShortcut);
    connect(toExcel, &QAction::triggered, this, &TViewer::exportWorkbook);
    DBGrid1->addAction(toExcel);
    Panel1 = ui::makeSeparator(this, QRect(0, 408, 1016, 2));

    auto control = [this](ViewerSettings::Control c) -> QWidget* {
        switch (c) {
            case ViewerSettings::Control::ButtonClose:
                return ButtonClose;
            case ViewerSettings::Control::DBGrid1:
                return DBGrid1;
            case ViewerSettings::Control::Panel1:
                return Panel1;
            case ViewerSettings::Control::ButtonExc1:
                return ButtonExc1;
        }
        return nullptr;
    };
    for (std::size_t i = 0; i + 1 < settings_.tabOrder.size(); ++i) {
        setTabOrder(control(settings_.tabOrder[i]), control(settings_.tabOrder[i + 1]));
    }

    connect(ButtonClose, &QPushButton::clicked, this, &TViewer::ButtonCloseClick);
    connect(ButtonExc1, &QPushButton::clicked, this, &TViewer::ButtonExc1Click);
    // The rows of a showing by showRows() go with it.
    connect(this, &QDialog::finished, this, [this] {
        if (std::function<void()> closed = std::exchange(closed_, nullptr)) {
            handOver(nullptr, {});
            closed();
        }
    });
}

// An export still running stops at its next block as its Beside goes, a
// sort at its end, before the rows and the window.
TViewer::~TViewer() = default;

workflow::ColumnFit TViewer::columnFit() const {
    return [font = DBGrid1->font()](const rows::RowSet& rows,
                                    const std::function<void(std::size_t)>& measured) {
        return widestTexts(font, rows, measured);
    };
}

std::filesystem::path TViewer::exportFile() const {
    return files::pathFromUtf8(outputFolder_ + settings_.exportFileName);
}

std::filesystem::path TViewer::workbookFile() const {
    return exportFile().replace_extension(".xlsx");
}

void TViewer::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (settings_.centredOnDesktop) {
            const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
            move(desktop.center() - rect().center());
        } else {
            move(settings_.designedPlace);
        }
        FormShow();
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        ui::keepInsideScreen(this);
        // Keys pressed at once belong to the grid, on every showing: not to
        // the button that had the focus last time (Return would close the
        // viewer), nor to the main window, which the system may still have
        // active.
        DBGrid1->setFocus(Qt::ActiveWindowFocusReason);
        activateWindow();
    }
}

void TViewer::showRows(const rows::RowSet& DataSource3, std::vector<int> columnWidths,
                       std::function<void()> closed) {
    handOver(&DataSource3, std::move(columnWidths));
    closed_ = std::move(closed);
    ui::showModal(this);
}

void TViewer::done(int result) {
    // Esc or the title bar while an export or a sort runs: the window stays
    // open until it has ended (its buttons are locked meanwhile); so too
    // while a copy of its rows is made.
    if (activities_->any()) {
        return;
    }
    FindBar1->close();
    // The rows go with the showing: let go of them first.
    model_->detach();
    QDialog::done(result);
}

void TViewer::FormShow() {
    model_->attach(dataSource3_);
    sortColumn_ = -1;
    DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
    ButtonClose->setEnabled(true);
    ButtonExc1->setEnabled(false);
    LabelWait->setVisible(false);
    FitGrid(DBGrid1);
    if (model_->rows() && model_->rows()->rowCount() >= 1) {
        // The first row is current, as it is in a newly opened data set.
        makeCurrent(model_->index(0, 0));
        ui::setEnabledAtOnce(ButtonExc1, true);
    } else {
        offerFilters();
    }
}

void TViewer::FitGrid(QTableView* grid) {
    // Measured over every row before the window shows, where the operator
    // sees how far it is.
    for (std::size_t c = 0; c < columnWidths_.size(); ++c) {
        grid->setColumnWidth(static_cast<int>(c), columnWidths_[c] + 20);
    }
}

void TViewer::sortBy(int column) {
    sort(column, column == sortColumn_ && !sortDescending_);
}

void TViewer::sort(int column, bool descending) {
    const rows::RowSet* rows = model_->rows();
    if (busy() || !rows) {
        return;
    }
    activities_->set(&sorter_, true);
    sortTo_ = {column, descending};
    // Every row is sorted, not only those a filter shows: removing the
    // filter shows them all in this order.
    sorter_.emplace(
        this,
        [rows, order = model_->shownRows().all(), column, descending](QPromise<void>&) mutable {
            rows::sortRows(order, rows->column(static_cast<std::size_t>(column)), descending,
                           operatorsCollation());
            return std::move(order);
        },
        [this](ui::Outcome<rows::RowOrder> outcome) { sorted(std::move(outcome)); });
}

void TViewer::sorted(ui::Outcome<rows::RowOrder> outcome) {
    sorter_.reset();
    if (!outcome.result) {
        // The rows stay in the order they were in.
        activities_->set(&sorter_, false);
        ui::openMessage(this, QString::fromStdString(workflow::failureFrom(outcome.thrown).words));
        return;
    }
    model_->setOrder(std::move(*outcome.result));
    const auto [column, descending] = sortTo_;
    sortColumn_ = column;
    sortDescending_ = descending;
    QHeaderView* header = DBGrid1->horizontalHeader();
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    makeCurrent(model_->index(0, column));
    DBGrid1->scrollToTop();
    activities_->set(&sorter_, false);
}

void TViewer::filter(const rows::RowFilter& filter) {
    const rows::RowSet* rows = model_->rows();
    if (busy() || !rows || filter.column >= rows->fieldCount()) {
        return;
    }
    activities_->set(&filterer_, true);
    filterColumn_ = static_cast<int>(filter.column);
    filterer_.emplace(
        this,
        [rows, shown = model_->shownRows().shown(), filter](QPromise<void>& promise) mutable {
            promise.setProgressRange(0, ui::progressOf(shown.size()));
            rows::filterRows(shown, rows->column(filter.column), filter, operatorsEquality(),
                             ui::countedTo(promise));
            return std::move(shown);
        },
        [this](ui::Outcome<rows::RowOrder> outcome) { filtered(std::move(outcome)); },
        [this](int looked) {
            showCount(workflow::messages::kStepFiltering, static_cast<std::size_t>(looked));
        });
}

void TViewer::filtered(ui::Outcome<rows::RowOrder> outcome) {
    filterer_.reset();
    LabelStep->hide();
    if (!outcome.result) {
        // The rows shown stay as they were.
        activities_->set(&filterer_, false);
        ui::openMessage(this, QString::fromStdString(workflow::failureFrom(outcome.thrown).words));
        return;
    }
    model_->narrowTo(std::move(*outcome.result));
    makeCurrent(model_->index(0, filterColumn_));
    activities_->set(&filterer_, false);
}

void TViewer::removeFilters() {
    if (busy() || !model_->shownRows().filtered()) {
        return;
    }
    const int column = std::max(DBGrid1->currentIndex().column(), 0);
    model_->removeFilters();
    makeCurrent(model_->index(0, column));
}

void TViewer::offerFilters() {
    const QModelIndex current = DBGrid1->currentIndex();
    const rows::RowSet* rows = model_->rows();
    const bool filtered = model_->shownRows().filtered();
    if (!rows || !current.isValid()) {
        filterActions_->offerFor(std::nullopt, {}, filtered);
        return;
    }
    const auto field = static_cast<std::size_t>(current.column());
    filterActions_->offerFor(
        FilterActions::Cell{field, model_->setRow(current.row()), &rows->column(field)},
        model_->data(current, Qt::DisplayRole).toString(), filtered);
}

void TViewer::lockButtons(bool locked) {
    if (locked) {
        buttonsBefore_ = {ButtonClose->isEnabled(), ButtonExc1->isEnabled()};
    }
    ui::setEnabledAtOnce(ButtonClose, !locked && buttonsBefore_[0]);
    ui::setEnabledAtOnce(ButtonExc1, !locked && buttonsBefore_[1]);
}

std::vector<std::size_t> TViewer::columnsInGridOrder() const {
    const QHeaderView* header = DBGrid1->horizontalHeader();
    std::vector<std::size_t> order;
    for (int visual = 0; visual < model_->columnCount(); ++visual) {
        order.push_back(static_cast<std::size_t>(header->logicalIndex(visual)));
    }
    return order;
}

void TViewer::ButtonCloseClick() {
    if (activities_->any()) {
        return;  // the window stays open until what runs in it has ended
    }
    ui::setEnabledAtOnce(ButtonClose, false);
    reject();
}

void TViewer::ButtonExc1Click() {
    activities_->set(&exporter_, true);

    const rows::RowSet* data = model_->rows();
    if (!data) {
        exported(workflow::Failure{{}, 0, std::string(workflow::messages::kNothingShown)});
        return;
    }
    // Written on a thread of its own from the rows the filters leave, in the
    // order they were read in, and the column order as they are now; the
    // window paints and counts meanwhile.
    showCount(workflow::messages::kStepWriting, 0);
    ui::repaintAtOnce(LabelStep);
    exporter_.emplace(
        this,
        [data, kept = model_->shownRows().kept(), shown = model_->shownRows().shown().size(),
         columns = columnsInGridOrder(), file = exportFile()](QPromise<void>& promise) {
            promise.setProgressRange(0, ui::progressOf(shown));
            // A window that goes stops it: the old file stays as it was.
            return workflow::failureOf(
                [&] { workflow::exportRows(*data, columns, file, ui::countedTo(promise), kept); });
        },
        [this](ui::Outcome<std::optional<workflow::Failure>> outcome) {
            exported(outcome.result ? *outcome.result : workflow::failureFrom(outcome.thrown));
        },
        [this](int rows) {
            showCount(workflow::messages::kStepWriting, static_cast<std::size_t>(rows));
        });
}

void TViewer::exportWorkbook() {
    const rows::RowSet* data = model_->rows();
    if (busy() || !data) {
        return;
    }
    activities_->set(&workbookExporter_, true);
    std::vector<workflow::WorkbookColumn> columns;
    for (const std::size_t field : columnsInGridOrder()) {
        columns.push_back({field, DBGrid1->columnWidth(static_cast<int>(field))});
    }
    showCount(workflow::messages::kStepWriting, 0);
    ui::repaintAtOnce(LabelStep);
    const int total = ui::progressOf(model_->shownRows().shown().size());
    workbookExporter_.emplace(
        this,
        [data, shown = model_->shownRows().shown(), columns = std::move(columns),
         file = workbookFile()](QPromise<void>& promise) {
            promise.setProgressRange(0, ui::progressOf(shown.size()));
            // A window that goes stops it: the old file stays as it was.
            workflow::WorkbookOutcome outcome;
            outcome.failure = workflow::failureOf([&] {
                outcome.written =
                    workflow::exportWorkbook(*data, shown, columns, file, ui::countedTo(promise));
            });
            return outcome;
        },
        [this](ui::Outcome<workflow::WorkbookOutcome> outcome) {
            workbookExported(outcome.result ? *outcome.result
                                            : workflow::WorkbookOutcome{
                                                  workflow::failureFrom(outcome.thrown), {}});
        },
        [this, total](int rows) {
            // Every row written: the workbook is being packed, its longest step.
            showCount(
                rows == total ? workflow::messages::kStepPacking : workflow::messages::kStepWriting,
                static_cast<std::size_t>(rows));
        });
}

void TViewer::workbookExported(const workflow::WorkbookOutcome& outcome) {
    namespace m = workflow::messages;
    workbookExporter_.reset();
    LabelStep->hide();
    std::string told;
    if (outcome.failure) {
        told = m::withCause(m::kDownloadFailed, outcome.failure->words);
    } else {
        told = m::downloadSucceeded(files::pathToUtf8(workbookFile()));
        if (outcome.written.sheets > 1) {
            told = m::withCause(told,
                                m::workbookSheets(outcome.written.sheets, workflow::kRowsPerSheet));
        }
        if (outcome.written.textsCut > 0) {
            told = m::withCause(told, m::textsCut(outcome.written.textsCut));
        }
        if (outcome.written.textsMended > 0) {
            told = m::withCause(told, m::textsMended(outcome.written.textsMended));
        }
        told = withViewNotes(told);
    }
    // The buttons as they were once the box is open; "TXT-Transfer" stays
    // as it was.
    activities_->set(&workbookExporter_, false);
    ui::openMessage(this, QString::fromStdString(told));
}

std::string TViewer::withViewNotes(std::string told) const {
    namespace m = workflow::messages;
    // A view whose rows stopped being readable part-way is no whole export.
    const rows::RowSet* data = model_->rows();
    if (data && !data->unreadCause().empty()) {
        told = m::withCause(told, m::exportIncomplete(data->rowCount()));
    }
    const rows::ShownRows& shown = model_->shownRows();
    if (shown.filtered()) {
        told = m::withCause(told, m::exportFiltered(shown.shown().size(), shown.rowCount()));
    }
    return told;
}

void TViewer::exported(const std::optional<workflow::Failure>& failure) {
    if (exporter_) {
        exporter_.reset();
        showLastRowCurrent();
    }
    LabelStep->hide();
    // "Close" comes back once the box has been answered (or once what else
    // runs has ended), "TXT-Transfer" only in the next showing.
    buttonsBefore_ = {false, false};
    activities_->set(&exporter_, false);
    ui::openMessage(this, QString::fromStdString(exportOutcome(failure)),
                    [this] { exportToldAndAnswered(); });
}

void TViewer::exportToldAndAnswered() {
    buttonsBefore_[0] = true;
    if (!activities_->any()) {
        ui::setEnabledAtOnce(ButtonClose, true);
    }
}

void TViewer::makeCurrent(const QModelIndex& cell) {
    DBGrid1->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    // The cell's value may have changed under the same index.
    offerFilters();
}

void TViewer::showLastRowCurrent() {
    model_->showWhole();
    const int last = model_->rowCount() - 1;
    if (last >= 0) {
        const int column = std::max(DBGrid1->currentIndex().column(), 0);
        makeCurrent(model_->index(last, column));
    }
}

std::string TViewer::exportOutcome(const std::optional<workflow::Failure>& failure) const {
    namespace m = workflow::messages;
    if (failure) {
        return m::withCause(m::kDownloadFailed, failure->words);
    }
    return withViewNotes(m::downloadSucceeded(files::pathToUtf8(exportFile())));
}

void TViewer::showCount(std::string_view step, std::size_t rows) {
    LabelStep->setText(QString::fromUtf8(step.data(), static_cast<int>(step.size())) +
                       QStringLiteral(" ") + QString::fromStdString(text::countText(rows)));
    LabelStep->show();
}

ViewerSettings form2Settings() {
    using C = ViewerSettings::Control;
    ViewerSettings s;
    s.caption = QStringLiteral("Show Target Data");
    s.fixedDialogFrame = true;
    s.centredOnDesktop = true;
    s.clientSize = QSize(956, 446);
    s.tabOrder = {C::ButtonClose, C::DBGrid1, C::Panel1, C::ButtonExc1};
    s.exportFileName = "targetdata_anl1.txt";
    return s;
}

ViewerSettings form3Settings() {
    using C = ViewerSettings::Control;
    ViewerSettings s;
    s.caption = QStringLiteral("Show RAW Ettifn without BELNR");
    s.designedPlace = QPoint(559, 221);
    s.clientSize = QSize(958, 448);
    s.tabOrder = {C::Panel1, C::ButtonClose, C::ButtonExc1, C::DBGrid1};
    s.exportFileName = "ettifn_withoutbelnr1.txt";
    return s;
}
