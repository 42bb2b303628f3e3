#pragma once
// The entries of a viewer's context menu that filter by selection, as an
// Access datasheet's: `Equals "Ulm"`, `Does Not Equal "Ulm"`, for a number,
// date or time also `Less Than or Equal To 5` and `Greater Than or Equal To
// 5`, for a blank cell `Is Blank` and `Is Not Blank` instead, and `Remove
// Filter` last. They name the current cell's value as the grid shows it.

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "rows/row_filter.h"

class QAction;
class QWidget;

class FilterActions : public QObject {
    Q_OBJECT
  public:
    // Adds the entries to `grid`'s actions, after those it has.
    explicit FilterActions(QWidget* grid);

    // The current cell: its field, its row of the set, and its column.
    struct Cell {
        std::size_t field;
        std::uint32_t row;
        const rows::Column* column;
    };
    // The entries for `cell`, showing `shown`, or none but "Remove Filter"
    // (no cell is current); "Remove Filter" can be chosen while a filter is
    // on.
    void offerFor(std::optional<Cell> cell, const QString& shown, bool filtered);

    // What a menu entry shows of a value: cut short with "…" when long, on
    // one line, an ampersand as itself.
    static QString menuValue(const QString& shown);

  signals:
    void filterChosen(const rows::RowFilter& filter);
    void removeChosen();

  private:
    static constexpr std::size_t kTests = 6;  // rows::FilterTest's
    static_assert(static_cast<std::size_t>(rows::FilterTest::IsNotBlank) + 1 == kTests);
    std::array<QAction*, kTests> tests_{};
    QAction* remove_;
    rows::RowFilter offered_;
};
