#include "memoryuse.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnLargeBlocksToSystem()
{
#if defined(__GLIBC__)
    // Setting the threshold at all turns its adjustment off. Blocks of 4 MiB and more are
    // the ones a large drawing brings; smaller ones keep reusing the heap's pages.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}
