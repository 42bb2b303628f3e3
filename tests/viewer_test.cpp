// The viewer window on its own: fitting, states and the text export.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <random>

#include "activities.h"
#include "column_widths.h"
#include "filter_actions.h"
#include "find_bar.h"
#include "grid_copy.h"
#include "gui_fixture.h"
#include "modal_script.h"
#include "odbc/connection.h"
#include "odbc/query.h"
#include "opened_query.h"
#include "placement.h"
#include "row_set_model.h"
#include "rows/row_set.h"
#include "text/collation.h"
#include "text/date_time_text.h"
#include "text_widths.h"
#include "tviewer.h"
#include "workbook_reader.h"

using namespace testing_support;

namespace {

// Creates the table `table` ("L (A TEXT, B TEXT)") with `rows` rows, the
// values of row i made by the select list `values` of i (0 to rows - 1).
std::string numberedRows(const std::string& table, int rows, const std::string& values) {
    const std::string name = table.substr(0, table.find(' '));
    std::string sql = "CREATE TABLE ";
    sql.append(table).append(";INSERT INTO ").append(name);
    sql.append(" WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ");
    sql.append(std::to_string(rows - 1)).append(") SELECT ").append(values).append(" FROM n;");
    return sql;
}

// The rows of `select`, read whole, and a viewer over them, exporting into
// `output`.
struct Shown {
    Shown(const std::string& sql, const std::string& select, ViewerSettings settings,
          const std::filesystem::path& output)
        : db(sql), viewer(std::move(settings), folderText(output)) {
        OpenedQuery query(db.dsnPath(), select);
        rows = testing_support::allRows(query.query);
        viewer.handOver(&rows, viewer.columnFit()(rows, {}));
    }
    void show() {
        viewer.show();
        QCoreApplication::processEvents();
    }

    // The row the grid marks as current.
    int currentRow() const {
        return qobject_cast<const RowSetModel*>(viewer.DBGrid1->model())->currentRow();
    }

    FixtureDatabase db;
    rows::RowSet rows;
    TViewer viewer;
};

// The numbers 1 to `rows` as i, and the columns made of them.
std::string numbersUpTo(int rows, const std::string& columns = "i") {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows) + ") SELECT " + columns + " FROM n";
}

// The grid's context menu entries offered now, as the operator sees them
// (a disabled one in brackets).
QStringList menuEntries(const TViewer& v) {
    QStringList entries;
    for (const QAction* a : v.DBGrid1->actions()) {
        if (a->isVisible()) {
            entries << (a->isEnabled() ? a->text() : "[" + a->text() + "]");
        }
    }
    return entries;
}

// Chooses the context menu's entry `text` on the current cell and waits for
// what it does to end.
bool choose(TViewer& v, const QString& text) {
    for (QAction* a : v.DBGrid1->actions()) {
        if (a->isVisible() && a->isEnabled() && a->text() == text) {
            a->trigger();
            return QTest::qWaitFor([&v] { return !v.filtering() && !v.sorting(); }, 10'000);
        }
    }
    qWarning("no menu entry %s", qPrintable(text));
    return false;
}

// Column `column` of the rows shown, top to bottom, "|" between cells.
QString columnShown(const TViewer& v, int column) {
    QStringList cells;
    const QAbstractItemModel* model = v.DBGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        cells << model->index(row, column).data().toString();
    }
    return cells.join('|');
}

// Table T of one number column A (a column of numbers offers the bounds),
// 1 to `rows`.
std::string numberColumn(int rows) {
    return "CREATE TABLE T (A INT); INSERT INTO T " + numbersUpTo(rows) + ";";
}

const char* kAb =
    "CREATE TABLE AB (A TEXT, B TEXT);"
    "INSERT INTO AB VALUES ('1', 'x'); INSERT INTO AB VALUES ('2', NULL);";

}  // namespace

class ViewerTest : public QObject {
    Q_OBJECT

