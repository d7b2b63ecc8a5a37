/*
 * Keeps the used stretches of sound RAM as a list in address order and finds room in the gaps
 * between them. `allocate` looks for a gap and hands its address to `allocateAt`, which checks the
 * range again and inserts the block, so that both ways in keep the order.
 */
#include "sound/driver/SoundRamAllocator.h"

#include "sound/spu/Adpcm.h"
#include "sound/spu/SpuControl.h"

namespace corvath {

SoundRamAllocator::SoundRamAllocator()
{
    blocks_.append({0, kInitialBlockAddress + kAdpcmBlockSize});
}

/// Where the free space behind `block` ends.
u32 SoundRamAllocator::gapEnd(const Block* block) const
{
    return block + 1 == blocks_.end() ? kSoundRamSize : block[1].start;
}

u32 SoundRamAllocator::allocate(u64 size)
{
    for (const Block& block : blocks_) {
        if (size <= gapEnd(&block) - block.end)
            return allocateAt(size, block.end);
    }
    return 0;
}

u32 SoundRamAllocator::allocateAt(u64 size, s64 address)
{
    // The size is bounded before the cast below, where a huge one could turn negative and seem to
    // fit.
    if (blocks_.full() || size > kSoundRamSize)
        return 0;
    const s64 end = address + static_cast<s64>(size);
    for (const Block& block : blocks_) {
        if (address >= block.end && end <= gapEnd(&block)) {
            blocks_.insert(&block + 1, {static_cast<u32>(address), static_cast<u32>(end)});
            return static_cast<u32>(address);
        }
    }
    return 0;
}

u32 SoundRamAllocator::release(u32 address)
{
    // Begins behind the first block, so the list never runs empty and `allocate` has a gap to
    // measure from.
    for (const Block* block = blocks_.begin() + 1; block != blocks_.end(); ++block) {
        if (block->start == address) {
            blocks_.erase(block);
            return address;
        }
    }
    return 0;
}

} // namespace corvath
