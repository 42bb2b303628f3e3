#include "workflow/row_export.h"

#include <string>

#include "odbc/query.h"
#include "text/semicolon_export.h"
#include "text/text_file.h"

namespace workflow {

void exportRows(odbc::Query& rows, const std::vector<std::size_t>& columnOrder,
                const std::filesystem::path& file) {
    rows.fetchAll();
    text::TextFileWriter out(file);
    std::string line;
    for (const std::size_t column : columnOrder) {
        text::appendExportField(line, rows.fieldNames()[column]);
    }
    out.writeLine(line);
    for (std::size_t row = 0; row < rows.recordCount(); ++row) {
        line.clear();
        for (const std::size_t column : columnOrder) {
            text::appendExportField(line, rows.value(row, column));
        }
        out.writeLine(line);
    }
    out.close();
}

}  // namespace workflow
