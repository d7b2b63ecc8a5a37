// What the battle keeps of a sprite object beside the engine's own record: its sound bank and size, how the
// battle's emitters draw it, its anchors and its model, and the vectors its effect scripts set.
#pragma once

#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

struct SpriteFile;

inline constexpr size_t kObjectAnchors = 8;

struct BattleObjectExtras {
    u32 id = 0; ///< The engine's id of the object the record was made for; a reused object starts afresh.
    s32 soundBank = -1;
    s32 size = 0, halfSize = 0;
    u8 displayMode = 0; ///< Read by the battle's draw emitters.
    u8 lookFlags = 0;   ///< Bit 1: code 100 ran; bit 2: the alternative file is shown.
    u8 anchorTable = 0;
    std::array<std::array<u8, 8>, kObjectAnchors> anchors{};
    std::array<u8, 2> currentAnchor{};
    u8 paletteSlot = 0;
    u16 statusMarks = 0; ///< The marks of the fighter's statuses that the show last gave it.

    /// The TMD model the object took, by its object entry in a file.
    const SpriteFile* modelFile = nullptr;
    u32 modelEntry = 0;
    s32 modelNumber = 0;

    std::array<ShortVector, 2> extraVectors{};

    bool hasModel() const { return modelFile != nullptr; }
};

inline constexpr u8 kLookFlagCamera = 1 << 1, kLookFlagAlternative = 1 << 2;

} // namespace corvath
