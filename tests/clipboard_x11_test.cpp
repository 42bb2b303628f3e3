// Copied cells as other programs on a real X display paste them: xclip asks
// for the clipboard as a program without Qt does. Runs under Xvfb.

#include <QApplication>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "grid_copy.h"

class ClipboardX11Test : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QStandardItemModel* model = new QStandardItemModel(2, 2, &grid_);
        const char* cells[2][2] = {{"4000000001", "770,11"}, {"Grüße", "a;b"}};
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                model->setItem(r, c, new QStandardItem(QString::fromUtf8(cells[r][c])));
            }
        }
        grid_.setModel(model);
        ui::allowCopy(&grid_, nullptr);
        grid_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid_));
        grid_.selectAll();
        ui::copySelection(&grid_, nullptr);
    }

    void otherProgramsPasteThePlainText_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("pasted");
        const QByteArray utf8 = QString::fromUtf8("4000000001\t770,11\r\nGrüße\ta;b\r\n").toUtf8();
        QTest::newRow("UTF8_STRING") << "UTF8_STRING" << utf8;
        QTest::newRow("text/plain") << "text/plain" << utf8;
        QTest::newRow("STRING (Latin-1)")
            << "STRING" << QString::fromUtf8("4000000001\t770,11\r\nGrüße\ta;b\r\n").toLatin1();
    }
    void otherProgramsPasteThePlainText() {
        QFETCH(QString, target);
        QFETCH(QByteArray, pasted);
        // The clipboard's owner is this program: it answers while xclip waits.
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"),
                    {QStringLiteral("-o"), QStringLiteral("-selection"),
                     QStringLiteral("clipboard"), QStringLiteral("-t"), target});
        QTRY_COMPARE_WITH_TIMEOUT(xclip.state(), QProcess::NotRunning, 10'000);
        QCOMPARE(xclip.exitCode(), 0);
        QCOMPARE(xclip.readAllStandardOutput(), pasted);
    }

  private:
    QTableView grid_;
};

QTEST_MAIN(ClipboardX11Test)
#include "clipboard_x11_test.moc"
