#pragma once
// A set of texts of a ChunkedTextList, by open addressing with 16-byte slots, at
// most half full. A text of up to 11 bytes (an installation number) stands in
// its slot itself, so a look-up touches one cache line; a longer one is
// compared in the list by its position. Callers that work through many keys
// compute the hashes of a group first and prefetch their slots.

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/chunked_text_list.h"

namespace check {

class KeySet {
  public:
    explicit KeySet(const text::ChunkedTextList& keys);

    static std::uint32_t hashOf(std::string_view key);
    void prefetch(std::uint32_t hash) const;

    // Adds keys[position] (not empty) unless an equal text is in the set.
    void insert(std::size_t position, std::uint32_t hash);
    bool contains(std::string_view key, std::uint32_t hash) const;

  private:
    static constexpr std::size_t kInline = 11;
    static constexpr std::uint8_t kFree = 0;
    static constexpr std::uint8_t kLong = 0xFF;

    struct Slot {
        std::uint32_t hash = 0;
        std::uint8_t length = kFree;  // 1..11 inline, kLong: position in `text`
        char text[kInline] = {};
    };
    static_assert(sizeof(Slot) == 16);

    bool holds(const Slot& slot, std::string_view key, std::uint32_t hash) const;
    std::size_t home(std::uint32_t hash) const;
    void grow();

    const text::ChunkedTextList& keys_;
    std::vector<Slot> slots_;
    int shift_ = 0;
    std::size_t size_ = 0;
};

}  // namespace check