  private slots:
    void layoutOfBothWindows() {
        TempDir out;
        TViewer form2(form2Settings(), folderText(out.path()));
        TViewer form3(form3Settings(), folderText(out.path()));
        QCOMPARE(form2.windowTitle(), QString("Show Target Data"));
        QCOMPARE(form3.windowTitle(), QString("Show RAW Ettifn without BELNR"));
        QCOMPARE(form2.size(), QSize(956, 446));
        QCOMPARE(form3.size(), QSize(958, 448));
        // Form2 cannot be resized, Form3 can.
        QCOMPARE(form2.minimumSize(), form2.maximumSize());
        QVERIFY(form3.minimumSize() != form3.maximumSize());
        QVERIFY(!(form2.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(form3.windowFlags() & Qt::WindowCloseButtonHint);
        for (TViewer* v : {&form2, &form3}) {
            QCOMPARE(v->DBGrid1->geometry(), QRect(8, 8, 940, 392));
            QCOMPARE(v->ButtonExc1->geometry(), QRect(720, 416, 75, 25));
            QCOMPARE(v->ButtonClose->geometry(), QRect(873, 416, 75, 25));
            QCOMPARE(v->Panel1->geometry(), QRect(0, 408, 1016, 2));
            QCOMPARE(v->LabelWait->pos(), QPoint(8, 424));
            QCOMPARE(v->ButtonExc1->text(), QString("TXT-Transfer"));
            QVERIFY(v->DBGrid1->horizontalHeader()->sectionsMovable());
            QCOMPARE(v->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        }
        QCOMPARE(form2.exportFile(), out.path() / "targetdata_anl1.txt");
        QCOMPARE(form3.exportFile(), out.path() / "ettifn_withoutbelnr1.txt");
    }

    // The keyboard reaches the grid as soon as the viewer is shown, before
    // any event has been handled, on the first showing and on the next one
    // after a button had the focus: Down moves the current row.
    // What a menu entry shows of a value: up to 40 UTF-16 units whole, a
    // longer one cut to 39 and "…", never inside a character of two units;
    // on one line; an ampersand shown as itself.
    void aMenuValueIsCutAtItsLimitOnAWholeCharacter_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("entry");
        const QString emoji = QString::fromUtf8("😀");  // two UTF-16 units
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("exactly the limit") << QString(40, 'a') << QString(40, 'a');
        QTest::newRow("one past it") << QString(41, 'a') << QString(39, 'a') + ellipsis;
        QTest::newRow("a pair ending the limit")
            << QString(38, 'a') + emoji << QString(38, 'a') + emoji;
        QTest::newRow("a pair across the cut")
            << QString(38, 'a') + emoji + "b" << QString(38, 'a') + ellipsis;
        QTest::newRow("a pair before the cut")
            << QString(37, 'a') + emoji + "bc" << QString(37, 'a') + emoji + ellipsis;
        QTest::newRow("lines and ampersands") << "a&b\r\nc"
                                              << "a&&b  c";
        QTest::newRow("an ampersand at the limit")
            << QString(39, 'a') + "&" << QString(39, 'a') + "&&";
    }
    void aMenuValueIsCutAtItsLimitOnAWholeCharacter() {
        QFETCH(QString, shown);
        QFETCH(QString, entry);
        QCOMPARE(FilterActions::menuValue(shown), entry);
    }

    // As a datasheet shows them: numbers, dates and times to the right,
    // texts and Yes/No to the left, whatever the cell holds.
    void numbersAndDatesAlignRightTextsLeft() {
        TempDir out;
        Shown s(
            "CREATE TABLE T (N INTEGER, P DOUBLE, C NUMERIC(19,4), D DATE, S TIMESTAMP, "
            "X TEXT, B BOOLEAN);"
            "INSERT INTO T VALUES (400073410, 1.5, 770.11, '2018-11-20', '2023-01-24 06:54:38', "
            "'3000054247', 1), (NULL, NULL, NULL, NULL, NULL, NULL, NULL);",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        const QAbstractItemModel* model = s.viewer.DBGrid1->model();
        const QString expected = "RRRRRLL";
        for (int row = 0; row < 2; ++row) {
            QString aligned;
            for (int column = 0; column < model->columnCount(); ++column) {
                const auto flags =
                    model->index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
                aligned += flags & Qt::AlignRight ? 'R' : flags & Qt::AlignLeft ? 'L' : '?';
            }
            QCOMPARE(aligned, expected);
        }
    }

    void keysPressedAtOnceReachTheGrid() {
        TempDir out;
        Shown s("CREATE TABLE T (N INTEGER);INSERT INTO T VALUES (1), (2), (3), (4);",
                "SELECT * FROM T", form3Settings(), out.path());
        for (int showing = 1; showing <= 2; ++showing) {
            bool closed = false;
            s.viewer.showRows(s.rows, s.viewer.columnFit()(s.rows, {}),
                              [&closed] { closed = true; });
            QTest::keyClick(s.viewer.windowHandle(), Qt::Key_Down);
            QTest::keyClick(s.viewer.windowHandle(), Qt::Key_Down);
            QCoreApplication::processEvents();
            QVERIFY2(s.currentRow() == 2,
                     qPrintable(QString("showing %1: row %2").arg(showing).arg(s.currentRow())));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.viewer.DBGrid1));
            // The operator tabs to a button and closes the viewer from there.
            s.viewer.ButtonClose->setFocus();
            s.viewer.ButtonClose->click();
            QTRY_VERIFY2_WITH_TIMEOUT(closed, "the viewer did not close within 5 s", 5'000);
        }
    }

    void fitGridMeasuresTheWidestDisplayTextFromTheFirstRow() {
        TempDir out;
        Shown s(
            "CREATE TABLE T (SHORT TEXT, LONGTITLE_NARROW TEXT, E TEXT);"
            "INSERT INTO T VALUES ('a', '1', NULL);"
            "INSERT INTO T VALUES ('a much longer value here', '22', '');",
            "SELECT *, SHORT AS AGAIN FROM T", form3Settings(), out.path());
        s.show();
        const QFontMetrics m(s.viewer.DBGrid1->font());
        QCOMPARE(s.viewer.DBGrid1->columnWidth(0),
                 m.horizontalAdvance("a much longer value here") + 20);
        // Titles are not measured.
        QCOMPARE(s.viewer.DBGrid1->columnWidth(1), m.horizontalAdvance("22") + 20);
        // NULL and empty count as width 0.
        QCOMPARE(s.viewer.DBGrid1->columnWidth(2), 20);
        // The same texts in another column give that column the same width.
        QCOMPARE(s.viewer.DBGrid1->columnWidth(3), s.viewer.DBGrid1->columnWidth(0));
        QCOMPARE(s.currentRow(), 0);
        QVERIFY(s.viewer.ButtonClose->isEnabled());
        QVERIFY(s.viewer.ButtonExc1->isEnabled());
        QVERIFY(!s.viewer.LabelWait->isVisible());
        QCOMPARE(s.viewer.DBGrid1->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole),
                 QVariant("LONGTITLE_NARROW"));
    }

    // The widest text stands far below the first packet of rows.
    void fitGridMeasuresEveryRowOfTheResult() {
        TempDir out;
        std::string sql = "CREATE TABLE M (A TEXT);";
        for (int i = 0; i < 60; ++i) {
            sql += "INSERT INTO M VALUES ('" +
                   std::string(i == 50 ? "the widest text of all" : "x") + "');";
        }
        Shown s(sql, "SELECT * FROM M", form3Settings(), out.path());
        s.show();
        const QFontMetrics m(s.viewer.DBGrid1->font());
        QCOMPARE(s.viewer.DBGrid1->columnWidth(0),
                 m.horizontalAdvance("the widest text of all") + 20);
    }

    // A large set is measured in two halves side by side: the widest text of
    // a column counts wherever it stands, in either half or at either edge,
    // and a tab or a letter of another script is measured, not guessed.
    void aLargeSetIsMeasuredWhole() {
        TempDir out;
        const int rows = 70'000;  // past the size from which it is halved
        Shown s(numberedRows("L (A TEXT, B TEXT, C TEXT, D TEXT)", rows,
                             "CASE WHEN i = 69999 THEN 'WWWWWWWWWW' ELSE 'iiiiiiiiii' END,"
                             " CASE WHEN i = 0 THEN 'MMMMMMMMMMMM' ELSE 'x' END,"
                             " CASE i WHEN 0 THEN 'wwwwww' WHEN 34999 THEN 'a' || char(9) || 'b'"
                             " ELSE 'ab' END,"
                             " CASE WHEN i = 35000 THEN '漢字漢字' ELSE 'jj' END"),
                "SELECT * FROM L", form3Settings(), out.path());
        const QFontMetrics m(s.viewer.DBGrid1->font());
        std::size_t lastTold = 0;
        const std::vector<int> widths =
            widestTexts(s.viewer.DBGrid1->font(), s.rows,
                        [&lastTold](std::size_t measured) { lastTold = measured; });
        const std::vector<int> expected = {
            m.horizontalAdvance("WWWWWWWWWW"), m.horizontalAdvance("MMMMMMMMMMMM"),
            std::max(m.horizontalAdvance(QString("a") + QChar('\t') + "b"),
                     m.horizontalAdvance("wwwwww")),
            m.horizontalAdvance(QString::fromUtf8("漢字漢字"))};
        QCOMPARE(widths, expected);
        QVERIFY(lastTold > 0 && lastTold <= static_cast<std::size_t>(rows));
    }

    // Integers, dates, times and date-times are as wide as the widest of
    // their cells' own texts measured one by one, in either half: in the
    // grid's font, which kerns "11" (every text measured), and in one whose
    // digits are alike (each shape of text, by sign and digits or by the
    // parts shown, measured once).
    void typedColumnsAreAsWideAsTheirWidestText() {
        text::applyStartupFormats();
        TempDir out;
        const int rows = 70'000;  // past the size from which it is halved
        Shown s(numberedRows("L (N INTEGER, D DATE, S TIMESTAMP, T TIME)", rows,
                             "CASE i WHEN 69999 THEN -1234567 WHEN 3 THEN NULL ELSE i % 97 END,"
                             " date('2000-01-01', '+' || (i % 9000) || ' days'),"
                             " CASE i % 3 WHEN 0 THEN '2023-01-24 00:00:00'"
                             " WHEN 1 THEN '1899-12-30 06:54:38'"
                             " ELSE datetime('2000-01-01', '+' || i || ' minutes') END,"
                             " time('00:00:00', '+' || i || ' seconds')"),
                "SELECT * FROM L", form3Settings(), out.path());
        for (const QFont& font : {s.viewer.DBGrid1->font(), QFont("DejaVu Sans Mono", 9)}) {
            const QFontMetrics m(font);
            std::vector<int> expected(4, 0);
            for (std::size_t r = 0; r < s.rows.rowCount(); ++r) {
                for (std::size_t c = 0; c < expected.size(); ++c) {
                    expected[c] =
                        std::max(expected[c],
                                 m.horizontalAdvance(QString::fromStdString(s.rows.text(r, c))));
                }
            }
            QCOMPARE(widestTexts(font, s.rows, {}), expected);
        }
    }

    // A set larger than what the grid is told of at once reaches it in steps
    // from the event loop, its record line counting the whole set from the
    // start; a key pressed before the last step acts on the whole set.
    void aLargeSetReachesTheGridInStepsAndIsActedOnWhole() {
        text::applyStartupFormats();
        TempDir out;
        const int count = RowSetModel::kRowsAtOnce + 1;
        Shown s("CREATE TABLE T (A INT);", numbersUpTo(count), form3Settings(), out.path());
        const QAbstractItemModel* model = s.viewer.DBGrid1->model();
        s.viewer.show();
        QCOMPARE(model->rowCount(), RowSetModel::kRowsAtOnce);
        const QString whole =
            QString::fromStdString(text::countText(static_cast<std::size_t>(count)));
        QCOMPARE(s.viewer.LabelRecord->text(), "Row 1 of " + whole);
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(model->rowCount(), count);
        QCOMPARE(s.viewer.DBGrid1->currentIndex().row(), count - 1);
        QCOMPARE(s.viewer.DBGrid1->currentIndex().data().toString(), QString::number(count));
        QCOMPARE(s.viewer.LabelRecord->text(), "Row " + whole + " of " + whole);

        // Shown again, without a key: the rest follows from the event loop.
        s.viewer.reject();
        s.viewer.show();
        QCOMPARE(model->rowCount(), RowSetModel::kRowsAtOnce);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), count, 10'000);
        QCOMPARE(model->index(count - 1, 0).data().toString(), QString::number(count));

        // Select-all, a step down from the last row told and a search each
        // act on the whole set before the grid has grown to it.
        s.viewer.reject();
        s.viewer.show();
        QCOMPARE(model->rowCount(), RowSetModel::kRowsAtOnce);
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(model->rowCount(), count);
        QVERIFY(s.viewer.DBGrid1->selectionModel()->isSelected(model->index(count - 1, 0)));

        s.viewer.reject();
        s.viewer.show();
        QCOMPARE(model->rowCount(), RowSetModel::kRowsAtOnce);
        s.viewer.DBGrid1->setCurrentIndex(model->index(RowSetModel::kRowsAtOnce - 1, 0));
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_Down);
        QCOMPARE(s.viewer.DBGrid1->currentIndex().row(), count - 1);

