// Writes sprite files from pictures and scripts.
#pragma once

#include "Formats/IndexedPicture.h"
#include "graphics/sprite/SpriteLayout.h"
#include "graphics/sprite/SpriteOpcode.h"
#include "graphics/sprite/SpriteScript.h"

#include <optional>
#include <utility>
#include <variant>

namespace sample {

/// Texture that is in VRAM already, counted from the sprite's place there.
struct SpriteTexels {
    u8 u = 0, v = 0, width = 0, height = 0;
    u8 slot = 0;
    bool eightBit = false;
    /// The cell names its page by the slot and its palette outright (row 0-15, column 0-15 of the given palettes).
    std::optional<std::pair<u8, u8>> givenPalette;
};

struct SpritePartArt {
    /// All the cells of a file are of one sort. A picture's own palette only decides its depth.
    std::variant<SpriteTexels, IndexedPicture> cell;

    /// Of the top left corner, from the figure's feet.
    s16 x = 0, y = 0;

    /// A palette of the set, and the other bits of a placement's attribute byte.
    u8 attributes = 0;
    Bytes prefixes;
};

struct SpriteFrameArt {
    std::vector<SpritePartArt> parts;
    u8 heightA = 0, heightB = 0, width = 0;

    /// One picture, standing on the middle of its bottom edge. One taller than a frame's cell area is cut into
    /// bands, which lie side by side there and one above another on the screen.
    static SpriteFrameArt standing(const IndexedPicture& picture);
};

struct SpriteAnimationArt {
    SpriteScript script;

    /// One, three or five lists of frame numbers (from 1, with `kSpriteFrameMirrored` where wanted). They run from
    /// facing 3072 through facing 0 to facing 1024; the other half of the turn shows them mirrored.
    std::vector<std::vector<u16>> directions{{1}};
    s8 gravity = 0;

    /// The spawn kind and the keep bits.
    u8 options = 0;

    /// Shows each entry of the lists for `units`, over and over: a walk, or with one entry a stand.
    static SpriteAnimationArt cycle(std::vector<std::vector<u16>> directions, int units);
};

struct SpriteArt {
    std::vector<SpriteAnimationArt> animations;
    std::vector<SpriteFrameArt> frames;

    /// Each is filled up to the longest, and to a multiple of 16 colours.
    std::vector<std::vector<Colour15>> paletteSets;
    Bytes frameNumberTable;
    /// Beside the count of animations, 0 to 63: the battle's effect phase while the file is shown.
    u8 fileParameter = 0;
    /// Above it, 0 to 3: the change of form that a battle effect brings (none, the whole party, the performer).
    u8 formChange = 0;
    /// At the top: a battle effect that plays in an object of its own, sent out from its performer.
    bool spawnsObject = false;
};

Bytes writeSpriteFile(const SpriteArt& art);

} // namespace sample
