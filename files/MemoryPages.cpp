// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryPages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void PrepareToFill(void* data, size_t bytes)
{
    // Below a few pages, the faults are too few to matter; below a huge page, none fits.
    constexpr size_t Worthwhile = size_t(64) << 10;
    constexpr size_t HugePage = size_t(2) << 20;
    if (bytes < Worthwhile)
        return;
    // Only the whole pages inside the array: the rest belongs to others.
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (end <= begin)
        return;
    void* const start = reinterpret_cast<void*>(begin);
    // Advice only: an older kernel refuses either, and the array is filled as before.
    if (bytes >= HugePage)
        ::madvise(start, end - begin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(start, end - begin, MADV_POPULATE_WRITE);
#endif
}
