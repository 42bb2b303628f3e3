#pragma once
// Find in a grid, as Access's datasheet and Excel offer it: Ctrl+F opens a
// bar below the grid (no box), with the text to find, the whole cell or a
// part of it, and letter case ignored unless asked for. Enter or F3 goes to
// the next match, Shift+F3 to the one before; past the last cell it goes on
// from the first and says so; "Not found" is said in the bar; Esc closes it
// and gives the focus back to the grid. The texts are matched as the grid
// shows them (the process-wide formats: "770,11", "20.11.2018"), in the
// order it shows its rows and columns (a sorted view, a dragged column).
// The grid gives up the bar's height while the bar is open.
//
// A search of millions of cells goes on in slices between the window's
// events, so the window keeps painting and answering.

#include <QFrame>
#include <QRect>
#include <optional>
#include <vector>

#include "text/cell_match.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace ui {

class FindBar : public QFrame {
    Q_OBJECT
  public:
    // `grid`'s model hands out its cells' texts (CellTexts). On two rows
    // where the grid is narrow.
    FindBar(QTableView* grid, bool twoRows);

    QLineEdit* FindText;
    QComboBox* FindWhere;  // "Part of the cell", "Whole cell"
    QCheckBox* MatchCase;
    QLabel* FindSaid;  // "Not found", that it went on from the start

    void open();
    void close();
    void findNext() { find(true); }
    void findPrevious() { find(false); }
    bool searching() const { return search_.has_value(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Search {
        text::CellMatch match;
        bool forward;
        long long next;  // the next cell to look at, in shown order
        long long looked = 0;
        bool wrapped = false;
        // By column: whether its cells may hold what is looked for.
        std::vector<bool> searched;
    };
    void find(bool forward);
    void goOn();
    void say(const QString& text);
    long long cellCount() const;

    QTableView* grid_;
    QRect gridPlace_;  // the grid's place while the bar is closed
    std::optional<Search> search_;
    int generation_ = 0;  // a new search ends the one before
};

}  // namespace ui
