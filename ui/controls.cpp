#include "controls.h"

#include <QFrame>
#include <QLabel>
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

}  // namespace ui
