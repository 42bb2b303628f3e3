#pragma once
// The entries of a viewer's context menu that filter by selection, as an
// Access datasheet's: `Equals "Ulm"`, `Does Not Equal "Ulm"`, for a number,
// date or time also `Less Than or Equal To 5` and `Greater Than or Equal To
// 5`, for a blank cell `Is Blank` and `Is Not Blank` instead, and `Remove
// Filter` last. They name the current cell's value as the grid shows it.

#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "text/row_filter.h"

class QAction;
class QWidget;

class FilterActions : public QObject {
    Q_OBJECT
  public:
    // Adds the entries to `grid`'s actions, after those it has.
    explicit FilterActions(QWidget* grid);

    // The entries for a cell of `column` (of `kind`) showing `shown`, or
    // none but "Remove Filter" (no cell is current); "Remove Filter" can be
    // chosen while a filter is on.
    void offerFor(std::optional<std::size_t> column, text::ValueKind kind, const QString& shown,
                  bool filtered);

    // What a menu entry shows of a value: cut short with "…" when long, on
    // one line, an ampersand as itself.
    static QString menuValue(const QString& shown);

  signals:
    void filterChosen(const text::RowFilter& filter);
    void removeChosen();

  private:
    static constexpr std::size_t kTests = 6;  // text::FilterTest's
    std::array<QAction*, kTests> tests_{};
    QAction* remove_;
    text::RowFilter offered_;
};
