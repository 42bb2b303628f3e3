#pragma once
// A set of the non-empty texts of a TextList, by open addressing: a slot is
// the list position plus 32 bits of the hash, eight bytes a slot.

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/text_list.h"

namespace check {

class KeySet {
  public:
    explicit KeySet(const text::TextList& keys);

    bool contains(std::string_view key) const;
    std::size_t size() const { return size_; }
    std::size_t bytesUsed() const { return slots_.capacity() * sizeof(Slot); }

  private:
    struct Slot {
        std::uint32_t position = 0;  // list position + 1; 0 marks a free slot
        std::uint32_t hash = 0;
    };

    const text::TextList& keys_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

}  // namespace check
