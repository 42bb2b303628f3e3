#pragma once
// "Export to Excel": the rows a detail view shows, in the order and the
// column order it shows them, as an Excel workbook, typed as Access exports a
// datasheet: numbers as numbers (a decimal column with its decimals as its
// number format), dates, times and date-times as Excel's dates in the German
// formats, Yes/No as Excel's TRUE and FALSE, texts as texts (leading zeros,
// long digit strings and texts that look like dates kept as they are), NULL
// as an empty cell. One header row
// of the field names, bold, frozen, with Excel's filter buttons; columns as
// wide as the view's. Rows past a sheet's limit go on to further sheets,
// each with the header. Written in constant memory (a row at a time to
// temporary files, assembled at the end) under a partial name, which takes
// the file's place once whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workflow/guarded.h"

namespace rows {
class RowSet;
}

namespace workflow {

// Excel's 1,048,576 rows a sheet, less the header.
inline constexpr std::size_t kRowsPerSheet = 1'048'575;

struct WorkbookColumn {
    std::size_t field = 0;  // of the row set
    int pixels = 64;        // as wide as the view shows it
};

struct WorkbookWritten {
    std::size_t rows = 0;
    std::size_t sheets = 0;
    // Texts longer than an Excel cell holds (32,767 characters), cut there.
    std::size_t textsCut = 0;
    // Texts holding U+FFFE or U+FFFF, which a workbook's XML cannot hold:
    // written with U+FFFD in their place.
    std::size_t textsMended = 0;
};

// What an export to a workbook came to: what it wrote, or why it wrote
// nothing (the file then stays as it was).
struct WorkbookOutcome {
    std::optional<Failure> failure;
    WorkbookWritten written;
};

// Writes the rows `shown` (rows of the set, in that order) of `columns` to
// `file`, its sheets named after the file. `written` is told the rows
// written so far every 4,096 rows and once all are written, before the
// workbook is packed (compressed into its file, the longest step), and may
// throw to stop; the file then stays as it was. Throws std::runtime_error
// with the library's and the system's words when the workbook cannot be
// written.
WorkbookWritten exportWorkbook(const rows::RowSet& rows, const std::vector<std::uint32_t>& shown,
                               const std::vector<WorkbookColumn>& columns,
                               const std::filesystem::path& file,
                               const std::function<void(std::size_t rows)>& written = {},
                               std::size_t rowsPerSheet = kRowsPerSheet);

}  // namespace workflow
