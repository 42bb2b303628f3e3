#pragma once
// What a viewer tells while it fits its columns to every row, before it is
// shown: the rows measured so far, and once when the columns are fitted. The
// window that opened it shows the count meanwhile.

#include <cstddef>
#include <functional>

namespace ui {

struct FitProgress {
    std::function<void(std::size_t rows)> measured;
    std::function<void()> fitted;
};

}  // namespace ui
