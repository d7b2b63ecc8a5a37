/*
 * Rebuilds the list of flat quads that make up the minimap: the map picture first, then a dot for
 * each known place that has a position, then the four triangles of the arrow. World positions
 * become screen pixels by the same two divisors for dots and arrow, so both line up with the
 * picture. The list is cleared on entry, and the state's scene must be present because its known
 * dots are read without a test.
 */
#include "graphics/screen/ScreenQuad.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/drawing/GroundDrawing.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"

namespace corvath {
namespace {

/// The game words the minimap shows: u16 whole units.
constexpr size_t kVehicleX = 6188, kVehicleZ = 6192;
constexpr size_t kLandmarkX = 6212, kLandmarkZ = 6214;
constexpr size_t kStructureX = 6222, kStructureZ = 6226;
/// The places the player has come to know, one bit each; a u32.
constexpr size_t kKnownDots = 6956;

enum DotBit : u32 { kVehicleDot = 24, kStructureDot = 25, kLandmarkDot = 26 };

constexpr u16 kGroundPage = 30;
constexpr u16 kMinimapClut = 0x7F90;
constexpr Rgb kDotColour{128, 128, 16};
constexpr Rgb kArrowColour{255, 64, 64};
// Dots take keys 16 + bit, at most 47, and arrows 64 to 67, so no two quads of one frame share a
// key.
constexpr u32 kMinimapKey = 1, kFirstDotKey = 16, kFirstArrowKey = 64;

/// The world's 16 x 16 blocks shrink into the minimap's 104 x 96 pixels.
constexpr s32 kUnitsPerPixelX = 315, kUnitsPerPixelZ = 341;

ScreenQuad minimapQuad()
{
    ScreenQuad quad;
    // The last two numbers are one less than the 104 x 96 size.
    quad.setCorners(208, 120, 103, 95);
    quad.setTexels(0, 128, 127, 127);
    quad.setColour(kNeutralColour);
    quad.texture =
        QuadTexture{QuadTextureSource::Program, decodeTexturePage(kGroundPage), decodeClutWord(kMinimapClut)};
    quad.texelBounds = TexelBounds{0, 128, 127, 255};
    // The map's texels that ask to blend let the scene show through.
    quad.semiTransparent = SemiTransparency::ByTexel;
    quad.key = kMinimapKey;
    return quad;
}

std::optional<std::array<s32, 2>> dotPlace(const WorldMapState& state, u32 bit)
{
    // A dot is 2 x 2 pixels and starts one pixel left of and above its point, since the map's
    // corner is at 208, 120. An x word of 3150 gives 10 + 207 = 217, so the dot covers columns 217
    // and 218.
    const auto at = [&](size_t x, size_t z) {
        return std::array<s32, 2>{state.gameWord(x) / kUnitsPerPixelX + 207, state.gameWord(z) / kUnitsPerPixelZ + 119};
    };
    switch (bit) {
    case kVehicleDot:
        if (state.vehicleAway)
            return std::nullopt;
        return at(kVehicleX, kVehicleZ);
    case kStructureDot: return at(kStructureX, kStructureZ);
    case kLandmarkDot: return at(kLandmarkX, kLandmarkZ);
    // The places of the other dots are a table that the drawing tables do not hold.
    default: return std::nullopt;
    }
}

void addArrow(const WorldMapState& state, const WorldMapDrawingTables& tables, const DrawCamera& camera,
              std::vector<ScreenQuad>& list)
{
    GteContext context = initTerrainView(camera, 1);
    context.rotation = makeRotationMatrix({0, camera.yaw, 0});
    // The place is set after the rotation because assigning the rotation replaces the whole
    // matrix. Subtracting the screen centre cancels the one that projection adds, which leaves the
    // map's own top row, 120.
    context.rotation.t = {(state.viewFocus[0] >> 12) / kUnitsPerPixelX + 48,
                          (state.viewFocus[2] >> 12) / kUnitsPerPixelZ - camera.screenCentreY + 120,
                          camera.projectionDistance};
    const std::array<ShortVector, 12>& points = tables.minimapShape;
    // The twelve points are four triangles of three; triangle 3 uses points 9 to 11 and is pushed
    // first.
    for (s32 t = 3; t >= 0; --t) {
        ScreenQuad quad;
        quad.vertexCount = 3;
        quad.gouraud = true;
        for (size_t i = 0; i < 3; ++i) {
            const ProjectedVertex corner = projectVertex(context, points[static_cast<size_t>(3 * t) + i]);
            quad.vertices[i].x = corner.x;
            quad.vertices[i].y = corner.y;
            quad.vertices[i].colour = i == 0 ? kArrowColour : Rgb{};
        }
        quad.key = kFirstArrowKey + static_cast<u32>(t);
        list.push_back(quad);
    }
}

} // namespace

void drawMinimap(const WorldMapState& state, const WorldMapDrawingTables& tables, const DrawCamera& camera,
                 std::vector<ScreenQuad>& list)
{
    list.clear();
    list.push_back(minimapQuad());
    // The saved bits are two 16-bit words, low half first; a place shows if either they or the
    // scene know it.
    const u32 dots = state.scene->knownDots | (static_cast<u32>(state.gameWord(kKnownDots)) |
                                               static_cast<u32>(state.gameWord(kKnownDots + 2)) << 16);
    for (s32 b = 31; b >= 0; --b) {
        if (!(dots >> b & 1))
            continue;
        const std::optional<std::array<s32, 2>> place = dotPlace(state, static_cast<u32>(b));
        if (!place)
            continue;
        const VramRect rect{static_cast<s16>((*place)[0]), static_cast<s16>((*place)[1]), 2, 2};
        ScreenQuad dot = ScreenQuad::fromRect(rect, {kDotColour, kDotColour, kDotColour, kDotColour});
        dot.key = kFirstDotKey + static_cast<u32>(b);
        list.push_back(dot);
    }
    addArrow(state, tables, camera, list);
}

} // namespace corvath
