#include "filter_actions.h"

#include <QAction>
#include <QWidget>
#include <algorithm>

namespace {

constexpr qsizetype kLongestValue = 40;  // characters a menu entry shows

QString caption(rows::FilterTest test, const QString& value) {
    switch (test) {
        case rows::FilterTest::Equals:
            return QStringLiteral("Equals \"%1\"").arg(value);
        case rows::FilterTest::DoesNotEqual:
            return QStringLiteral("Does Not Equal \"%1\"").arg(value);
        case rows::FilterTest::AtMost:
            return QStringLiteral("Less Than or Equal To %1").arg(value);
        case rows::FilterTest::AtLeast:
            return QStringLiteral("Greater Than or Equal To %1").arg(value);
        case rows::FilterTest::IsBlank:
            return QStringLiteral("Is Blank");
        case rows::FilterTest::IsNotBlank:
            return QStringLiteral("Is Not Blank");
    }
    return {};
}

}  // namespace

FilterActions::FilterActions(QWidget* grid) : QObject(grid) {
    // In the order of the tests, which is Access's menu's.
    for (std::size_t t = 0; t < kTests; ++t) {
        const auto test = static_cast<rows::FilterTest>(t);
        tests_[t] = new QAction(grid);
        tests_[t]->setVisible(false);
        connect(tests_[t], &QAction::triggered, this, [this, test] {
            rows::RowFilter chosen = offered_;
            chosen.test = test;
            emit filterChosen(chosen);
        });
        grid->addAction(tests_[t]);
    }
    remove_ = new QAction(QStringLiteral("Remove Filter"), grid);
    remove_->setEnabled(false);
    connect(remove_, &QAction::triggered, this, &FilterActions::removeChosen);
    grid->addAction(remove_);
}

QString FilterActions::menuValue(const QString& shown) {
    QString value = shown;
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (value.size() > kLongestValue) {
        qsizetype kept = kLongestValue - 1;
        if (value.at(kept - 1).isHighSurrogate()) {
            --kept;  // not half a character
        }
        value = value.left(kept) + QChar(0x2026);
    }
    // A single "&" would mark the next letter as the entry's key.
    return value.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void FilterActions::offerFor(std::optional<Cell> cell, const QString& shown, bool filtered) {
    for (QAction* action : tests_) {
        action->setVisible(false);
    }
    if (cell) {
        // The cell's own value is filtered by, not its shown text, which
        // may round it.
        offered_ = {cell->field, rows::FilterTest::Equals, shown.toStdString(), cell->row};
        const QString named = menuValue(shown);
        for (const rows::FilterTest test : rows::testsOffered(*cell->column, cell->row)) {
            QAction* action = tests_[static_cast<std::size_t>(test)];
            action->setText(caption(test, named));
            action->setVisible(true);
        }
    }
    remove_->setEnabled(filtered);
}