        s.viewer.reject();
        s.viewer.show();
        QCOMPARE(model->rowCount(), RowSetModel::kRowsAtOnce);
        ui::FindBar& bar = *s.viewer.FindBar1;
        bar.open();
        bar.FindText->setText(QString::number(count));
        bar.findNext();
        QTRY_VERIFY(!bar.searching());
        QCOMPARE(s.viewer.DBGrid1->currentIndex().row(), count - 1);
    }

    // However many blocks a set takes, the grid grows to the whole set from
    // the event loop alone, each row in its place (the first and last row of
    // every block), the record line counting the whole from the start; the
    // same when the viewer is shown a second time.
    void everyBlockOfASetReachesTheGrid_data() {
        QTest::addColumn<int>("count");
        constexpr int k = RowSetModel::kRowsAtOnce;
        for (const int count : {0, 1, k, k + 1, 3 * k + 1}) {
            QTest::addRow("%d rows", count) << count;
        }
    }
    void everyBlockOfASetReachesTheGrid() {
        QFETCH(int, count);
        text::applyStartupFormats();
        std::vector<rows::Column> columns(1, rows::Column(text::ValueKind::Integer));
        for (int i = 0; i < count; ++i) {
            columns[0].appendWhole(i + 1);
        }
        const rows::RowSet rows({"N"}, std::move(columns), "");
        TViewer viewer(form3Settings(), folderText(std::filesystem::temp_directory_path()));
        const QString whole = QString::fromStdString(text::countText(std::size_t(count)));
        const QAbstractItemModel* model = viewer.DBGrid1->model();
        for (int shown = 1; shown <= 2; ++shown) {
            viewer.handOver(&rows, viewer.columnFit()(rows, {}));
            viewer.show();
            QCOMPARE(viewer.LabelRecord->text(), count == 0 ? "0 rows" : "Row 1 of " + whole);
            QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), count, 20'000);
            for (int first = 0; first < count; first += RowSetModel::kRowsAtOnce) {
                const int last = std::min(first + RowSetModel::kRowsAtOnce, count) - 1;
                for (const int row : {first, last}) {
                    QCOMPARE(model->index(row, 0).data().toString(), QString::number(row + 1));
                }
            }
            if (count > 0) {
                viewer.DBGrid1->setFocus();
                QTest::keyClick(viewer.DBGrid1, Qt::Key_End, Qt::ControlModifier);
                QCOMPARE(viewer.LabelRecord->text(), "Row " + whole + " of " + whole);
            }
            viewer.reject();
        }
    }

    // Ctrl+A, Ctrl+C: the cells as Excel pastes them, in the grid's order
    // after a column was dragged, as plain text and as an HTML table: the
    // texts as texts, numbers and dates by their values and formats (Excel
    // sums them), NULL as an empty cell.
    void copiedCellsPasteIntoExcelAsShown() {
        text::applyStartupFormats();
        TempDir out;
        Shown s(
            "CREATE TABLE T (A TEXT, B TEXT, W DOUBLE, N INTEGER, D TIMESTAMP);"
            "INSERT INTO T VALUES ('tab' || char(9) || 'in', 'Grüße', 770.11, 4711, "
            "'2023-01-24 06:54:38');"
            "INSERT INTO T VALUES ('two' || char(13, 10) || 'lines', 'say \"hi\"', NULL, NULL, "
            "NULL);"
            "INSERT INTO T VALUES ('a;b', '<&>', 2.5, -3, '2023-01-24');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        QApplication::setActiveWindow(&s.viewer);
        s.viewer.DBGrid1->setFocus();
        s.viewer.DBGrid1->horizontalHeader()->moveSection(2, 0);  // W dragged to the front
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QVERIFY(copied->hasText());  // any program can paste it
        QCOMPARE(copied->text(),
                 QString::fromUtf8("770,11\t\"tab\tin\"\tGrüße\t4711\t24.01.2023 06:54:38\r\n"
                                   "\t\"two\r\nlines\"\t\"say \"\"hi\"\"\"\t\t\r\n"
                                   "2,5\ta;b\t<&>\t-3\t24.01.2023\r\n"));
        const QString html = copied->html();
        QVERIFY2(html.contains(QStringLiteral("<style>td {mso-number-format:\"\\@\";} "
                                              ".n {mso-number-format:\"0\";} "
                                              ".g {mso-number-format:General;} "
                                              ".d {mso-number-format:\"dd\\.mm\\.yyyy\";} "
                                              ".dt {mso-number-format:\"dd\\.mm\\.yyyy\\ "
                                              "hh\\:mm\\:ss\";} "
                                              ".t {mso-number-format:\"hh\\:mm\\:ss\";}</style>")),
                 qPrintable(html));
        const QString cell = QStringLiteral("<td>");
        const auto number = [](const char* value, const char* format) {
            return QStringLiteral("<td class=%2 x:num=\"%1\">")
                .arg(QLatin1String(value), QLatin1String(format));
        };
        QVERIFY2(html.contains(
                     "<tr>" + number("770.11", "g") + "770,11</td>" + cell + "tab\tin</td>" + cell +
                     QString::fromUtf8("Grüße</td>") + number("4711", "n") + "4711</td>" +
                     number("44950.287939814814", "dt") + "24.01.2023 06:54:38</td></tr>"),
                 qPrintable(html));
        QVERIFY2(html.contains("<tr>" + cell + "</td>" + cell +
                               "two<br style=\"mso-data-placement:same-cell;\">lines</td>" + cell +
                               "say &quot;hi&quot;</td>" + cell + "</td>" + cell + "</td></tr>"),
                 qPrintable(html));
        QVERIFY2(html.contains("<tr>" + number("2.5", "g") + "2,5</td>" + cell + "a;b</td>" + cell +
                               "&lt;&amp;&gt;</td>" + number("-3", "n") + "-3</td>" +
                               number("44950", "d") + "24.01.2023</td></tr></table>"),
                 qPrintable(html));

        // The context menu offers the same, the sorts and the filters.
        QCOMPARE(menuEntries(s.viewer).mid(0, 3),
                 QStringList({"Copy", "Sort Ascending", "Sort Descending"}));
    }

    // A window at its designed or centred place moves only where it would
    // lie outside the screen's available area; with two screens it goes to
    // one that it fits on.
    void windowsStayInsideTheScreen_data() {
        QTest::addColumn<QRect>("area");     // of the screen under it, without the task bar
        QTest::addColumn<QRect>("primary");  // of the primary screen
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("placed");
        const QRect form3(QPoint(559, 221), QSize(958, 448));
        const QRect form2Centred(QPoint(205, 141), QSize(956, 446));
        const QRect primary1024(0, 0, 1024, 728);
        const QRect right800(1024, 0, 800, 600);
        auto one = [](const char* name, const QRect& area, const QRect& window, QPoint placed) {
            QTest::newRow(name) << area << area << window << placed;
        };
        one("1920 x 1080", QRect(0, 0, 1920, 1040), form3, QPoint(559, 221));
        one("1366 x 768", QRect(0, 0, 1366, 728), form3, QPoint(408, 221));
        one("1280 x 720", QRect(0, 0, 1280, 680), form3, QPoint(322, 221));
        one("1280 x 720, a taller window", QRect(0, 0, 1280, 680),
            QRect(QPoint(559, 221), QSize(958, 600)), QPoint(322, 80));
        one("task bar at the left", QRect(60, 0, 1306, 768), form3, QPoint(408, 221));
        one("larger than the area", QRect(60, 0, 1306, 768),
            QRect(QPoint(100, 50), QSize(1400, 900)), QPoint(60, 0));
        one("1366 x 768, centred Form2", QRect(0, 0, 1366, 728), form2Centred, QPoint(205, 141));
        QTest::newRow("an 800 x 600 screen right of a 1024 x 768 primary")
            << right800 << primary1024 << form3 << QPoint(66, 221);
        QTest::newRow("too large for either screen")
            << right800 << primary1024 << QRect(QPoint(900, 50), QSize(1400, 900))
            << QPoint(1024, 0);
    }
    void windowsStayInsideTheScreen() {
        QFETCH(QRect, area);
        QFETCH(QRect, primary);
        QFETCH(QRect, window);
        QFETCH(QPoint, placed);
        const QRect where = ui::placedOnScreens(window, area, primary);
        QCOMPARE(where.topLeft(), placed);
        QCOMPARE(where.size(), window.size());
    }

    // Two separate selections (Ctrl+click): the rows and columns of either,
    // a cell that neither selects left empty, also in the right-most column.
    void twoSelectionsCopyAsOneBlock() {
        TempDir out;
        Shown s(
            "CREATE TABLE T (A TEXT, B TEXT, C TEXT);"
            "INSERT INTO T VALUES ('a0', 'b0', 'c0'); INSERT INTO T VALUES ('a1', 'b1', 'c1');"
            "INSERT INTO T VALUES ('a2', 'b2', 'c2');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        QAbstractItemModel* model = s.viewer.DBGrid1->model();
        QItemSelectionModel* selection = s.viewer.DBGrid1->selectionModel();
        selection->clearSelection();
        // Off the diagonal: rows and columns cannot pass for each other.
        selection->select(model->index(0, 1), QItemSelectionModel::Select);
        selection->select(model->index(1, 2), QItemSelectionModel::Select);
        ui::copySelection(s.viewer.DBGrid1, nullptr);
        QCOMPARE(QApplication::clipboard()->text(), QString("b0\t\r\n\tc1\r\n"));
    }

    // A large copy is made beside the window's thread: the window answers
    // meanwhile, shows that it is busy and does not close, and the clipboard
    // gets the cells as they were at Ctrl+C, though the grid is sorted since.
    void aLargeCopyLeavesTheWindowAnswering() {
        TempDir out;
        const int rows = 50'000;  // two columns: 100,000 cells, from which a copy is large
        Shown s("CREATE TABLE T (A INT);", numbersUpTo(rows, "i, 'r' || i"), form3Settings(),
                out.path());
        s.show();
        QTableView* grid = s.viewer.DBGrid1;
        grid->horizontalHeader()->moveSection(1, 0);  // copied in the order shown
        QApplication::setActiveWindow(&s.viewer);
        grid->setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(ui::copying(grid));
        QVERIFY(s.viewer.LabelWait->isVisible());
        s.viewer.sort(0, true);
        s.viewer.reject();
        s.viewer.ButtonCloseClick();
        QVERIFY(s.viewer.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!ui::copying(grid) && !s.viewer.sorting(), 10'000);
        QVERIFY(!s.viewer.LabelWait->isVisible());
        QVERIFY(s.viewer.ButtonClose->isEnabled());
        // Sorted, as texts (the driver types the numbers of a WITH as text).
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("r9999"));
        QString expected;
        for (int i = 1; i <= rows; ++i) {
            expected += QString("r%1\t%1\r\n").arg(i);
        }
        QCOMPARE(QApplication::clipboard()->text(), expected);
        s.viewer.reject();
        QVERIFY(!s.viewer.isVisible());
    }

    // Whatever runs in a viewer (a large copy, a sort, a filter, an export,
    // a workbook, a copy and a workbook at once, whichever ends first), its
    // buttons wait for it and are as before when it has ended, the wait
    // label hidden; only TXT-Transfer leaves "TXT-Transfer" off until the
    // next showing. The viewer closes afterwards.
    void theButtonsWaitForWhatRunsAndComeBack_data() {
        QTest::addColumn<QString>("activity");
        QTest::newRow("copy") << "copy";
        QTest::newRow("sort") << "sort";
        QTest::newRow("filter") << "filter";
        QTest::newRow("export") << "export";
        QTest::newRow("workbook") << "workbook";
        QTest::newRow("copy and workbook") << "copy and workbook";
    }
    void theButtonsWaitForWhatRunsAndComeBack() {
        QFETCH(QString, activity);
        TempDir out;
        const int rows = 50'000;  // two columns: a large copy
        Shown s("CREATE TABLE T (A INT);", numbersUpTo(rows, "i, 'r' || i"), form3Settings(),
                out.path());
        s.show();
        QTableView* grid = s.viewer.DBGrid1;
        ModalScript script;
        if (activity.startsWith("copy")) {
            QApplication::setActiveWindow(&s.viewer);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
            QVERIFY(ui::copying(grid));
        }
        if (activity == "sort") {
            s.viewer.sort(1, true);
        } else if (activity == "filter") {
            s.viewer.filter({0, rows::FilterTest::DoesNotEqual, "1", {}});
        } else if (activity == "export") {
            script.ok();
            s.viewer.ButtonExc1->click();
        } else if (activity.endsWith("workbook")) {
            script.ok();
            s.viewer.exportWorkbook();
        }
        QVERIFY(s.viewer.LabelWait->isVisible());
        QVERIFY(!s.viewer.ButtonClose->isEnabled());
        QVERIFY(!s.viewer.ButtonExc1->isEnabled());
        s.viewer.ButtonCloseClick();  // refused while it runs
        QVERIFY(s.viewer.isVisible());
        const bool boxed = activity == "export" || activity.endsWith("workbook");
        QTRY_VERIFY2_WITH_TIMEOUT(!ui::copying(grid) && !s.viewer.sorting() &&
                                      !s.viewer.filtering() && !s.viewer.exporting() &&
                                      (!boxed || script.texts().size() == 1),
                                  "what ran did not end within 20 s", 20'000);
        QVERIFY(script.unexpected().empty());
        QVERIFY(!s.viewer.LabelWait->isVisible());
        QVERIFY(s.viewer.ButtonClose->isEnabled());
        QCOMPARE(s.viewer.ButtonExc1->isEnabled(), activity != "export");
        s.viewer.ButtonClose->click();
        QVERIFY(!s.viewer.isVisible());
    }

    // After "TXT-Transfer" the last row is the current one: the grid's
    // current cell, its marker and the record line name it, and it is the
    // one cell selected, whatever the operator had selected before; after a
    // sort the first row is, in the same way.
    void afterAnExportTheLastRowIsCurrent() {
        text::applyStartupFormats();
        TempDir out;
        const int rows = RowSetModel::kRowsAtOnce + 2;  // the grid not yet told of them all
        Shown s("CREATE TABLE T (A INT);", numbersUpTo(rows), form3Settings(), out.path());
        s.show();
        // The operator had a block of cells selected, the first row marked.
        QItemSelectionModel* selection = s.viewer.DBGrid1->selectionModel();
        const QAbstractItemModel* model = s.viewer.DBGrid1->model();
        selection->select(QItemSelection(model->index(0, 0), model->index(2, 0)),
                          QItemSelectionModel::Select);
        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        QVERIFY(script.done());
        QCOMPARE(s.viewer.DBGrid1->currentIndex().row(), rows - 1);
        QCOMPARE(s.currentRow(), rows - 1);
        const QString count = QString::fromStdString(text::countText(std::size_t(rows)));
        QCOMPARE(s.viewer.LabelRecord->text(), "Row " + count + " of " + count);
        QCOMPARE(selection->selectedIndexes(), QModelIndexList({model->index(rows - 1, 0)}));

        // A sort makes its first row current, again the one cell selected.
        selection->select(QItemSelection(model->index(5, 0), model->index(9, 0)),
                          QItemSelectionModel::Select);
        s.viewer.sort(0, true);
        QTRY_VERIFY2_WITH_TIMEOUT(!s.viewer.sorting(), "the sort did not end within 10 s", 10'000);
        QCOMPARE(s.currentRow(), 0);
        QCOMPARE(selection->selectedIndexes(), QModelIndexList({model->index(0, 0)}));
        // The count of rows written does not come back once the export has
        // ended (Qt tells it at most every 40 ms).
        QTest::qWait(120);
        QVERIFY(!s.viewer.LabelStep->isVisible());
    }

    // The grid selects cells: the cell a find lands on or a click selects is
    // what Ctrl+C copies; a click on the row indicator selects the row.
    void theFoundCellIsWhatIsCopied() {
        TempDir out;
        Shown s(
            "CREATE TABLE T (A TEXT, B TEXT, C TEXT);"
            "INSERT INTO T VALUES ('a1', 'b1', 'c1'), ('a2', '77002', 'c2'), ('a3', 'b3', 'c3');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        QTableView* grid = s.viewer.DBGrid1;
        ui::FindBar& bar = *s.viewer.FindBar1;
        bar.open();
        bar.FindText->setText("77002");
        bar.findNext();
        QTRY_VERIFY(!bar.searching());
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
        ui::copySelection(grid, nullptr);
        QCOMPARE(QApplication::clipboard()->text(), QString("77002\r\n"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 2)).center());
        ui::copySelection(grid, nullptr);
        QCOMPARE(QApplication::clipboard()->text(), QString("c1\r\n"));
        QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(2, grid->verticalHeader()->sectionViewportPosition(2) + 5));
        ui::copySelection(grid, nullptr);
        QCOMPARE(QApplication::clipboard()->text(), QString("a3\tb3\tc3\r\n"));
    }

    // Two things running at once share the wait label: it shows from the
    // first one's beginning to the last one's end, whichever ends first,
    // and the window hears of the first and the last only.
    void theWaitLabelShowsUntilTheLastActivityEnds() {
        QWidget window;
        auto* label = new QLabel(&window);
        ui::Activities activities(label, &window);
        window.show();
        QList<bool> heard;
        connect(&activities, &ui::Activities::anyChanged, [&heard](bool any) { heard << any; });
        const int copy = 0;
        const int sort = 0;
        for (const bool copyEndsFirst : {true, false}) {
            heard.clear();
            activities.set(&copy, true);
            activities.set(&sort, true);
            activities.set(&copy, true);  // told twice: still one
            activities.set(copyEndsFirst ? &copy : &sort, false);
            QVERIFY(label->isVisible());
            QVERIFY(activities.any());
            activities.set(copyEndsFirst ? &copy : &sort, false);  // told twice: nothing
            QVERIFY(label->isVisible());
            activities.set(copyEndsFirst ? &sort : &copy, false);
            QVERIFY(!label->isVisible());
            QVERIFY(!activities.any());
            QCOMPARE(heard, QList<bool>({true, false}));
        }
    }

    // Shown again after a sort, a viewer shows the rows in the order read,
    // with no sort arrow, and a click on the same title sorts ascending.
    void aViewerShownAgainStartsUnsorted() {
        TempDir out;
        Shown s(kAb, "SELECT * FROM AB", form3Settings(), out.path());
        s.show();
        QHeaderView* titles = s.viewer.DBGrid1->horizontalHeader();
        auto first = [&s] { return s.viewer.DBGrid1->model()->index(0, 0).data().toString(); };
        s.viewer.sort(0, true);
        QTRY_VERIFY(!s.viewer.sorting());
        QCOMPARE(first(), QString("2"));
        QVERIFY(titles->isSortIndicatorShown());
        s.viewer.ButtonClose->click();
        s.show();
        QVERIFY(!titles->isSortIndicatorShown());
        QCOMPARE(first(), QString("1"));
        // Sorted ascending by a click, then shown again: the next click on
        // that title is a first one.
        s.viewer.sortBy(0);
        QTRY_VERIFY(!s.viewer.sorting());
        s.viewer.ButtonClose->click();
        s.show();
        s.viewer.sortBy(0);
        QTRY_VERIFY(!s.viewer.sorting());
        QCOMPARE(titles->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(first(), QString("1"));
    }

    // Tab moves between the grid's cells; Ctrl+Tab and Ctrl+Shift+Tab leave
    // the grid for the window's next and previous buttons.
    void ctrlTabLeavesTheGrid() {
        TempDir out;
        Shown s(kAb, "SELECT * FROM AB", form2Settings(), out.path());
        s.show();
        QApplication::setActiveWindow(&s.viewer);
        s.viewer.DBGrid1->setFocus();
        s.viewer.DBGrid1->setCurrentIndex(s.viewer.DBGrid1->model()->index(0, 0));
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_Tab);
        QCOMPARE(s.viewer.focusWidget(), s.viewer.DBGrid1);
        QCOMPARE(s.viewer.DBGrid1->currentIndex().column(), 1);
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(s.viewer.focusWidget(), s.viewer.ButtonExc1);  // Form2: grid, panel, export
        // From a button, Shift+Tab as anywhere; Ctrl+Shift+Tab leaves the
        // grid backwards.
        QTest::keyClick(s.viewer.ButtonExc1, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(s.viewer.focusWidget(), s.viewer.DBGrid1);
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.viewer.focusWidget(), s.viewer.ButtonClose);
    }

    void cellsShowTheValuesAsTheOperatorsReadThem() {
        text::applyStartupFormats();
        TempDir out;
        Shown s(
            "CREATE TABLE T (A TEXT, W DOUBLE, D DATE, F BOOLEAN);"
            "INSERT INTO T VALUES ('x', 770.11, '2018-11-20', 1);"
            "INSERT INTO T VALUES (NULL, -2.0, NULL, 0);",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        const QAbstractItemModel* shown = s.viewer.DBGrid1->model();
        QStringList rows;
        for (int r = 0; r < shown->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < shown->columnCount(); ++c) {
                cells << shown->data(shown->index(r, c)).toString();
            }
            rows << cells.join('|');
        }
        QCOMPARE(rows, (QStringList{"x|770,11|20.11.2018|True", "|-2||False"}));
    }

    // The fast widths are Qt's own, to the pixel: kerned pairs ("AV", "To"),
    // non-ASCII and control characters, long texts, in two fonts.
    void textWidthsAreQtsOwnToThePixel() {
        std::vector<std::string> texts = {"AV",
                                          "To",
                                          "Wa.",
                                          "ffi",
                                          "Grüße",
                                          "a\tb",
                                          "x\x01y",
                                          "",
                                          " 4711 ",
                                          "770,11",
                                          "24.01.2023 06:54:38",
                                          std::string(1500, 'W')};
        std::mt19937 random(20241224);
        for (int i = 0; i < 3000; ++i) {
            std::string t;
            for (std::size_t n = 1 + random() % 24; n > 0; --n) {
                t += static_cast<char>(0x20 + random() % 0x5F);
            }
            texts.push_back(i % 3 == 0 ? std::to_string(4'000'000'000ULL + random()) : t);
        }
        QFont bold = TViewer(form2Settings(), "").DBGrid1->font();
        const QFont grid = bold;
        bold.setBold(true);
        bold.setPixelSize(15);
        for (const QFont& font : {grid, bold}) {
            TextWidths widths(font);
            const QFontMetrics qt(font);
            for (const std::string& t : texts) {
                QCOMPARE(widths.width(t), qt.horizontalAdvance(QString::fromStdString(t)));
            }
        }
    }

    void emptyResultGivesTwentyPixelColumnsAndNoExport() {
        TempDir out;
        Shown s("CREATE TABLE T (A TEXT, B TEXT);", "SELECT * FROM T", form2Settings(), out.path());
        s.show();
        QCOMPARE(s.viewer.DBGrid1->model()->columnCount(), 2);
        QCOMPARE(s.viewer.DBGrid1->columnWidth(0), 20);
        QCOMPARE(s.viewer.DBGrid1->columnWidth(1), 20);
        QVERIFY(!s.viewer.ButtonExc1->isEnabled());
        QVERIFY(s.viewer.ButtonClose->isEnabled());
    }

    void exportByteForByte_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("moveFrom");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("A and B") << QString(kAb) << -1 << QByteArray("A;B;\r\n1;x;\r\n2;;\r\n");
        QTest::newRow("all NULL row")
            << QString("CREATE TABLE N (A, B, C); INSERT INTO N VALUES (NULL, NULL, NULL);") << -1
            << QByteArray("A;B;C;\r\n;;;\r\n");
        QTest::newRow("moved column: values follow their header")
            << QString(kAb) << 1 << QByteArray("B;A;\r\nx;1;\r\n;2;\r\n");
        QTest::newRow("separators, quotes and line breaks are quoted")
            << QString(
                   "CREATE TABLE Q (A, B); INSERT INTO Q VALUES ('x;y', 'say \"hi\"');"
                   "INSERT INTO Q VALUES ('two' || char(13, 10) || 'lines', CAST(X'4772C3BCC39F65' "
                   "AS "
                   "TEXT));")
            << -1
            << QByteArray("A;B;\r\n\"x;y\";\"say \"\"hi\"\"\";\r\n\"two\r\nlines\";Grüße;\r\n");
    }
    void exportByteForByte() {
        QFETCH(QString, sql);
        QFETCH(int, moveFrom);
        QFETCH(QByteArray, expected);
        TempDir out;
        const std::string table = sql.section(' ', 2, 2).toStdString();
        Shown s(sql.toStdString(), "SELECT * FROM " + table, form3Settings(), out.path());
        files::writeLines(s.viewer.exportFile(), std::vector<std::string>(50, "old content"));
        s.show();
        if (moveFrom >= 0) {
            s.viewer.DBGrid1->horizontalHeader()->moveSection(moveFrom, 0);
        }
        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        QCOMPARE(script.texts(),
                 std::vector<std::string>{"Data-Download successful. Have a look to " +
                                          files::pathToUtf8(s.viewer.exportFile()) + "  ."});
        QCOMPARE(QByteArray::fromStdString(readBytes(s.viewer.exportFile())), expected);
        QVERIFY(s.viewer.ButtonClose->isEnabled());
        // A further export needs a new showing.
        QVERIFY(!s.viewer.ButtonExc1->isEnabled());
        QVERIFY(!s.viewer.LabelWait->isVisible());
    }

    void exportWritesEveryRowWhateverIsInView() {
        TempDir out;
        Shown s(numbersTable(500), "SELECT * FROM M", form3Settings(), out.path());
        s.show();
        // The operator has selected a row further down: the export still
        // starts at the first.
        s.viewer.DBGrid1->setCurrentIndex(s.viewer.DBGrid1->model()->index(7, 0));
        QCOMPARE(s.currentRow(), 7);
        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        const std::string file = readBytes(s.viewer.exportFile());
        QCOMPARE(std::count(file.begin(), file.end(), '\n'), 501L);
        QVERIFY(file.starts_with("A;\r\n0;\r\n1;\r\n"));
        QVERIFY(file.ends_with("499;\r\n"));
        QCOMPARE(s.currentRow(), 499);
    }

    // The window answers while it exports, but Esc or its title bar's close
    // button do not close it before the export has ended.
    void theViewerStaysOpenWhileItExports_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("close button") << false;
    }
    void theViewerStaysOpenWhileItExports() {
        QFETCH(bool, escape);
        TempDir out;
        Shown s(numbersTable(10000), "SELECT * FROM M", form3Settings(), out.path());
        s.show();
        QStringList steps;
        struct Painted : QObject {
            QStringList& steps;
            QLabel* label;
            Painted(QStringList& s, QLabel* l) : steps(s), label(l) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    steps.push_back(label->text());
                }
                return false;
            }
        } painted(steps, s.viewer.LabelStep);
        s.viewer.LabelStep->installEventFilter(&painted);
        // Sent as the operator's key or click would be: it waits in the queue
        // until the window runs its events.
        if (escape) {
            QCoreApplication::postEvent(
                &s.viewer, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        } else {
            QCoreApplication::postEvent(&s.viewer, new QCloseEvent);
        }
        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        QVERIFY(script.done());
        QVERIFY(s.viewer.isVisible());
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.front(), QString("Rows written: 0"));
        QVERIFY(!s.viewer.LabelStep->isVisible());
        const std::string file = readBytes(s.viewer.exportFile());
        QCOMPARE(std::count(file.begin(), file.end(), '\n'), 10001L);
        QVERIFY(file.ends_with("9999;\r\n"));
        // Afterwards the window closes as ever.
        s.viewer.ButtonClose->click();
        QVERIFY(!s.viewer.isVisible());
    }

    void exportIntoMissingFolderFails() {
        TempDir out;
        Shown s(kAb, "SELECT * FROM AB", form2Settings(), out.path() / "gone");
        s.show();
        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        // The box's text, then the system's reason.
        QCOMPARE(script.texts(), std::vector<std::string>{
                                     "Data-Download not successful.\nNo such file or directory"});
        QVERIFY(s.viewer.ButtonClose->isEnabled());
        QVERIFY(!s.viewer.ButtonExc1->isEnabled());
        QVERIFY(!s.viewer.LabelWait->isVisible());
    }

    void closeThenShowAgainStartsAfresh() {
        TempDir out;
        Shown s(kAb, "SELECT * FROM AB", form3Settings(), out.path());
        s.show();
        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        s.viewer.ButtonClose->click();
        QVERIFY(!s.viewer.isVisible());
        QVERIFY(!s.viewer.ButtonClose->isEnabled());
        // A closed viewer lets go of the rows.
        QCOMPARE(s.viewer.DBGrid1->model()->rowCount(), 0);
        s.show();
        QVERIFY(s.viewer.ButtonClose->isEnabled());
        QVERIFY(s.viewer.ButtonExc1->isEnabled());
        QCOMPARE(s.viewer.DBGrid1->model()->rowCount(), 2);
    }

    // Ctrl+F, Enter, F3, Shift+F3 and Esc, by keyboard alone: the match is
    // made current and shown, the search goes on from the start past the
    // last cell and says so, "Not found" is said in the bar, and Esc gives
    // the focus and the room back to the grid.
    void findByKeyboardAlone() {
        TempDir out;
        Shown s(
            "CREATE TABLE T (A TEXT, B TEXT);"
            "INSERT INTO T VALUES ('alpha', 'x'), ('beta', 'Alphabet'), ('gamma', 'ALPHA');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        QApplication::setActiveWindow(&s.viewer);
        s.viewer.DBGrid1->setFocus();
        const QRect designed = s.viewer.DBGrid1->geometry();
        ui::FindBar& bar = *s.viewer.FindBar1;
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar.isVisible());
        QCOMPARE(QApplication::focusWidget(), bar.FindText);
        QVERIFY(s.viewer.DBGrid1->geometry().bottom() < bar.geometry().top());
        QTest::keyClicks(bar.FindText, "alpha");
        auto current = [&s] {
            const QModelIndex i = s.viewer.DBGrid1->currentIndex();
            return QPoint(i.column(), i.row());
        };
        // From the current cell (the first) onwards: part of a cell, any case.
        QTest::keyClick(bar.FindText, Qt::Key_Return);
        QTRY_VERIFY(!bar.searching());
        QCOMPARE(current(), QPoint(1, 1));
        QVERIFY(s.viewer.isVisible());  // Enter found, it did not close the window
        QTest::keyClick(bar.FindText, Qt::Key_F3);
        QTRY_VERIFY(!bar.searching());
        QCOMPARE(current(), QPoint(1, 2));
        QCOMPARE(bar.FindSaid->text(), QString());
        QTest::keyClick(bar.FindText, Qt::Key_F3);
        QTRY_VERIFY(!bar.searching());
        QCOMPARE(current(), QPoint(0, 0));
        QCOMPARE(bar.FindSaid->text(), QString("Went on from the start"));
        QTest::keyClick(bar.FindText, Qt::Key_F3, Qt::ShiftModifier);
        QTRY_VERIFY(!bar.searching());
        QCOMPARE(current(), QPoint(1, 2));
        QCOMPARE(bar.FindSaid->text(), QString("Went on from the end"));
        QTest::keyClicks(bar.FindText, "zzz");
        QTest::keyClick(bar.FindText, Qt::Key_Return);
        QTRY_VERIFY(!bar.searching());
        QCOMPARE(bar.FindSaid->text(), QString("Not found"));
        QCOMPARE(current(), QPoint(1, 2));
        QTest::keyClick(bar.FindText, Qt::Key_Escape);
        QVERIFY(!bar.isVisible());
        QVERIFY(s.viewer.isVisible());  // Esc closed the bar, not the window
        QCOMPARE(QApplication::focusWidget(), s.viewer.DBGrid1);
        QCOMPARE(s.viewer.DBGrid1->geometry(), designed);
    }

    // The search goes through the cells in the order shown (a moved column
    // where it stands) and gets back to the cell it started from when that
    // is the only match, at either end of the grid.
    void findGoesRoundTheCellsAsShown_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QPoint>("from");  // column, row in the model
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QPoint>("found");
        QTest::addColumn<QString>("said");
        // Shown: C A B (C moved to the front).
        QTest::newRow("only match, the last cell shown")
            << "b3" << QPoint(1, 2) << true << QPoint(1, 2) << "Went on from the start";
        QTest::newRow("only match, the first cell shown")
            << "c1" << QPoint(2, 0) << false << QPoint(2, 0) << "Went on from the end";
        QTest::newRow("next as shown, not as stored")
            << "x" << QPoint(0, 0) << true << QPoint(0, 1) << "";
        QTest::newRow("before as shown") << "x" << QPoint(2, 1) << false << QPoint(2, 0) << "";
        QTest::newRow("from the first shown, back past it")
            << "b" << QPoint(2, 0) << false << QPoint(1, 2) << "Went on from the end";
    }
    void findGoesRoundTheCellsAsShown() {
        QFETCH(QString, wanted);
        QFETCH(QPoint, from);
        QFETCH(bool, forward);
        QFETCH(QPoint, found);
        QFETCH(QString, said);
        TempDir out;
        Shown s(
            "CREATE TABLE T (A TEXT, B TEXT, C TEXT);"
            "INSERT INTO T VALUES ('a1', 'b1', 'x c1'), ('x a2', 'b2', 'c2'), ('a3', 'b3', 'c3');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        s.viewer.DBGrid1->horizontalHeader()->moveSection(2, 0);
        QTableView& grid = *s.viewer.DBGrid1;
        grid.setCurrentIndex(grid.model()->index(from.y(), from.x()));
        ui::FindBar& bar = *s.viewer.FindBar1;
        bar.open();
        bar.FindText->setText(wanted);
        forward ? bar.findNext() : bar.findPrevious();
        QTRY_VERIFY(!bar.searching());
        QCOMPARE(QPoint(grid.currentIndex().column(), grid.currentIndex().row()), found);
        QCOMPARE(bar.FindSaid->text(), said);
    }

    // What is matched: the text the grid shows, the whole cell or a part,
    // the letter case as asked.
    void findMatchesWhatTheGridShows_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("foundRow");  // -1: not found
        QTest::newRow("a number as shown") << "770,11" << true << false << 1;
        QTest::newRow("a date as shown") << "20.11.2018" << true << false << 2;
        QTest::newRow("part of a cell") << "0,1" << false << false << 1;
        QTest::newRow("not the whole cell") << "770" << true << false << -1;
        QTest::newRow("case ignored") << "grüsse" << false << false << 3;
        QTest::newRow("case ignored beyond ASCII") << "ÄRGER" << true << false << 4;
        QTest::newRow("case matched") << "grüsse" << false << true << -1;
    }
    void findMatchesWhatTheGridShows() {
        QFETCH(QString, wanted);
        QFETCH(bool, wholeCell);
        QFETCH(bool, matchCase);
        QFETCH(int, foundRow);
        text::applyStartupFormats();
        TempDir out;
        Shown s(
            "CREATE TABLE T (W DOUBLE, D DATE, N TEXT);"
            "INSERT INTO T VALUES (1, NULL, 'first'), (770.11, NULL, NULL),"
            "(NULL, '2018-11-20', NULL), (NULL, NULL, 'Viele Grüsse'), (NULL, NULL, 'ärger');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        ui::FindBar& bar = *s.viewer.FindBar1;
        bar.open();
        bar.FindText->setText(wanted);
        bar.FindWhere->setCurrentIndex(wholeCell ? 1 : 0);
        bar.MatchCase->setChecked(matchCase);
        bar.findNext();
        QTRY_VERIFY(!bar.searching());
        if (foundRow < 0) {
            QCOMPARE(bar.FindSaid->text(), QString("Not found"));
            QCOMPARE(s.viewer.DBGrid1->currentIndex().row(), 0);
        } else {
            QCOMPARE(s.viewer.DBGrid1->currentIndex().row(), foundRow);
        }
    }

    // The record line tells the current row and how many rows the view
    // holds, grouped as the program groups counts; a search past a slice
    // of cells (100,000) goes on between the window's events.
    void theRecordLineFollowsTheCurrentRow() {
        text::applyStartupFormats();
        TempDir out;
        Shown s(
            "CREATE TABLE M AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 120000) SELECT i AS A FROM n;",
            "SELECT * FROM M", form3Settings(), out.path());
        s.show();
        QCOMPARE(s.viewer.LabelRecord->text(), QString("Row 1 of 120.000"));
        ui::FindBar& bar = *s.viewer.FindBar1;
        bar.open();
        bar.FindText->setText("119999");
        bar.FindWhere->setCurrentIndex(1);
        int eventsMeanwhile = 0;
        QTimer meanwhile;
        connect(&meanwhile, &QTimer::timeout, [&eventsMeanwhile] { ++eventsMeanwhile; });
        meanwhile.start(0);
        bar.findNext();
        QVERIFY(bar.searching());  // more than one slice: not done at once
        QTRY_VERIFY(!bar.searching());
        meanwhile.stop();
        QVERIFY(eventsMeanwhile >= 1);
        QCOMPARE(s.viewer.LabelRecord->text(), QString("Row 119.999 of 120.000"));
    }

    // Texts sort as a German operator reads them: an umlaut beside its
    // vowel, letter case after the letters, empty cells first.
    void textsSortInTheOperatorsLanguage() {
        TempDir out;
        Shown s(
            "CREATE TABLE T (N INTEGER, W TEXT);"
            "INSERT INTO T VALUES (1, 'Zebra'), (2, 'Öl'), (3, 'ärger'), (4, 'apfel'), (5, ''),"
            "(6, 'Ärger'), (7, 'ol'), (8, '10'), (9, 'Apfel'), (10, '9'), (11, 'Arger'),"
            "(12, NULL), (13, 'Ol');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        s.viewer.sort(1, false);
        QTRY_VERIFY(!s.viewer.sorting());
        QStringList shown;
        for (int row = 0; row < s.viewer.DBGrid1->model()->rowCount(); ++row) {
            shown << s.viewer.DBGrid1->model()->index(row, 1).data().toString();
        }
        QCOMPARE(shown, QStringList({"", "", "10", "9", "apfel", "Apfel", "Arger", "ärger", "Ärger",
                                     "ol", "Ol", "Öl", "Zebra"}));
    }

    // A text whose key runs past the first guess of its size (long runs of
    // capital umlauts, ß and ẞ, a ligature, other scripts) is keyed whole:
    // texts that differ only in the accent or the case of their last letter
    // (told at the end of a key, after every letter's base) are ordered by
    // it.
    void longCollationKeysAreKeptWhole() {
        const text::CollationKey key = operatorsCollation();
        auto keyOf = [&key](const std::string& text) {
            std::string k;
            key(text, k);
            return k;
        };
        auto times = [](const std::string& part, int n) {
            std::string s;
            for (int i = 0; i < n; ++i) {
                s += part;
            }
            return s;
        };
        for (const std::string& run : {times("Ä", 300), times("ÖÜ", 200), times("ßẞ", 200),
                                       times("ﬃ", 300), times("日本", 200), times("Ä😀", 150)}) {
            const std::string a = keyOf(run + "a");
            QVERIFY2(a < keyOf(run + "ä"), run.substr(0, 12).c_str());
            QVERIFY2(a < keyOf(run + "A"), run.substr(0, 12).c_str());
            QVERIFY2(keyOf(run) < a, run.substr(0, 12).c_str());
        }
    }

    // Filter by selection: the current cell's value, its column's kind
    // deciding what is offered; filters add up, a sort keeps them and they
    // keep the sort; find, copy and the record line see the rows shown,
    // TXT-Transfer writes them in the order read; a new showing is
    // unfiltered.
    void filterBySelectionNarrowsWhatEveryActionSees() {
        text::applyStartupFormats();
        TempDir out;
        Shown s(
            "CREATE TABLE T (N INTEGER, S TEXT, P DOUBLE, D DATE);"
            "INSERT INTO T VALUES (1, 'Ulm', 1.5, '2018-11-20'), (2, 'ulm', 2.25, '2019-01-05'),"
            "(3, 'Müller', NULL, '2017-12-31'), (4, 'MÜLLER', 1.5, NULL),"
            "(5, 'Muller', 0.75, '2018-11-20'), (6, 'Ulm & Co', 3, '2020-02-29');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        QTableView* grid = s.viewer.DBGrid1;
        const QAbstractItemModel* model = grid->model();
        const QStringList sorts = {"Copy", "Sort Ascending", "Sort Descending"};
        const QStringList last = {"Export to Excel"};
        auto at = [&](int row, int column) { grid->setCurrentIndex(model->index(row, column)); };

        at(0, 1);
        QCOMPARE(menuEntries(s.viewer),
                 sorts +
                     QStringList({"Equals \"Ulm\"", "Does Not Equal \"Ulm\"", "[Remove Filter]"}) +
                     last);
        QVERIFY(choose(s.viewer, "Equals \"Ulm\""));
        QCOMPARE(columnShown(s.viewer, 0), QString("1|2"));
        QCOMPARE(s.viewer.LabelRecord->text(), QString("Row 1 of 2 (Filtered)"));
        QCOMPARE(grid->currentIndex(), model->index(0, 1));
        // A second filter on top, by a number's bound.
        at(1, 2);
        QCOMPARE(menuEntries(s.viewer),
                 sorts +
                     QStringList({"Equals \"2,25\"", "Does Not Equal \"2,25\"",
                                  "Less Than or Equal To 2,25", "Greater Than or Equal To 2,25",
                                  "Remove Filter"}) +
                     last);
        QVERIFY(choose(s.viewer, "Less Than or Equal To 2,25"));
        at(0, 2);
        QVERIFY(choose(s.viewer, "Greater Than or Equal To 1,5"));
        QCOMPARE(columnShown(s.viewer, 0), QString("1|2"));
        QVERIFY(choose(s.viewer, "Does Not Equal \"1,5\""));
        QCOMPARE(columnShown(s.viewer, 0), QString("2"));
        QCOMPARE(s.viewer.LabelRecord->text(), QString("Row 1 of 1 (Filtered)"));
        QVERIFY(choose(s.viewer, "Remove Filter"));
        QCOMPARE(columnShown(s.viewer, 0), QString("1|2|3|4|5|6"));
        QCOMPARE(s.viewer.LabelRecord->text(), QString("Row 1 of 6"));

        // Letter case aside, accents not; a value's "&" shown as itself.
        at(2, 1);
        QVERIFY(choose(s.viewer, "Equals \"Müller\""));
        QCOMPARE(columnShown(s.viewer, 0), QString("3|4"));
        // The sort orders every row; the filter stays, and removing it shows
        // every row in the sort's order.
        s.viewer.sort(2, true);
        QTRY_VERIFY2_WITH_TIMEOUT(!s.viewer.sorting(), "the sort did not end within 10 s", 10'000);
        QCOMPARE(columnShown(s.viewer, 0), QString("4|3"));
        QVERIFY(choose(s.viewer, "Remove Filter"));
        QCOMPARE(columnShown(s.viewer, 0), QString("6|2|1|4|5|3"));
        at(0, 1);
        QCOMPARE(menuEntries(s.viewer).mid(3, 1), QStringList({"Equals \"Ulm && Co\""}));
        // A blank cell offers the blank tests; a filter keeps the sort.
        at(5, 2);
        QCOMPARE(menuEntries(s.viewer),
                 sorts + QStringList({"Is Blank", "Is Not Blank", "[Remove Filter]"}) + last);
        QVERIFY(choose(s.viewer, "Is Not Blank"));
        QCOMPARE(columnShown(s.viewer, 0), QString("6|2|1|4|5"));
        at(0, 3);
        QVERIFY(choose(s.viewer, "Less Than or Equal To 29.02.2020"));
        QCOMPARE(columnShown(s.viewer, 0), QString("6|2|1|5"));
        at(1, 3);
        QVERIFY(choose(s.viewer, "Greater Than or Equal To 05.01.2019"));
        QCOMPARE(columnShown(s.viewer, 0), QString("6|2"));

        // Find, select-all and copy see the rows shown alone.
        ui::FindBar& bar = *s.viewer.FindBar1;
        bar.open();
        bar.FindText->setText("Muller");
        bar.findNext();
        QTRY_VERIFY2_WITH_TIMEOUT(!bar.searching(), "the find did not end within 10 s", 10'000);
        QCOMPARE(bar.FindSaid->text(), QString("Not found"));
        bar.close();
        grid->selectAll();
        ui::copySelection(grid, nullptr);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("6\tUlm & Co\t3\t29.02.2020\r\n2\tulm\t2,25\t05.01.2019\r\n"));

        // TXT-Transfer: the rows shown, in the order read, and the box says so.
        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        QCOMPARE(readBytes(s.viewer.exportFile()),
                 std::string("N;S;P;D;\r\n2;ulm;2,25;05.01.2019;\r\n6;Ulm & Co;3;29.02.2020;\r\n"));
        QTRY_VERIFY2_WITH_TIMEOUT(script.texts().size() == 1,
                                  "the export's box was not answered within 10 s", 10'000);
        QVERIFY2(QString::fromStdString(script.texts().at(0))
                     .endsWith("A filter is on: the file holds the 2 of 6 rows the filter shows."),
                 script.texts().at(0).c_str());

        // A new showing shows every row, as read.
        s.viewer.ButtonClose->click();
        s.show();
        QCOMPARE(columnShown(s.viewer, 0), QString("1|2|3|4|5|6"));
        QCOMPARE(s.viewer.LabelRecord->text(), QString("Row 1 of 6"));
        QVERIFY(menuEntries(s.viewer).contains("[Remove Filter]"));
    }

    // A filter that leaves no row: no cell is current, the record line says
    // so, and "Remove Filter" is still offered and shows every row again.
    void aFilterThatLeavesNoRowCanBeRemoved() {
        text::applyStartupFormats();
        TempDir out;
        Shown s("CREATE TABLE T (S TEXT);INSERT INTO T VALUES ('Ulm'), ('Bonn');",
                "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        QVERIFY(choose(s.viewer, "Equals \"Ulm\""));
        QVERIFY(choose(s.viewer, "Does Not Equal \"Ulm\""));
        QCOMPARE(s.viewer.DBGrid1->model()->rowCount(), 0);
        QVERIFY(!s.viewer.DBGrid1->currentIndex().isValid());
        QVERIFY2(menuEntries(s.viewer).contains("Remove Filter"),
                 qPrintable(menuEntries(s.viewer).join(" | ")));
        QVERIFY(choose(s.viewer, "Remove Filter"));
        QCOMPARE(columnShown(s.viewer, 0), QString("Ulm|Bonn"));
    }

    // Past the first block of rows the grid is told of: a filter looks at
    // every row, the record line counts the rows left, and the export writes
    // just those.
    void aFilterSeesTheRowsPastTheFirstBlock() {
        text::applyStartupFormats();
        TempDir out;
        const int rows = RowSetModel::kRowsAtOnce + 2;
        Shown s(numberColumn(rows), "SELECT A FROM T", form3Settings(), out.path());
        s.show();
        QVERIFY(choose(s.viewer, "Does Not Equal \"1\""));
        const QString left = QString::fromStdString(text::countText(std::size_t(rows - 1)));
        QCOMPARE(s.viewer.LabelRecord->text(), "Row 1 of " + left + " (Filtered)");
        QVERIFY(!s.viewer.LabelStep->isVisible());
        // Ctrl+End completes the grid and goes to the last row shown.
        s.viewer.DBGrid1->setFocus();
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(s.viewer.DBGrid1->currentIndex().data().toString(), QString::number(rows));
        QCOMPARE(s.viewer.LabelRecord->text(), "Row " + left + " of " + left + " (Filtered)");
        QVERIFY(choose(s.viewer, "Greater Than or Equal To " + QString::number(rows)));
        QCOMPARE(columnShown(s.viewer, 0), QString::number(rows));
        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        QCOMPARE(readBytes(s.viewer.exportFile()), "A;\r\n" + std::to_string(rows) + ";\r\n");
        QTRY_VERIFY2_WITH_TIMEOUT(script.texts().size() == 1,
                                  "the export's box was not answered within 10 s", 10'000);
        s.viewer.ButtonClose->click();
    }

    // Two activities at once: a find still going through a large view when
    // the rows shown change (Remove Filter, a filter's end) stops there, its
    // cells no longer the ones shown; a find afterwards looks at the rows
    // shown now.
    void otherRowsShownEndAFindStillSearching() {
        text::applyStartupFormats();
        TempDir out;
        const int rows = RowSetModel::kRowsAtOnce + 2;
        Shown s(numberColumn(rows), "SELECT A FROM T", form3Settings(), out.path());
        s.show();
        QVERIFY(choose(s.viewer, "Does Not Equal \"1\""));
        ui::FindBar& bar = *s.viewer.FindBar1;
        bar.open();
        bar.FindText->setText("none such");
        bar.findNext();
        QVERIFY(bar.searching());  // a slice at a time, between the window's events
        s.viewer.removeFilters();
        QVERIFY(!bar.searching());
        QCOMPARE(bar.FindSaid->text(), QString());
        // The whole cell "1": the row the filter had left out is shown again.
        bar.FindText->setText("1");
        bar.FindWhere->setCurrentIndex(1);
        bar.findNext();
        QTRY_VERIFY2_WITH_TIMEOUT(!bar.searching(), "the find did not end within 10 s", 10'000);
        QCOMPARE(s.viewer.DBGrid1->currentIndex(), s.viewer.DBGrid1->model()->index(0, 0));
        QCOMPARE(bar.FindSaid->text(), QString("Went on from the start"));
        s.viewer.ButtonClose->click();
    }

    // "Export to Excel" (Ctrl+E, the menu's last entry) writes what the view
    // shows, typed: the rows a filter leaves in the sorted order, the columns
    // as dragged; its box is worded as TXT-Transfer's and says the filter's
    // count; the TXT file is not touched and TXT-Transfer stays as it was.
    void exportToExcelWritesWhatTheViewShows() {
        text::applyStartupFormats();
        TempDir out;
        Shown s(
            "CREATE TABLE T (A INTEGER, B TEXT, D DATE);"
            "INSERT INTO T VALUES (10, 'b', '2018-11-20'), (2, '007', '2019-01-05'),"
            "(NULL, 'b', '2017-12-31'), (3, 'c', NULL);",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        QTableView* grid = s.viewer.DBGrid1;
        QCOMPARE(menuEntries(s.viewer).last(), QString("Export to Excel"));
        s.viewer.sort(0, true);
        QTRY_VERIFY2_WITH_TIMEOUT(!s.viewer.sorting(), "the sort did not end within 10 s", 10'000);
        grid->setCurrentIndex(grid->model()->index(1, 1));  // B of A = 3: "c"
        QVERIFY(choose(s.viewer, "Does Not Equal \"c\""));
        // Each column's width goes with it where it is dragged.
        for (const auto& [column, pixels] : {std::pair{0, 100}, {1, 200}, {2, 300}}) {
            grid->setColumnWidth(column, pixels);
        }
        grid->horizontalHeader()->moveSection(2, 0);
        ModalScript script;
        script.ok();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(exportEnded(s.viewer));
        QTRY_VERIFY2_WITH_TIMEOUT(script.texts().size() == 1,
                                  "the export's box was not answered within 10 s", 10'000);
        QVERIFY(script.unexpected().empty());
        const std::filesystem::path file = out.path() / "ettifn_withoutbelnr1.xlsx";
        QCOMPARE(s.viewer.workbookFile(), file);
        QCOMPARE(script.texts().at(0),
                 "Data-Download successful. Have a look to " + files::pathToUtf8(file) +
                     "  .\nA filter is on: the file holds the 3 of 4 rows the filter shows.");
        std::string read;
        try {
            read = testing_support::readWorkbook(file);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        const std::string rows = read.substr(read.find('\n', read.find("widths")) + 1);
        QCOMPARE(read.substr(0, read.find('\n')), std::string("sheet ettifn_withoutbelnr1 "
                                                              "frozen=A2 filter=A1:C4"));
        // 300, 100 and 200 pixels as Excel stores them, in characters.
        const std::size_t widths = read.find("widths");
        QCOMPARE(QString::fromStdString(read.substr(widths, read.find('\n', widths) - widths)),
                 QString("widths 43 14 29"));
        QCOMPARE(rows, std::string("s:D[bold] | s:A[bold] | s:B[bold]\n"
                                   "d:2018-11-20T00:00:00[dd.mm.yyyy] | n:10[0] | s:b\n"
                                   "d:2019-01-05T00:00:00[dd.mm.yyyy] | n:2[0] | s:007\n"
                                   "d:2017-12-31T00:00:00[dd.mm.yyyy] | empty | s:b\n"));
        QVERIFY(!std::filesystem::exists(s.viewer.exportFile()));
        QVERIFY(s.viewer.ButtonExc1->isEnabled() && s.viewer.ButtonClose->isEnabled());
        s.viewer.ButtonClose->click();
    }

    // A click on a column's title sorts by it, a second one descending:
    // numbers as numbers, dates as dates, empty cells first, equal cells in
    // their order, so sorting by B and then by A sorts by both. Copying
    // follows the order shown; the export keeps the order read.
    void aClickOnATitleSortsByItsColumn() {
        text::applyStartupFormats();
        TempDir out;
        Shown s(
            "CREATE TABLE T (A INTEGER, B TEXT, D DATE);"
            "INSERT INTO T VALUES (10, 'b', '2018-11-20'), (2, 'a', '2019-01-05'),"
            "(NULL, 'b', '2017-12-31'), (2, 'B', NULL), (10, 'a', '2018-02-01');",
            "SELECT * FROM T", form3Settings(), out.path());
        s.show();
        auto shown = [&s](int column) {
            QStringList cells;
            for (int row = 0; row < s.viewer.DBGrid1->model()->rowCount(); ++row) {
                cells << s.viewer.DBGrid1->model()->index(row, column).data().toString();
            }
            return cells.join('|');
        };
        // While it sorts the wait label shows and the buttons wait; then
        // they are as before.
        auto click = [&s](int column) {
            s.viewer.sortBy(column);
            QVERIFY(s.viewer.sorting());
            QVERIFY(s.viewer.LabelWait->isVisible());
            QVERIFY(!s.viewer.ButtonClose->isEnabled() && !s.viewer.ButtonExc1->isEnabled());
            QTRY_VERIFY(!s.viewer.sorting());
            QVERIFY(!s.viewer.LabelWait->isVisible());
            QVERIFY(s.viewer.ButtonClose->isEnabled() && s.viewer.ButtonExc1->isEnabled());
        };
        click(0);
        QCOMPARE(shown(0), QString("|2|2|10|10"));
        QCOMPARE(s.viewer.DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        click(0);
        QCOMPARE(shown(0), QString("10|10|2|2|"));
        QCOMPARE(s.viewer.DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        click(2);
        QCOMPARE(shown(2), QString("|31.12.2017|01.02.2018|20.11.2018|05.01.2019"));
        // By B (letter case ignored, equal ones in their order), then by A.
        click(1);
        click(0);
        QCOMPARE(shown(0) + " / " + shown(1), QString("|2|2|10|10 / b|a|B|a|b"));

        s.viewer.DBGrid1->setFocus();
        s.viewer.DBGrid1->selectAll();
        QTest::keyClick(s.viewer.DBGrid1, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.startsWith("\tb\t31.12.2017\r\n2\ta\t05.01.2019\r\n"), qPrintable(copied));

        ModalScript script;
        script.ok();
        s.viewer.ButtonExc1->click();
        QVERIFY(exportEnded(s.viewer));
        QCOMPARE(readBytes(s.viewer.exportFile()),
                 std::string("A;B;D;\r\n10;b;20.11.2018;\r\n2;a;05.01.2019;\r\n;b;31.12.2017;\r\n"
                             "2;B;;\r\n10;a;01.02.2018;\r\n"));
        // By keyboard alone: the Menu key on a cell of A, "Sort Descending".
        QApplication::setActiveWindow(&s.viewer);
        s.viewer.DBGrid1->setFocus();
        s.viewer.DBGrid1->setCurrentIndex(s.viewer.DBGrid1->model()->index(0, 0));
        // The Menu key, as the window system delivers it on X and Windows (the
        // offscreen platform has no such key): a context menu asked for by
        // keyboard on the focused grid. It pops up and the handler returns.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                  s.viewer.DBGrid1->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(s.viewer.DBGrid1, &menuKey);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu, "no context menu popped up");
        QStringList offered;
        for (const QAction* a : menu->actions()) {
            if (a->isVisible()) {
                offered << a->text();
            }
        }
        // The current cell is blank: the filters for a blank cell.
        QCOMPARE(offered, QStringList({"Copy", "Sort Ascending", "Sort Descending", "Is Blank",
                                       "Is Not Blank", "Remove Filter", "Export to Excel"}));
        for (int i = 0;
             i < 4 && (!menu->activeAction() || menu->activeAction()->text() != "Sort Descending");
             ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
        }
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(!s.viewer.sorting(), "the sort did not end within 10 s", 10'000);
        QCOMPARE(shown(0), QString("10|10|2|2|"));
        // Then, on the first row's 10, the menu by keyboard again (Shift+F10 on Windows
        // reaches the grid as the Menu key does) and 'Equals "10"'.
        QApplication::sendEvent(s.viewer.DBGrid1, &menuKey);
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu, "no context menu popped up");
        for (int i = 0;
             i < 8 && (!menu->activeAction() || menu->activeAction()->text() != "Equals \"10\"");
             ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
        }
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(!s.viewer.filtering(), "the filter did not end within 10 s",
                                  10'000);
        QCOMPARE(shown(0), QString("10|10"));
        QCOMPARE(s.viewer.LabelRecord->text(), QString("Row 1 of 2 (Filtered)"));

        // A new showing shows the rows as read.
        s.viewer.ButtonClose->click();
        s.show();
        QCOMPARE(shown(0), QString("10|2||2|10"));
        QVERIFY(!s.viewer.DBGrid1->horizontalHeader()->isSortIndicatorShown());
    }
};

QTEST_MAIN(ViewerTest)
#include "viewer_test.moc"
