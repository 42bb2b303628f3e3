#pragma once
// An append-only list of texts kept in one character buffer plus offsets:
// millions of short texts cost a few bytes each instead of a heap string.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

class TextList {
  public:
    void append(std::string_view s) {
        chars_.append(s);
        ends_.push_back(chars_.size());
    }

    std::size_t size() const { return ends_.size(); }
    // The characters of all texts together.
    std::size_t chars() const { return chars_.size(); }
    bool empty() const { return ends_.empty(); }

    // 0-based.
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(chars_).substr(begin, ends_[i] - begin);
    }

    void clear() {
        chars_.clear();
        ends_.clear();
    }

    // Gives the memory back, not just the contents.
    void release() {
        std::string().swap(chars_);
        std::vector<std::uint64_t>().swap(ends_);
    }

    void reserve(std::size_t texts, std::size_t chars) {
        ends_.reserve(texts);
        chars_.reserve(chars);
    }

  private:
    std::string chars_;
    std::vector<std::uint64_t> ends_;
};

}  // namespace text
