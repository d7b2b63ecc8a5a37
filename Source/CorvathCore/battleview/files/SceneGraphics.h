// A battle scene's graphics file: the models and sprites of its enemies, with their motion packs and image sets,
// the layout of those images in VRAM, and the making of the enemies that share one model entry.
#pragma once

#include "base/Result.h"
#include "gears/packs/SceneGraphicsFile.h"

#include <array>
#include <optional>
#include <vector>

namespace corvath {

class BattleMachine;
class Vram;
struct DiscFileIndex;

/// One image of an image set: its size in 16-bit pixels and where its pixels lie in the file.
struct ImageSetImage {
    u16 width = 0, height = 0;
    u32 pixels = 0;
};

inline constexpr u32 kImageSetLimit = 64;
inline constexpr u32 kSceneImageRow = 256;
inline constexpr u32 kEnemyPaletteRow = 448;

/// The scenes whose graphics the disc holds, in order.
std::vector<u32> listBattleScenes(const DiscFileIndex& index);
Result<std::vector<ImageSetImage>> readImageSet(ByteSpan bytes, u32 offset);
/// Each entry's VRAM x; none when a sprite entry's image set cannot be read.
std::optional<std::vector<u32>> layoutSceneImageSets(const SceneGraphics& scene);

/// The image sets placed for the current scene.
struct PlacedImageSets {
    static constexpr u32 kLimit = 16;
    static constexpr u32 kPlacedMark = 0x10000;

    std::array<u16, kLimit> columns{};
    u32 count = 0;

    /// The set's x with the placed mark, or 0 when it has none or cannot be placed.
    u32 place(const SceneGraphics& scene, const SceneGraphicsEntry& entry, u32 x, Vram& vram);
};

/// The slots made for the enemies of entry `entry` among the eight of `enemyEntries` (slots 3 to 10).
struct SceneEnemiesMade {
    std::array<u8, 8> slots{};
    u32 count = 0;
};
/// None marks an entry whose packs lie past the file; the objects' faults are the objects'.
std::optional<SceneEnemiesMade> makeSceneEntryEnemies(BattleMachine& machine, const SceneGraphics& scene, u32 entry,
                                                      u32 x, std::array<u8, 8>& enemyEntries);

} // namespace corvath
