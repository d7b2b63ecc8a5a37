#include "Platform/System/LargeBlocks.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void giveLargeBlocksBackToTheSystem()
{
#if defined(__GLIBC__)
    // A threshold that is set stays where it is set, and takes the trim threshold's sliding with it.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
#endif
}

} // namespace platform
