#include "controls.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace ui {

QPushButton* makeButton(QWidget* parent, const char* caption, const QRect& geometry,
                        const char* hint) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(geometry);
    if (hint) {
        button->setToolTip(QString::fromUtf8(hint));
    }
    return button;
}

QLabel* makeWaitLabel(QWidget* parent, int left, int top) {
    auto* label = new QLabel(QStringLiteral("Please, wait a Moment..."), parent);
    label->move(left, top);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    label->adjustSize();
    return label;
}

QFrame* makeSeparator(QWidget* parent, const QRect& geometry) {
    auto* line = new QFrame(parent);
    line->setGeometry(geometry);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

namespace {

class CtrlTabOut : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!(key->modifiers() & Qt::ControlModifier) ||
            (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)) {
            return false;
        }
        auto* grid = static_cast<QWidget*>(watched);
        for (QWidget* w = step(grid, back); w && w != grid; w = step(w, back)) {
            if (w->window() == grid->window() && (w->focusPolicy() & Qt::TabFocus) &&
                w->isEnabled() && w->isVisible()) {
                w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return true;
            }
        }
        return true;
    }

  private:
    static QWidget* step(QWidget* w, bool back) {
        return back ? w->previousInFocusChain() : w->nextInFocusChain();
    }
};

}  // namespace

void leaveWithCtrlTab(QAbstractItemView* grid) {
    grid->installEventFilter(new CtrlTabOut(grid));
}

void offerActionsInMenu(QAbstractItemView* grid) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid](QPoint at) {
        auto* menu = new QMenu(grid);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addActions(grid->actions());
        // A mouse's position is the viewport's.
        menu->popup(grid->viewport()->mapToGlobal(at));
    });
}

}  // namespace ui
