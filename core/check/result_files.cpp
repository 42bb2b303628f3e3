#include "check/result_files.h"

#include "check/result_grid.h"
#include "files/text_file.h"
#include "text/grid_file.h"

namespace check {

void saveGrid(const ResultGrid& grid, const std::filesystem::path& file) {
    files::TextFileWriter out(file);
    writeGrid(out, grid);
    out.close();
}

void saveStartStop(std::string_view startStamp, std::string_view stopStamp,
                   const std::filesystem::path& file) {
    files::TextFileWriter out(file);
    writeStartStop(out, startStamp, stopStamp);
    out.close();
}

void writeGrid(files::TextFileWriter& out, const ResultGrid& grid) {
    out.writeLine(std::to_string(grid.rowCount()));
    out.writeLine(std::to_string(grid.columnCount()));
    for (int r = 0; r < grid.rowCount(); ++r) {
        out.writeLine(
            text::gridRowLine(grid.columnCount(), [&grid, r](int c) { return grid.cell(r, c); }));
    }
}

void writeStartStop(files::TextFileWriter& out, std::string_view startStamp,
                    std::string_view stopStamp) {
    // "Start: <start>; Stop: <stop>"
    std::string line = "Start: ";
    line += startStamp;
    line += "; Stop: ";
    line += stopStamp;
    out.writeLine(line);
}

}  // namespace check
