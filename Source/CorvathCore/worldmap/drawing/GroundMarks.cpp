/*
 * Lays a small textured square on the terrain for each ground mark. markRotation tilts the square
 * to the ground's normal and sizes it by the mark's value; drawGroundMarks then places it relative
 * to the camera's focus, projects it and, if it is near enough, adds its transform and one
 * primitive to the list. One context serves all marks, with its rotation replaced each time.
 */
#include "graphics/scene/DepthPrimList.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/drawing/GroundDrawing.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr RecordKind kMarkRecord = static_cast<RecordKind>(4);
constexpr u16 kGroundPage = 30;
constexpr u16 kMarkClut = 0x7F92;
constexpr Rgb kMarkColour{0x40, 0x40, 0x48};
// A flat square of 32 units, its corners in the order that buildTexturedQuad receives them.
constexpr std::array<ShortVector, 4> kMarkShape{{{-16, 0, 16, 0}, {16, 0, 16, 0}, {-16, 0, -16, 0}, {16, 0, -16, 0}}};

enum MarkValue : u16 { kMemberStep = 0, kGearStep = 1, kTurnedMark = 2 };

/// The mark's rows lie along the ground: across, the normal, and along.
Matrix markRotation(const LongVector& normal, u16 value, s32 angle)
{
    // Both directions come from the normal by cross products, and are normalized so that a slope
    // does not shrink the mark.
    const LongVector across = normalizeVector(crossProductFixed({0, 0, 4096}, normal));
    const LongVector along = normalizeVector(crossProductFixed(normal, across));
    Matrix rotation;
    rotation.m = {MatrixRow{static_cast<s16>(across.x), static_cast<s16>(across.y), static_cast<s16>(across.z)},
                  MatrixRow{static_cast<s16>(normal.x), static_cast<s16>(normal.y), static_cast<s16>(normal.z)},
                  MatrixRow{static_cast<s16>(along.x), static_cast<s16>(along.y), static_cast<s16>(along.z)}};
    // In these scales 4096 is one, so the turned mark gets 1.5, 1 and 4.5. A gear's step gets 1.5
    // throughout, making its square 48 units wide, and other values keep the plain size.
    if (value == kTurnedMark)
        return scaleMatrix(multiplyMatrix(rotation, makeRotationY(angle)), {6144, 4096, 18432});
    if (value == kGearStep)
        return scaleMatrix(rotation, {6144, 6144, 6144});
    return rotation;
}

bool overflowed(const ProjectedVertex& vertex)
{
    return (vertex.flags & 0x80000000u) != 0;
}

} // namespace

void drawGroundMarks(std::span<const GroundMark> marks, const TerrainView& terrain, s32 angle, const DrawCamera& camera,
                     WorldMapDrawMode mode, DepthPrimList& list)
{
    GteContext context = initTerrainView(camera, terrainScaleForMode(mode));
    const s32 reach = 4096 * terrainScaleForMode(mode) + camera.zoomDistance;
    for (size_t i = 0; i < marks.size(); ++i) {
        const GroundMark& mark = marks[i];
        // Marks are held in whole units, while the terrain and the focus use 20.12.
        const s32 x = mark.x << 12, z = mark.z << 12;
        const s32 height = terrain.heightAt(x, z);
        const Matrix rotation = markRotation(terrain.normalAt(x, z), mark.value, angle);
        // Height stays absolute, x is relative to the focus, and z is relative with its sign
        // reversed.
        const ShortVector place{static_cast<s16>((x - camera.focusX) >> 12), static_cast<s16>(height >> 12),
                                static_cast<s16>((camera.focusZ - z) >> 12)};
        context.rotation = multiplyMatrix(camera.view, rotation);
        context.rotation.t = rotateTranslate(camera.view, place);
        std::array<ProjectedVertex, 4> corners{};
        for (size_t c = 0; c < 4; ++c)
            corners[c] = projectVertex(context, kMarkShape[c]);
        // Only the first three corners can refuse a mark, and only in mode 0.
        if (mode == 0 && std::any_of(corners.begin(), corners.begin() + 3, overflowed))
            continue;
        // The nearest corner decides both the distance cut and the slot in the list. With no zoom,
        // 4095 is drawn and 4096 is not.
        const u16 nearest = std::ranges::min_element(corners, {}, [](const ProjectedVertex& v) { return v.z; })->z;
        if (nearest >= reach)
            continue;
        // The key holds the value in its low two bits and the index above them: mark 5 of value 2
        // gives 22.
        list.addTransform(kMarkRecord, (mark.value & 3u) | static_cast<u32>(i) << 2, context.rotation);
        DepthPrimEntry& entry = list.addPrimitive(orderKeyOf(nearest, camera));
        entry.kind = 5;
        buildTexturedQuad(entry, context, kMarkShape, corners, 128, 240, 16, 16);
        entry.colours.fill(kMarkColour);
        entry.texturePage = kGroundPage;
        entry.clut = kMarkClut;
    }
}

} // namespace corvath
