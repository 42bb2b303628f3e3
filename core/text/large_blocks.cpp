#include "text/large_blocks.h"

#include <cstddef>
#include <cstdlib>  // defines __GLIBC__ where it is glibc

// Under a sanitizer the allocator is the sanitizer's, not glibc's.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QUORVAST_GLIBC_MALLOC 1
#include <malloc.h>
#endif

namespace text {

#ifdef QUORVAST_GLIBC_MALLOC

namespace {

constexpr std::size_t kThreshold = 128 * 1024;
// About the size of one block of the big lists.
constexpr std::size_t kListBlock = 512 * 1024;

// Whether a block of a big list is mapped on its own, also after one of its
// size was freed (which raises glibc's own threshold). mallopt()
// answers 1 even for a value it ignores, so this is what tells.
bool largeBlocksAreMapped() {
    for (int round = 0; round < 2; ++round) {
        const std::size_t before = mallinfo2().hblks;
        void* block = std::malloc(kListBlock);
        const bool mapped = block && mallinfo2().hblks > before;
        std::free(block);
        if (!mapped) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool keepLargeBlocksMapped() {
    // A threshold set by hand is never raised again.
    mallopt(M_MMAP_THRESHOLD, kThreshold);
    return largeBlocksAreMapped();
}

#else

bool keepLargeBlocksMapped() {
    return true;
}

#endif

}  // namespace text
