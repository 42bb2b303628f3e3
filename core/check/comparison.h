#pragma once
// The check itself: every EVER installation without an equal ETTIFN entry,
// in EVER order, once per occurrence. Texts are compared exactly (case and
// every character count); an empty text is no installation and is neither
// counted nor listed.
//
// The keys are handed in as they are read, all ETTIFN keys first, then the
// EVER keys. A worker thread keeps the lists and hashes while the caller
// goes on reading, so the comparison costs hardly more than the reading.

#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "check/key_set.h"
#include "text/chunked_text_list.h"
#include "text/text_list.h"
#include "threads/served.h"

namespace check {

struct CheckResult {
    text::ChunkedTextList ever;          // every EVER value read, trimmed, in reading order
    text::ChunkedTextList ettifn;        // the same for ETTIFN
    std::vector<std::uint32_t> missing;  // 0-based EVER positions to list, ascending
    std::size_t everCount = 0;           // non-empty EVER entries
    std::size_t ettifnCount = 0;         // non-empty ETTIFN entries
};

class Comparison {
  public:
    using Hash = std::uint32_t (*)(std::string_view);
    // `hash` is the key set's own; tests put in one that collides.
    explicit Comparison(Hash hash = nullptr);
    ~Comparison();
    Comparison(const Comparison&) = delete;
    Comparison& operator=(const Comparison&) = delete;

    void addEttifn(std::string_view key);
    // The first EVER key ends the ETTIFN keys.
    void addEver(std::string_view key);
    // The view being read is read again from its first row: the keys it
    // handed in so far are forgotten.
    void restartEttifn();
    void restartEver();
    // Waits for the worker; rethrows what failed there.
    CheckResult finish();

  private:
    enum class Side { Ettifn, Ever, End };  // End: no more keys
    struct Chunk {
        Side side;
        text::TextList keys;
        bool restart = false;  // forget the side's keys before these
    };
    static constexpr std::size_t kChunkKeys = text::ChunkedTextList::kChunk;

    void add(Side side, std::string_view key);
    void handOver(Side side, bool restart = false);
    // On the worker: the keys of one chunk taken in.
    void take(Chunk& chunk);

    Hash hash_;
    Side current_ = Side::Ettifn;
    text::TextList pending_;

    // The worker's alone until finish().
    CheckResult result_;
    std::optional<KeySet> known_{std::in_place, result_.ettifn};
    // Last: its thread starts once the rest is there.
    threads::Served<Chunk> chunks_;
};

}  // namespace check
