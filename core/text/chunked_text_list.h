#pragma once
// A list of texts made of TextList chunks, handed in whole or filled one
// text at a time: it never copies a text again as it grows (a list of
// gigabytes needs no second copy of itself), and a position finds its chunk
// by division, since every chunk but the last holds exactly kChunk texts.

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "text/text_list.h"

namespace text {

class ChunkedTextList {
  public:
    static constexpr std::size_t kChunk = 16384;

    // Every chunk but the last must hold kChunk texts.
    void appendChunk(TextList&& chunk) {
        if (!chunks_.empty() && chunks_.back().size() != kChunk) {
            throw std::logic_error("only the last chunk may be short");
        }
        size_ += chunk.size();
        chunks_.push_back(std::move(chunk));
    }

    void append(std::string_view text) {
        if (chunks_.empty() || chunks_.back().size() == kChunk) {
            TextList next;
            // A chunk is about as long as the one before it.
            next.reserve(kChunk, chunks_.empty() ? 0 : chunks_.back().chars() + kChunk);
            chunks_.push_back(std::move(next));
        }
        chunks_.back().append(text);
        ++size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // 0-based.
    std::string_view operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }

    void release() {
        std::vector<TextList>().swap(chunks_);
        size_ = 0;
    }

  private:
    std::vector<TextList> chunks_;
    std::size_t size_ = 0;
};

}  // namespace text
