#include "workflow/row_export.h"

#include <string>

#include "files/text_file.h"
#include "rows/row_set.h"
#include "rows/shown_lately.h"
#include "text/semicolon_export.h"

namespace workflow {

void exportRows(const rows::RowSet& rows, const std::vector<std::size_t>& columnOrder,
                const std::filesystem::path& file, const std::function<void(std::size_t)>& written,
                const std::vector<bool>& kept) {
    constexpr std::size_t kToldEvery = 4096;
    if (written) {
        written(0);
    }
    files::TextFileWriter out(file);
    std::string line;
    std::string scratch;
    for (const std::size_t column : columnOrder) {
        text::appendExportField(line, rows.fieldNames()[column]);
    }
    out.writeLine(line);
    std::vector<rows::ShownLately> shown;
    for (std::size_t c = 0; c < rows.fieldCount(); ++c) {
        shown.emplace_back(rows.column(c));
    }
    std::size_t done = 0;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        if (!kept.empty() && !kept[row]) {
            continue;
        }
        line.clear();
        for (const std::size_t column : columnOrder) {
            text::appendExportField(line, shown[column].shown(row, scratch));
        }
        out.writeLine(line);
        if (written && ++done % kToldEvery == 0) {
            written(done);
        }
    }
    out.close();
}

}  // namespace workflow
