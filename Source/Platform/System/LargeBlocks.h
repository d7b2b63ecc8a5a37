// How the process's allocator treats large blocks: each comes from the system and goes back to it when freed.
//
// The C library otherwise raises the size that it hands to the system to that of each large block freed, up to
// 32 MB. Once a texture or a picture of a few MB has come and gone, blocks of a few hundred KB that are made and freed
// every frame land among the small ones that live long, and the memory they leave cannot be given back: the process
// grows for as long as it runs, with nothing more in use.
#pragma once

namespace platform {

/// The size from which a block comes from the system, in bytes.
inline constexpr long kLargeBlockBytes = 128 * 1024;

/// Fixes that size for the rest of the process. Done once at start, before the window and the GPU.
void giveLargeBlocksBackToTheSystem();

} // namespace platform
