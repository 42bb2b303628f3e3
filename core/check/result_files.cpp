#include "check/result_files.h"

#include "check/result_grid.h"
#include "text/grid_file.h"
#include "text/text_file.h"

namespace check {

void saveGrid(const ResultGrid& grid, const std::filesystem::path& file) {
    text::writeGridFile(file, grid.rowCount(), grid.columnCount(),
                        [&grid](int row, int column) { return grid.cell(row, column); });
}

void saveStartStop(std::string_view startStamp, std::string_view stopStamp,
                   const std::filesystem::path& file) {
    // "Start: <start>; Stop: <stop>"
    std::string line = "Start: ";
    line += startStamp;
    line += "; Stop: ";
    line += stopStamp;
    text::writeLines(file, {line});
}

}  // namespace check
