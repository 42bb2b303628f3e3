#include "text/copied_cells.h"

#include <charconv>

#include "text/quoting.h"

namespace text {
namespace {

bool needsQuotes(std::string_view cell) {
    return cell.find_first_of("\t\r\n\"") != std::string_view::npos;
}

void appendHtmlEscaped(std::string& out, std::string_view cell) {
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\r':
                if (i + 1 < cell.size() && cell[i + 1] == '\n') {
                    ++i;
                }
                [[fallthrough]];
            case '\n':
                // A line break that stays inside its cell in Excel.
                out += "<br style=\"mso-data-placement:same-cell;\">";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

void CellCopier::beginRow() {
    if (!open_) {
        // Every cell is text to Excel, whatever it looks like, but those
        // given as numbers in a format's class (the format's literal
        // characters escaped as Excel writes them).
        out_.html =
            "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><head>"
            "<meta charset=\"utf-8\"><style>td {mso-number-format:\"\\@\";} "
            ".n {mso-number-format:\"0\";} .g {mso-number-format:General;} "
            ".d {mso-number-format:\"dd\\.mm\\.yyyy\";} "
            ".dt {mso-number-format:\"dd\\.mm\\.yyyy\\ hh\\:mm\\:ss\";} "
            ".t {mso-number-format:\"hh\\:mm\\:ss\";}"
            "</style></head><body><table>";
        open_ = true;
    } else {
        out_.plain += "\r\n";
        out_.html += "</tr>";
    }
    out_.html += "<tr>";
    firstCell_ = true;
}

void CellCopier::addCell(std::string_view cell, const CopiedType& type) {
    if (!firstCell_) {
        out_.plain += '\t';
    }
    firstCell_ = false;
    if (needsQuotes(cell)) {
        appendQuoted(out_.plain, cell);
    } else {
        out_.plain += cell;
    }
    if (type.format != CopiedType::Format::Text) {
        // The value in Excel's own form, locale-free; its format by a class
        // of the style sheet, as Excel copies its own cells.
        constexpr const char* kClasses[] = {"", "n", "g", "d", "dt", "t"};
        char value[32];
        const auto end = std::to_chars(value, value + sizeof value, type.value).ptr;
        out_.html += "<td class=";
        out_.html += kClasses[static_cast<std::size_t>(type.format)];
        out_.html += " x:num=\"";
        out_.html.append(value, end);
        out_.html += "\">";
    } else {
        out_.html += "<td>";
    }
    appendHtmlEscaped(out_.html, cell);
    out_.html += "</td>";
}

CopiedCells CellCopier::finish() {
    if (open_) {
        out_.plain += "\r\n";
        out_.html += "</tr></table></body></html>";
    }
    open_ = false;
    return std::move(out_);
}

}  // namespace text
