// A battle scene's graphics file as a list of entries: the models and sprites of its enemies, with their motion packs
// and image sets. The battle lays the images out and makes the enemies; the gears read its models.
#pragma once

#include "base/Result.h"

#include <vector>

namespace corvath {

struct DiscImage;
struct DiscFileIndex;

inline constexpr u32 kSceneGraphicsDirectory = 13;

/// Scene N's graphics are file 2N + 3.
constexpr s32 sceneGraphicsFile(s64 scene)
{
    return static_cast<s32>(2 * scene + 3);
}

struct SceneGraphicsEntry {
    static constexpr u32 kSize = 12;
    /// Offsets below this name no bytes: a first offset is none, a second the index of an earlier entry.
    static constexpr u32 kFirstOffset = 8;

    u32 first = 0;  ///< The model pack, or the sprite file.
    u32 second = 0; ///< The motion pack, or the image set; below 8 an earlier entry whose it shares.
    u8 kind = 0;    ///< 0 a sprite entry, else a model entry.
    u8 spriteByte = 0;

    bool isModel() const { return kind != 0; }
    bool shares() const { return second < kFirstOffset; }
};

struct SceneGraphics {
    static constexpr u32 kHeaderSize = 8;

    Bytes bytes;
    u8 firstColumn = 0; ///< Image sets start at VRAM x 320 + 64 times it.
    u32 keptData = 0;   ///< Where the motion packs and image sets begin, and the model packs end.
    std::vector<SceneGraphicsEntry> entries;
};

Result<SceneGraphics> loadSceneGraphics(const DiscImage& disc, const DiscFileIndex& index, s32 scene);
Result<SceneGraphics> parseSceneGraphics(Bytes bytes);

} // namespace corvath
