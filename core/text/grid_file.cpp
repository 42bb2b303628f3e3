#include "text/grid_file.h"

#include "text/quoting.h"

namespace text {

void appendGridCell(std::string& line, std::string_view cell) {
    bool quote = false;
    for (char c : cell) {
        if (static_cast<unsigned char>(c) <= 32 || c == '"' || c == ',') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        line.append(cell);
        return;
    }
    appendQuoted(line, cell);
}

std::string gridRowLine(int columnCount, const std::function<std::string(int)>& cell) {
    // A row of one empty cell would otherwise be an empty line, which reads
    // back as no row at all.
    if (columnCount == 1 && cell(0).empty()) {
        return "\"\"";
    }
    std::string line;
    for (int c = 0; c < columnCount; ++c) {
        if (c > 0) {
            line.push_back(',');
        }
        appendGridCell(line, cell(c));
    }
    return line;
}

}  // namespace text
