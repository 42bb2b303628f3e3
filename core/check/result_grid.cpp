#include "check/result_grid.h"

namespace check {

std::string_view ResultGrid::installationCell(int row) const {
    const auto index = static_cast<std::size_t>(row - 1);
    if (index < listed_.size()) {
        return listed_[index];
    }
    if (index < earlier_.size()) {
        return earlier_[index];
    }
    return {};
}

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
    return std::string(installationCell(row));
}

void ResultGrid::beginRun() {
    if (listed_.size() > 0) {
        text::TextList merged;
        for (std::size_t i = 0; i < listed_.size(); ++i) {
            merged.append(listed_[i]);
        }
        for (std::size_t i = listed_.size(); i < earlier_.size(); ++i) {
            merged.append(earlier_[i]);
        }
        earlier_ = std::move(merged);
        listed_.release();
    }
}

void ResultGrid::appendListed(std::string_view installation) {
    listed_.append(installation);
    ++rowCount_;
}

}  // namespace check
