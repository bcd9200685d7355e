#include "memoryuse.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnLargeBlocksToSystem()
{
#if defined(__GLIBC__)
    // Setting the threshold at all turns its adjustment off; 128 KiB is glibc's own start.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
