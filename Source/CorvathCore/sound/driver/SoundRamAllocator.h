// Hands out sound RAM to banks and to the reverb. Every call gives an address, or 0 when it fails.
#pragma once

#include "sound/driver/ShortList.h"

namespace corvath {

class SoundRamAllocator {
public:
    SoundRamAllocator();

    /// The lowest gap that is large enough. Sizes are not rounded.
    u32 allocate(u64 size);
    u32 allocateAt(u64 size, s64 address);
    u32 release(u32 address);

private:
    struct Block {
        u32 start = 0;
        u32 end = 0;
    };

    u32 gapEnd(const Block* block) const;

    /// In address order. The first, which ends behind the initial block, is never released.
    ShortList<Block, 12> blocks_;
};

} // namespace corvath
