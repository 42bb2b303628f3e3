// Find, sort and filter in a viewer of a million rows or two: the time to
// find a value in the last row through the find bar, to sort by a text, a
// number and a date column through a click on its title, and the memory the
// order adds, beside the time the viewer itself takes to read and show the
// rows; then filters by selection, each to its end: Equals on a text (the
// note, with an umlaut in every row: each compared by the collation), Does
// Not Equal on a text (nearly every row left), a number's bound, a date's
// bound on top of it, and Remove Filter.
//
//   bench_find_sort [ROWS...]        (default: 1000000 2000000)
//   bench_find_sort --ends N ROWS    then N sorts by a title and N exports
//                                    of that viewer, each to its end

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "find_bar.h"
#include "fixture_database.h"
#include "gui_fixture.h"
#include "measure.h"
#include "modal_script.h"
#include "opened_query.h"
#include "row_set_model.h"
#include "rows/row_filter.h"
#include "text/date_time_text.h"
#include "text/large_blocks.h"
#include "tviewer.h"

using namespace testing_support;

namespace {

// Waits, running the events, until `done` holds.
template <class Done>
void waitFor(Done&& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Sorts and exports the viewer `times` times each, every one waited for to
// its end (the export's box answered); says how many ended.
void endAgainAndAgain(TViewer& viewer, int times) {
    ModalScript script;
    int sorts = 0;
    int exports = 0;
    for (int i = 0; i < times; ++i) {
        viewer.sortBy(i % 3);
        waitFor([&viewer] { return !viewer.sorting(); });
        ++sorts;
        script.ok();
        viewer.ButtonExc1->click();
        waitFor([&] {
            return script.done() && !viewer.exporting() && viewer.ButtonClose->isEnabled();
        });
        exports += script.texts().back().starts_with("Data-Download successful") ? 1 : 0;
        // "TXT-Transfer" waits for the next showing.
        viewer.ButtonClose->click();
        viewer.show();
    }
    std::printf("ends: %d of %d sorts, %d of %d exports ended well\n", sorts, times, exports,
                times);
    std::fflush(stdout);
}

// The rows a filter left (the grid is told of them in blocks).
int rowsShown(const TViewer& viewer) {
    return qobject_cast<const RowSetModel*>(viewer.DBGrid1->model())->wholeCount();
}

// Filters the viewer by the value of row `row`, column `column` and waits
// for the end; returns the seconds taken.
double filterBy(TViewer& viewer, int row, int column, rows::FilterTest test) {
    const QString shown = viewer.DBGrid1->model()->index(row, column).data().toString();
    const double start = bench::now();
    viewer.filter({static_cast<std::size_t>(column), test, shown.toStdString(), {}});
    waitFor([&viewer] { return !viewer.filtering(); });
    return bench::secondsSince(start);
}

void measureFilters(TViewer& viewer) {
    using T = rows::FilterTest;
    std::printf("%10s %13s %17s %8s %8s %8s %9s %9s\n", "filters:", "note = s (left)",
                "name <> s (left)", "<= s", "+ >= s", "remove s", "held MiB", "peak MiB");
    const double before = bench::residentBytes();
    bench::resetPeakResident();
    const double note = filterBy(viewer, 0, 3, T::Equals);
    const int noteLeft = rowsShown(viewer);
    viewer.removeFilters();
    const double differs = filterBy(viewer, 0, 0, T::DoesNotEqual);
    const int differsLeft = rowsShown(viewer);
    viewer.removeFilters();
    // The bounds: half the amounts, then a date's on top.
    viewer.sort(1, false);
    waitFor([&viewer] { return !viewer.sorting(); });
    const int middle = rowsShown(viewer) / 2;
    const double number = filterBy(viewer, middle, 1, T::AtMost);
    const double date = filterBy(viewer, 0, 2, T::AtLeast);
    const double peak = bench::peakResidentBytes() - before;
    const double held = bench::residentBytes() - before;
    double start = bench::now();
    viewer.removeFilters();
    const double removed = bench::secondsSince(start);
    std::printf("%10s %6.2f (%5d) %6.2f (%8d) %8.3f %8.3f %8.3f %9.1f %9.1f\n", "", note, noteLeft,
                differs, differsLeft, number, date, removed, held / (1 << 20), peak / (1 << 20));
    std::fflush(stdout);
}

// The same typed keys sorted and scanned plainly (std::stable_sort of the
// values with their rows, a loop of comparisons): the floor the viewer's
// sort and filter are measured against.
void measurePlain(const rows::RowSet& read) {
    const std::size_t n = read.rowCount();
    const rows::Column& amounts = read.column(1);
    const rows::Column& days = read.column(2);
    // Each key read from its column, then sorted with its row.
    double start = bench::now();
    std::vector<std::pair<double, std::uint32_t>> numbers(n);
    for (std::uint32_t r = 0; r < n; ++r) {
        numbers[r] = {amounts.number(r), r};
    }
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const double numberSort = bench::secondsSince(start);
    start = bench::now();
    std::vector<std::pair<std::int64_t, std::uint32_t>> moments(n);
    for (std::uint32_t r = 0; r < n; ++r) {
        moments[r] = {days.whole(r), r};
    }
    std::stable_sort(moments.begin(), moments.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const double dateSort = bench::secondsSince(start);
    const double bound = numbers[n / 2].first;
    rows::RowOrder kept;
    start = bench::now();
    for (std::uint32_t r = 0; r < n; ++r) {
        if (amounts.cell(r) == rows::Cell::Value && amounts.number(r) <= bound) {
            kept.push_back(r);
        }
    }
    kept.shrink_to_fit();
    const double numberScan = bench::secondsSince(start);
    const std::int64_t first = moments[n / 3].first;
    rows::RowOrder later;
    start = bench::now();
    for (const std::uint32_t r : kept) {
        if (days.cell(r) == rows::Cell::Value && days.whole(r) >= first) {
            later.push_back(r);
        }
    }
    const double dateScan = bench::secondsSince(start);
    std::printf("%10s %26s %8.2f %8.2f %17.3f %8.3f (std::stable_sort, a loop)\n", "plain:", "",
                numberSort, dateSort, numberScan, dateScan);
    // The core's own sort and filter of the same, without the window.
    double core[4] = {};
    for (int column : {1, 2}) {
        rows::RowOrder order = rows::readOrder(n);
        start = bench::now();
        rows::sortRows(order, read.column(static_cast<std::size_t>(column)), false);
        core[column - 1] = bench::secondsSince(start);
    }
    rows::RowOrder all = rows::readOrder(n);
    start = bench::now();
    rows::filterRows(
        all, amounts,
        {1, rows::FilterTest::AtMost, "", static_cast<std::uint32_t>(numbers[n / 2].second)});
    core[2] = bench::secondsSince(start);
    start = bench::now();
    rows::filterRows(
        all, days,
        {2, rows::FilterTest::AtLeast, "", static_cast<std::uint32_t>(moments[n / 3].second)});
    core[3] = bench::secondsSince(start);
    std::printf("%10s %26s %8.2f %8.2f %17.3f %8.3f (rows::sortRows, rows::filterRows)\n",
                "core:", "", core[0], core[1], core[2], core[3]);
    std::fflush(stdout);
}

void measure(std::size_t rows, int ends) {
    const std::string n = std::to_string(rows);
    FixtureDatabase db(
        "CREATE TABLE V (NAME TEXT, AMOUNT DOUBLE, DAY DATE, NOTE TEXT);"
        "INSERT INTO V WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
        n +
        ") SELECT 'K' || ((i * 7919) % 1000003), (i * 37 % 100000) / 100.0, "
        "date('2000-01-01', '+' || (i * 13 % 9000) || ' days'), 'Zählerwechsel ' || i FROM k;");
    TempDir out;
    TViewer viewer(form3Settings(), folderText(out.path()));

    const double before = bench::residentBytes();
    double start = bench::now();
    OpenedQuery query(db.dsnPath(), "SELECT * FROM V");
    query.query.readToEnd();
    const rows::RowSet read = query.query.takeRows();
    viewer.handOver(&read, viewer.columnFit()(read, {}));  // measured over every row
    viewer.show();
    // Until the grid holds every row, as it does before an operator's key.
    waitFor(
        [&viewer, rows] { return viewer.DBGrid1->model()->rowCount() == static_cast<int>(rows); });
    const double shown = bench::secondsSince(start);
    const double held = bench::residentBytes() - before;

    ui::FindBar& bar = *viewer.FindBar1;
    bar.open();
    bar.FindText->setText(QStringLiteral("Zählerwechsel ") + QString::number(rows));
    bar.FindWhere->setCurrentIndex(1);
    start = bench::now();
    bar.findNext();
    waitFor([&bar] { return !bar.searching(); });
    const double found = bench::secondsSince(start);
    if (viewer.DBGrid1->currentIndex().row() != static_cast<int>(rows) - 1) {
        std::fprintf(stderr, "the last row was not found\n");
    }

    double sorted[3] = {};
    const double beforeSort = bench::residentBytes();
    bench::resetPeakResident();
    for (int column : {0, 1, 2}) {
        start = bench::now();
        viewer.sortBy(column);
        waitFor([&viewer] { return !viewer.sorting(); });
        sorted[column] = bench::secondsSince(start);
    }
    const double orderKept = bench::residentBytes() - beforeSort;
    const double sortPeak = bench::peakResidentBytes() - beforeSort;
    std::printf("%10zu %9.2f %8.0f %8.2f %8.2f %8.2f %8.2f %9.1f %9.1f\n", rows, shown,
                held / (1 << 20), found, sorted[0], sorted[1], sorted[2], orderKept / (1 << 20),
                sortPeak / (1 << 20));
    std::fflush(stdout);
    measureFilters(viewer);
    measurePlain(read);
    if (ends > 0) {
        endAgainAndAgain(viewer, ends);
    }
    viewer.reject();  // it lets go of the rows before they go
}

}  // namespace

int main(int argc, char** argv) {
    text::keepLargeBlocksMapped();
    QApplication app(argc, argv);
    text::applyStartupFormats();
    std::vector<std::size_t> sizes;
    int ends = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--ends" && i + 1 < argc) {
            ends = std::stoi(argv[++i]);
        } else {
            sizes.push_back(std::stoul(argv[i]));
        }
    }
    if (sizes.empty()) {
        sizes = {1'000'000, 2'000'000};
    }
    std::printf("%10s %9s %8s %8s %8s %8s %8s %9s %9s\n", "rows", "shown s", "MiB", "find s",
                "text s", "number s", "date s", "order MiB", "peak MiB");
    for (const std::size_t rows : sizes) {
        measure(rows, ends);
    }
}
