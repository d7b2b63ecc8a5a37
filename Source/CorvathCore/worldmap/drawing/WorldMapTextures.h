// The scene's pictures in the world map's VRAM: its two texture files with the fog levels made from their palettes,
// and the texture animations that the scene lists against the program's definitions, one step each world map frame.
#pragma once

#include "base/Result.h"
#include "graphics/vram/VramImage.h"

#include <span>

namespace corvath {

class Vram;
struct DiscFileIndex;
struct DiscImage;
struct TextureAnimationDef;

struct TextureAnimation {
    const TextureAnimationDef* definition = nullptr;
    Bytes frames;
    s32 frameBytes = 0; ///< 16 for a palette frame, else the rectangle's pixels
    s32 entry = 0;
    s16 countdown = 1;
    VramImage image; ///< the frame last written, its room kept
};

/// 8-bit channels of the fog colour, red first.
using FogColour = std::array<u8, 3>;

/// `count` levels of `row`, from the row itself to nearly the fog colour; colour 0 stays 0 and bit 15 stays.
void fadePaletteRows(std::span<const u16, 256> row, s32 count, const FogColour& fog, std::span<u16> out);

/// Writes the file's pictures, then `destinationRows` rows of fog levels of `rowCount` palette rows from
/// `paletteRow`, `levels` each, at (0, `destinationRow`).
Outcome loadWorldMapTextureFile(Vram& vram, const DiscImage& disc, const DiscFileIndex& index, s32 file, s32 paletteRow,
                                s32 rowCount, s32 levels, s32 destinationRow, s32 destinationRows,
                                const FogColour& fog);

/// Appends the section's animations; `paletteFrames` for the first set, whose frames are eight colours.
Outcome readTextureAnimations(std::vector<TextureAnimation>& animations, ByteSpan section,
                              std::span<const TextureAnimationDef> definitions, bool paletteFrames);

/// One world map frame of every animation: those whose countdown runs out write their next image.
void animateTextures(std::span<TextureAnimation> animations, Vram& vram);

} // namespace corvath
