#include "check/result_grid.h"

namespace check {

std::string ResultGrid::cell(int row, int column) const {
    if (row < 0 || row >= rowCount_ || column < 0 || column >= kColumns) {
        return {};
    }
    if (row == 0) {
        return column == 0 ? "NR" : "ANLAGE";
    }
    if (column == 0) {
        return row <= diffCount() ? std::to_string(row) : std::string();
    }
    return row <= diffCount() ? std::string(listed_[static_cast<std::size_t>(row - 1)])
                              : std::string();
}

void ResultGrid::beginRun() {
    listed_.release();
}

void ResultGrid::appendListed(std::string_view installation) {
    listed_.append(installation);
    ++rowCount_;
}

}  // namespace check
