#include "check/comparison.h"

#include <algorithm>
#include <stdexcept>

namespace check {

Comparison::Comparison(Hash hash)
    : hash_(hash ? hash : &KeySet::hashOf), chunks_([this](Chunk& chunk) { take(chunk); }) {
    pending_.reserve(kChunkKeys, kChunkKeys * 16);
}

// Not finished (a failed read): the keys waiting are dropped.
Comparison::~Comparison() = default;

void Comparison::addEttifn(std::string_view key) {
    if (current_ != Side::Ettifn) {
        throw std::logic_error("ETTIFN keys after EVER keys or the end");
    }
    add(Side::Ettifn, key);
}

void Comparison::addEver(std::string_view key) {
    if (current_ == Side::End) {
        throw std::logic_error("EVER keys after the end");
    }
    if (current_ == Side::Ettifn) {
        handOver(Side::Ettifn);
        current_ = Side::Ever;
    }
    add(Side::Ever, key);
}

void Comparison::restartEttifn() {
    if (current_ != Side::Ettifn) {
        throw std::logic_error("ETTIFN read again after EVER keys or the end");
    }
    pending_ = text::TextList();
    handOver(Side::Ettifn, true);
}

void Comparison::restartEver() {
    if (current_ == Side::End) {
        throw std::logic_error("EVER read again after the end");
    }
    if (current_ == Side::Ettifn) {
        handOver(Side::Ettifn);
        current_ = Side::Ever;
    }
    pending_ = text::TextList();
    handOver(Side::Ever, true);
}

void Comparison::add(Side side, std::string_view key) {
    pending_.append(key);
    if (pending_.size() == kChunkKeys) {
        handOver(side);
    }
}

void Comparison::handOver(Side side, bool restart) {
    chunks_.put(Chunk{side, std::move(pending_), restart});
    pending_ = text::TextList();
    pending_.reserve(kChunkKeys, kChunkKeys * 16);  // installation numbers are short
}

CheckResult Comparison::finish() {
    if (!pending_.empty()) {
        handOver(current_);
    }
    current_ = Side::End;
    chunks_.finish();  // rethrows what failed there; the keys still handed over are dropped
    return std::move(result_);
}

void Comparison::take(Chunk& chunk) {
    CheckResult& r = result_;
    const bool ettifn = chunk.side == Side::Ettifn;
    if (chunk.restart && ettifn) {
        r.ettifn.release();
        r.ettifnCount = 0;
        known_.emplace(r.ettifn);
    } else if (chunk.restart) {
        r.ever.release();
        r.everCount = 0;
        r.missing.clear();
    }
    if (chunk.keys.empty()) {
        return;
    }
    text::ChunkedTextList& list = ettifn ? r.ettifn : r.ever;
    const std::size_t base = list.size();
    list.appendChunk(std::move(chunk.keys));
    // Groups of keys: hash all, prefetch their slots, then look.
    constexpr std::size_t kGroup = 8;
    const std::size_t end = list.size();
    for (std::size_t first = base; first < end; first += kGroup) {
        const std::size_t count = std::min(kGroup, end - first);
        std::uint32_t hashes[kGroup];
        for (std::size_t g = 0; g < count; ++g) {
            hashes[g] = hash_(list[first + g]);
            known_->prefetch(hashes[g]);
        }
        for (std::size_t g = 0; g < count; ++g) {
            const std::size_t position = first + g;
            const std::string_view key = list[position];
            if (key.empty()) {
                continue;
            }
            if (ettifn) {
                ++r.ettifnCount;
                known_->insert(position, hashes[g]);
            } else {
                ++r.everCount;
                if (!known_->contains(key, hashes[g])) {
                    r.missing.push_back(static_cast<std::uint32_t>(position));
                }
            }
        }
    }
}

}  // namespace check
