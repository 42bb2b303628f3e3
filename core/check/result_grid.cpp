#include "check/result_grid.h"

#include <algorithm>
#include <utility>

namespace check {

std::string ResultGrid::cell(int row, int column) const {
    if (row < 0 || row >= rowCount_ || column < 0 || column >= kColumns) {
        return {};
    }
    if (row == 0) {
        return column == 0 ? "NR" : "ANLAGE";
    }
    if (row > diffCount()) {
        return {};
    }
    if (column == 0) {
        return std::to_string(row);
    }
    return std::string(listed(static_cast<std::size_t>(row - 1)));
}

std::string_view ResultGrid::listed(std::size_t index) const {
    if (index >= finished_) {
        return open_[index - finished_];
    }
    // The first block that ends after `index`.
    const auto block = static_cast<std::size_t>(
        std::upper_bound(ends_.begin(), ends_.end(), index) - ends_.begin());
    const std::size_t begin = block == 0 ? 0 : ends_[block - 1];
    return (*blocks_[block])[index - begin];
}

void ResultGrid::beginRun() {
    std::vector<ListedBlock>().swap(blocks_);
    std::vector<std::size_t>().swap(ends_);
    finished_ = 0;
    open_.release();
}

void ResultGrid::appendListed(std::string_view installation) {
    open_.append(installation);
    ++rowCount_;
}

ListedBlock ResultGrid::finishBlock() {
    if (open_.empty()) {
        return nullptr;
    }
    auto block = std::make_shared<const text::TextList>(std::exchange(open_, {}));
    finished_ += block->size();
    blocks_.push_back(block);
    ends_.push_back(finished_);
    return block;
}

void ResultGrid::appendBlock(ListedBlock block) {
    if (!block || block->empty()) {
        return;
    }
    // The block stays where it is: its rows are finished here too, after
    // any of this grid's own.
    finishBlock();
    rowCount_ += static_cast<int>(block->size());
    finished_ += block->size();
    blocks_.push_back(std::move(block));
    ends_.push_back(finished_);
}

}  // namespace check
