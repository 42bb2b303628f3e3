#include "text/large_blocks.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace text {

bool keepLargeBlocksMapped() {
#ifdef __GLIBC__
    // A threshold set by hand is never raised again.
    return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
#else
    return true;
#endif
}

}  // namespace text
