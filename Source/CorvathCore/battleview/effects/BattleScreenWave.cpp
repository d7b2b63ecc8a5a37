/*
 * Covers the battle screen with a mesh of textured triangles and bends, moves or darkens it step
 * by step. The wave's state is reset for a kind and advanced by one step at a time; buildWaveQuads
 * then turns that state into triangles for a range of columns, and projectWaveQuad brings each one
 * to the screen. Flat kinds move or darken large tiles as they are, while all other kinds lift the
 * corners of small tiles in rings about the centre. Brightness is held separately for two buffers,
 * so stepping and building must name the same one.
 */
#include "battleview/effects/BattleScreenWave.h"

#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

struct TileLayout {
    int shift; ///< Tile size as a power of two.
    int rows;
    std::array<std::array<s32, 2>, kShatterSets> base;
};

// Both layouts cover 224 lines: 7 rows of 32 or 14 rows of 16. At 16 units a pixel, the first
// small corner is -2480 - 80 = -2560, or 160 pixels left of the centre.
constexpr TileLayout kLargeTiles{5, 7, {{{-2400, -1632}, {-2208, -1440}}}};
constexpr TileLayout kSmallTiles{4, 14, {{{-2480, -1712}, {-2384, -1616}}}};

/// The 256-unit triangles of the ringed kinds, about their reference point.
constexpr std::array<std::array<std::array<s16, 2>, 3>, kShatterSets> kRingCorners{{
    {{{-80, -80}, {176, -80}, {-80, 176}}},
    {{{80, -176}, {80, 80}, {-176, 80}}},
}};

bool isFlat(u8 kind)
{
    return kind == WaveKind::Fade || kind == WaveKind::Darken;
}

void darken(BattleScreenWave& wave, u8 buffer)
{
    u8& brightness = wave.brightness[buffer & 1];
    // Stops at 0 instead of wrapping: 2 becomes 0, not 255.
    brightness = static_cast<u8>(std::max(brightness - 3, 0));
}

void shapeRingedQuad(const BattleScreenWave& wave, int set, s32 referenceX, s32 referenceY, WaveQuad& quad)
{
    quad.transform.t = {0, 0, wave.amplitude};
    for (size_t corner = 0; corner < 3; ++corner) {
        // Corners are measured from the screen's centre, so triangles that meet at a point compute
        // the same height and the mesh stays closed.
        const s16 cx = wrap16(referenceX + kRingCorners[set][corner][0]);
        const s16 cy = wrap16(referenceY + kRingCorners[set][corner][1]);
        const s32 radius = squareRoot(cx * cx + cy * cy);
        // Ripple's rings stand still and only grow in height. For the others a rising phase moves
        // the rings inwards, 80 units for a phase step of 160.
        const s32 height =
            wave.kind == WaveKind::Ripple ? rcos(wrap16(3 * radius / 5)) : rsin(wrap16(2 * radius + wave.phase));
        // A height of 4096 with a phase amplitude of 1024 gives a lift of 1024, which moves the
        // corner by 256 and brightens it by 8.
        const s32 lift = height * wave.phaseAmplitude / 4096;
        quad.corners[corner] = {cx, cy, wrap16(lift >> 2)};
        quad.shade[corner] = static_cast<u8>(std::clamp((lift >> 7) + wave.level, 0, 255));
    }
}

} // namespace

void BattleScreenWave::reset(u8 newKind)
{
    *this = BattleScreenWave{};
    kind = newKind;
    if (newKind == WaveKind::Whirl) {
        phase = 1792;
        phaseAmplitude = 1024;
    }
}

void BattleScreenWave::step(u8 buffer)
{
    // The count before this step drives the thresholds below: Ripple starts to dim on its 25th
    // step, Whirl on its 67th and Capture on its 101st.
    const s32 before = steps++;
    switch (kind) {
    case WaveKind::Fade:
        amplitude -= 64;
        darken(*this, buffer);
        break;
    case WaveKind::Darken: darken(*this, buffer); break;
    case WaveKind::Ripple:
        phaseAmplitude += 1536;
        rate += 10;
        // The rate grows first, so each step takes 10 more off the depth than the one before.
        amplitude -= rate;
        if (before >= 24)
            level -= 20;
        break;
    case WaveKind::Whirl:
        rate += 1;
        phase += 160;
        amplitude -= 60;
        if (before > 65)
            level -= 24;
        else
            phaseAmplitude += 128;
        break;
    case WaveKind::Capture:
        rate += 1;
        phase += (rate >> 2) + 128;
        phaseAmplitude += 64;
        amplitude -= 30;
        if (before >= 100)
            level -= 4;
        break;
    default: break;
    }
}

// Columns run from `first` up to but not including `end`. The list is ordered by set, then row,
// then column: 20 columns of small tiles give 560 entries.
void buildWaveQuads(const BattleScreenWave& wave, u8 buffer, int first, int end, std::vector<WaveQuad>& list)
{
    list.clear();
    const TileLayout& layout = isFlat(wave.kind) ? kLargeTiles : kSmallTiles;
    const s32 tile = 1 << layout.shift;
    for (int set = 0; set < kShatterSets; ++set)
        for (int row = 0; row < layout.rows; ++row)
            for (int column = first; column < end; ++column) {
                WaveQuad& quad = list.emplace_back();
                quad.visible = 1;
                quad.transform = kIdentityMatrix;
                quad.uvs = tileTriangleUvs(set, column << layout.shift, row << layout.shift, tile);
                // The extra 4 turns pixels into units of 16: small column 3 starts 768 units
                // along, at -1712.
                const s32 referenceX = (column << (layout.shift + 4)) + layout.base[set][0];
                const s32 referenceY = (row << (layout.shift + 4)) + layout.base[set][1];
                if (!isFlat(wave.kind)) {
                    shapeRingedQuad(wave, set, referenceX, referenceY, quad);
                    continue;
                }
                quad.transform.t = {referenceX, referenceY, wave.amplitude};
                quad.corners = kShatterCorners[set];
                quad.shade.fill(wave.brightness[buffer & 1]);
                // A flat tile closer than 64 is hidden but stays in the list, so the number of
                // entries does not change.
                quad.visible = wave.amplitude >= 64 ? 1 : 0;
            }
}

ProjectedWaveQuad projectWaveQuad(const BattleScreenWave& wave, const WaveQuad& quad)
{
    GteContext context{};
    context.rotation = quad.transform;
    context.offsetX = 160 << 16;
    context.offsetY = 112 << 16;
    context.projection = 512;
    ProjectedWaveQuad projected;
    u32 flags = 0;
    u16 lastDepth = 0;
    for (size_t corner = 0; corner < 3; ++corner) {
        const ShatterCorner& at = quad.corners[corner];
        const ProjectedVertex point = projectVertex(context, {at[0], at[1], at[2]});
        projected.points[corner] = {point.x, point.y};
        flags |= point.flags;
        lastDepth = point.z;
    }
    // The third corner's depth alone orders the triangle: 8192 becomes 32.
    projected.depth = static_cast<u8>(lastDepth >> 8);
    // Flat kinds ignore the projection's flags and rely on the depth test made while building.
    projected.visible = quad.visible == 1 && (isFlat(wave.kind) || (flags & (1u << 15)) == 0);
    return projected;
}

} // namespace corvath
