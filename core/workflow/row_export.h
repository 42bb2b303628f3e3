#pragma once
// "TXT-Transfer": every row of a detail view's result written to its export
// file, the names first, values in the order the grid shows its columns,
// each followed by ";". The lines go to the file as they are made, so a
// result of millions of rows needs no second copy of itself.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace rows {
class RowSet;
}

namespace workflow {

// Throws when the file cannot be written; the old file then stays as it
// was. `written` is told the rows written so far before the first and after
// every 4,096 rows. With `kept` (a bit a row) only the rows it marks are
// written, still in the order they were read in.
void exportRows(const rows::RowSet& rows, const std::vector<std::size_t>& columnOrder,
                const std::filesystem::path& file,
                const std::function<void(std::size_t rows)>& written = {},
                const std::vector<bool>& kept = {});

}  // namespace workflow
