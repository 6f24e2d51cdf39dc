#include "platform/memtrim.h"

#include <malloc.h>

namespace platform {

void TrimWorkingSet() { malloc_trim(0); }

void KeepFreedMemoryUntilTrimmed()
{
    // Blocks up to the allocator's largest bound come from the heap, and
    // the heap is not trimmed at each free; the trim on the timer returns
    // what is free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

} // namespace platform
