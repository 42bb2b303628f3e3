#include "design_font.h"

#include <QWidget>

namespace ui {

void useDesignFont(QWidget* window) {
    QFont font = window->font();
    font.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(12);
    window->setFont(font);
}

}  // namespace ui
