#include "repaint.h"

#include <QWidget>

namespace ui {

void repaintAtOnce(QWidget* control) {
    // A hidden window cannot paint; repaint() would only warn then.
    if (control->isVisible()) {
        control->repaint();
    }
}

void setEnabledAtOnce(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    repaintAtOnce(control);
}

void setVisibleAtOnce(QWidget* control, bool visible) {
    control->setVisible(visible);
    if (QWidget* parent = control->parentWidget(); parent && !visible) {
        repaintAtOnce(parent);  // what the label covered shows again
    } else {
        repaintAtOnce(control);
    }
}

}  // namespace ui
