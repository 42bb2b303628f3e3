#include "check/key_set.h"

#include <functional>
#include <stdexcept>

namespace check {
namespace {

std::uint64_t hashOf(std::string_view s) {
    return std::hash<std::string_view>{}(s);
}

}  // namespace

KeySet::KeySet(const text::TextList& keys) : keys_(keys) {
    if (keys.size() >= UINT32_MAX) {
        throw std::length_error("too many keys for one set");
    }
    std::size_t capacity = 16;
    while (capacity < keys.size() * 2) {
        capacity *= 2;
    }
    slots_.resize(capacity);
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string_view key = keys[i];
        if (key.empty()) {
            continue;
        }
        const std::uint64_t h = hashOf(key);
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
            Slot& slot = slots_[s];
            if (slot.position == 0) {
                slot = Slot{static_cast<std::uint32_t>(i + 1), tag};
                ++size_;
                break;
            }
            if (slot.hash == tag && keys_[slot.position - 1] == key) {
                break;  // a repeat adds nothing to the set
            }
        }
    }
}

bool KeySet::contains(std::string_view key) const {
    const std::uint64_t h = hashOf(key);
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
        const Slot& slot = slots_[s];
        if (slot.position == 0) {
            return false;
        }
        if (slot.hash == tag && keys_[slot.position - 1] == key) {
            return true;
        }
    }
}

}  // namespace check
