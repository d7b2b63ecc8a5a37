// What the battle camera's shots see of the 11 battle slots: whether each has an object, its two placement flags,
// where its object stands and how tall it is. The battle slots fill it for each shot.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct SlotSnapshotEntry {
    u8 hasObject = 0;
    u8 excluded = 0;         ///< The placement record's first flag: the shots leave the slot out.
    u8 hasTop = 0;           ///< Its second flag: the object's top is framed too.
    s32 x = 0, y = 0, z = 0; ///< 16.16.
    u16 height = 0;
};

/// In slot order; empty slots are zero except their two flags.
using SlotSnapshot = std::array<SlotSnapshotEntry, 11>;

} // namespace corvath
