// The fixed geometry that the world map's drawers take from the Worldmap program: the terrain view volume's planes
// and culling masks, the sky's quads, the shapes of the drift objects, particles and minimap, the texture
// animations, the fog colours and the models' light.
#pragma once

#include "base/Result.h"
#include "kernel/geometry/Matrix.h"

#include <array>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
enum class DiscRelease : u8;

/// The program's byte 0 lies at this console address; pointers inside it are addresses.
inline constexpr u32 kWorldMapProgramAddress = 0x8006FAF0;
inline constexpr s32 kTextureAnimationDefs = 5;
inline constexpr s32 kTextureAnimationMostFrames = 64;

struct WorldMapDrawingLayout {
    u32 viewPlanes, cullingMasks, skyGradientQuads, cloudBandQuads, driftShapes, driftShapePairs, driftTexels;
    u32 particleShapes, particleShapeRecords, firstAnimationDefs, secondAnimationDefs, minimapShape;
    u32 firstFogColour, secondFogColour, modelLightMatrix, modelLightColourMatrix, modelDrawModes;
};

inline constexpr WorldMapDrawingLayout kUsaWorldMapDrawing{
    .viewPlanes = 0x2C05C,
    .cullingMasks = 0x2BCB8,
    .skyGradientQuads = 0x2A790,
    .cloudBandQuads = 0x2A810,
    .driftShapes = 0x2B260,
    .driftShapePairs = 0x2B2C0,
    .driftTexels = 0x2B250,
    .particleShapes = 0x2B550,
    .particleShapeRecords = 0x2B500,
    .firstAnimationDefs = 0x2A6F8,
    .secondAnimationDefs = 0x2A760,
    .minimapShape = 0x2A850,
    .firstFogColour = 0x2C058,
    .secondFogColour = 0x9EC,
    .modelLightMatrix = 0x2A670,
    .modelLightColourMatrix = 0x2A650,
    .modelDrawModes = 0x2B23C,
};

/// The six records of the view planes end the tables.
inline constexpr u32 kWorldMapDrawingTablesEnd = 0x2C05C + 96;

struct TextureAnimationFrame {
    s16 image = 0;
    s16 duration = 0; ///< in world map frames; negative ends the list
};

struct TextureAnimationDef {
    s16 x = 0, y = 0, width = 0, height = 0; ///< the VRAM rectangle
    std::vector<TextureAnimationFrame> frames;
};

struct WorldMapDrawingTables {
    /// C x A, A x D, E x B and B x F of the program's six records.
    std::array<LongVector, 4> viewPlanes{};
    /// Set s, block b; the four quadrant words, lowest first.
    std::array<std::array<u64, 25>, 4> cullingMasks{};
    std::array<ShortVector, 16> skyGradientQuads{};
    std::array<ShortVector, 8> cloudBandQuads{}; ///< the second quad is also the reference quad
    std::array<ShortVector, 12> driftShapes{};
    std::array<ShortVector, 48> driftShapePairs{};
    std::array<u16, 8> driftTexels{}; ///< entry 4 x variant + layer: low byte u, high byte v
    std::array<ShortVector, 40> particleShapes{};
    std::array<std::array<s16, 4>, 10> particleShapeRecords{};
    std::array<TextureAnimationDef, kTextureAnimationDefs> textureAnimations;
    std::array<ShortVector, 12> minimapShape{};
    std::array<u8, 3> firstFogColour{};
    std::array<u8, 3> secondFogColour{};
    Matrix modelLightMatrix;
    Matrix modelLightColourMatrix;
    std::array<s16, 16> modelDrawModes{};
};

Result<WorldMapDrawingTables> readWorldMapDrawingTables(const DiscImage& disc, const DiscFileIndex& index,
                                                        DiscRelease release);
Result<WorldMapDrawingTables> parseWorldMapDrawingTables(ByteSpan program, DiscRelease release);

} // namespace corvath
