#include "check/result_files.h"

#include "check/result_grid.h"
#include "text/grid_file.h"
#include "text/text_file.h"

namespace check {

void saveGrid(const ResultGrid& grid, const std::filesystem::path& file) {
    text::TextFileWriter out(file);
    writeGrid(out, grid);
    out.close();
}

void saveStartStop(std::string_view startStamp, std::string_view stopStamp,
                   const std::filesystem::path& file) {
    text::TextFileWriter out(file);
    writeStartStop(out, startStamp, stopStamp);
    out.close();
}

void writeGrid(text::TextFileWriter& out, const ResultGrid& grid) {
    text::writeGridLines(out, grid.rowCount(), grid.columnCount(),
                         [&grid](int row, int column) { return grid.cell(row, column); });
}

void writeStartStop(text::TextFileWriter& out, std::string_view startStamp,
                    std::string_view stopStamp) {
    // "Start: <start>; Stop: <stop>"
    std::string line = "Start: ";
    line += startStamp;
    line += "; Stop: ";
    line += stopStamp;
    out.writeLine(line);
}

}  // namespace check
