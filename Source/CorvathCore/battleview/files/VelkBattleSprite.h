// Velk's battle sprite, which the disc keeps only as the first sprite of battle scene 51: checked to be the sprite
// expected, its animation table completed for a fight, two short animations built from his crouch and his fall,
// and his images laid into VRAM's extra rows.
#pragma once

#include "battleview/files/BattleSpriteFile.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct SceneGraphics;

inline constexpr s32 kVelkScene = 51;

struct VelkBattleSprite {
    BattleSpriteFile sprite;
    std::vector<VramImage> images; ///< Image k at x 64k of row 512.
};

Result<VelkBattleSprite> loadVelkBattleSprite(const DiscImage& disc, const DiscFileIndex& index);
Result<VelkBattleSprite> checkSpecialSprites(const SceneGraphics& scene);

/// The animation of the second set (29 to 32) that a performer of that set plays for action code `code`.
u8 secondSetAnimation(u8 code);

} // namespace corvath
