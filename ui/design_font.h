#pragma once

class QWidget;

namespace ui {

// The windows are laid out for a 9-point font at 96 dots per inch (12 px):
// the Windows UI font, else one of the same narrow metrics.
void useDesignFont(QWidget* window);

}  // namespace ui
