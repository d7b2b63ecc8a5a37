// A model's animations and scripts. The file is kept whole, and is read while it plays through the runtime's
// checked reads; scripts also write their loop counters into it.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

#include <memory>

namespace corvath {

struct MotionPack {
    Bytes bytes;
    /// The table's first section is the animation bank; the scripts follow.
    u32 scriptTableOffset = 0;
    u32 scriptTableCount = 0;
    u32 bankOffset = 0;
    u32 bankCount = 0;
    bool hasSounds = false;
    u32 soundStart = 0;
    u32 soundEnd = 0;
    /// The slot of the model that holds it.
    s32 slot = -1;

    std::optional<u32> scriptOffset(s32 script) const;
    std::optional<u32> tableEntryOffset(s32 animation) const;
};

Result<MotionPack> parseMotionPack(Bytes file);

/// A place in a motion pack. It keeps the pack alive, so a place in a pack that has been unloaded can never be
/// taken for one in a later pack.
struct MotionCursor {
    std::shared_ptr<MotionPack> pack;
    u32 offset = 0;

    bool isSet() const { return pack != nullptr; }
    MotionCursor operator+(s64 bytes) const { return {pack, static_cast<u32>(offset + bytes)}; }
};

} // namespace corvath
