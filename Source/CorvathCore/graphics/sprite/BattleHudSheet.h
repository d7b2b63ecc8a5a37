// The sheet that the battle's displays draw from: frames of rectangles of texture that is already in VRAM.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

/// A rectangle of texture on the screen.
struct SpriteCell {
    s16 x = 0, y = 0;
    u8 u = 0, v = 0;
    u8 width = 0, height = 0;
    u16 texturePage = 0;
    u16 clut = 0;

    friend bool operator==(const SpriteCell&, const SpriteCell&) = default;
};

struct BattleHudSheet {
    Bytes bytes;
    s32 frameCount = 0;

    /// Appends the frame's cells, placed at (x, y). Returns the part count that the frame states, or none for a
    /// frame that the sheet does not have.
    std::optional<s32> composeFrame(s32 index, s32 x, s32 y, std::vector<SpriteCell>& cells) const;
};

Result<BattleHudSheet> readBattleHudSheet(Bytes bytes);
Result<BattleHudSheet> loadBattleHudSheet(const DiscImage& disc, const DiscFileIndex& index);

} // namespace corvath
