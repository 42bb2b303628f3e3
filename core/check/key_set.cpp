#include "check/key_set.h"

#include <cstring>
#include <functional>
#include <stdexcept>

namespace check {

namespace {
constexpr int kInitialBits = 10;
}

KeySet::KeySet(const text::ChunkedTextList& keys)
    : keys_(keys), slots_(std::size_t{1} << kInitialBits), shift_(32 - kInitialBits) {}

std::uint32_t KeySet::hashOf(std::string_view key) {
    const std::uint64_t h = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::size_t KeySet::home(std::uint32_t hash) const {
    // Fibonacci hashing: the product's top bits pick the slot.
    return static_cast<std::uint32_t>(hash * 2654435769u) >> shift_;
}

void KeySet::prefetch(std::uint32_t hash) const {
#if defined(__GNUC__)
    __builtin_prefetch(&slots_[home(hash)]);
#else
    (void)hash;
#endif
}

bool KeySet::holds(const Slot& slot, std::string_view key, std::uint32_t hash) const {
    if (slot.hash != hash) {
        return false;
    }
    if (slot.length == kLong) {
        std::uint32_t position;
        std::memcpy(&position, slot.text, sizeof position);
        return keys_[position] == key;
    }
    return slot.length == key.size() && std::memcmp(slot.text, key.data(), key.size()) == 0;
}

void KeySet::insert(std::size_t position, std::uint32_t hash) {
    if (position >= UINT32_MAX) {
        throw std::length_error("too many keys for one set");
    }
    if ((size_ + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::string_view key = keys_[position];
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = home(hash);; s = (s + 1) & mask) {
        Slot& slot = slots_[s];
        if (slot.length == kFree) {
            slot.hash = hash;
            if (key.size() <= kInline) {
                slot.length = static_cast<std::uint8_t>(key.size());
                std::memcpy(slot.text, key.data(), key.size());
            } else {
                slot.length = kLong;
                const auto p = static_cast<std::uint32_t>(position);
                std::memcpy(slot.text, &p, sizeof p);
            }
            ++size_;
            return;
        }
        if (holds(slot, key, hash)) {
            return;  // a repeat adds nothing
        }
    }
}

bool KeySet::contains(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = home(hash);; s = (s + 1) & mask) {
        const Slot& slot = slots_[s];
        if (slot.length == kFree) {
            return false;
        }
        if (holds(slot, key, hash)) {
            return true;
        }
    }
}

void KeySet::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    --shift_;
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.length == kFree) {
            continue;
        }
        std::size_t s = home(slot.hash);
        while (slots_[s].length != kFree) {
            s = (s + 1) & mask;
        }
        slots_[s] = slot;
    }
}

}  // namespace check
