/*
 * Turns the arena's effect pools into entries of the renderer's depth-sorted list. Each point is
 * made relative to the camera's target, projected in fixed point for the screen and depth, and
 * transformed in floats for its view-space position. The context passed in must therefore be the
 * plain camera, without a height offset of its own. Ribbons also share state through the
 * renderer's effectCorners, where each piece leaves its ends for the piece that links to it.
 */
#include "arena/drawing/SkirrowEffectDrawing.h"

#include "arena/drawing/SkirrowRenderer.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/FloatMatrix.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

constexpr Rgb kDebrisColour{128, 128, 192}, kDropColour{240, 176, 128}, kWakeColour{160, 208, 255};

// Holds references to the context and the camera's target, so it is made afresh for each drawing
// call and must not outlive them.
struct EffectView {
    const GteContext& gte;
    const LongVector& target;
    FloatMatrix floatView;
    /// Turns a vector of the view back into the arena, so that what it places faces the camera.
    Matrix toArena;
};

// The transpose of a rotation is its inverse, which is how toArena undoes the camera's turn.
EffectView viewOf(const GteContext& gte, const SkirrowArena& arena)
{
    return {gte, arena.camera.target, toFloatMatrix(gte.rotation), transposeMatrix(gte.rotation)};
}

// Subtracts all three coordinates of the target before narrowing to 16 bits, so points are
// expected to lie near the target.
ShortVector relative(const EffectView& view, const LongVector& point)
{
    return toShortVector(point - view.target);
}

ShortVector relative(const EffectView& view, const ShortVector& point)
{
    return relative(view, toLongVector(point));
}

// One point in both forms: the integer projection for screen position and depth, and the float
// position in view space.
struct Placed {
    ProjectedVertex projected;
    FloatVector view;
};

Placed place(const EffectView& view, const ShortVector& point)
{
    return {projectVertex(view.gte, point), view.floatView.apply(toFloatVector(point))};
}

// Starts a four-cornered entry. A negative depth is raised to 0, because the cast to 16 bits would
// turn -1 into 65535 and send the effect to the far end of the list.
DepthPrimEntry& effectEntry(SkirrowRenderer& renderer, s32 depth)
{
    DepthPrimEntry& entry = renderer.primitives.addPrimitive(static_cast<u16>(std::max(depth, 0)));
    entry.kind = kSkirrowEffectEntry;
    entry.vertexCount = 4;
    return entry;
}

void setCorner(DepthPrimEntry& entry, size_t corner, const FloatVector& view, s32 x, s32 y)
{
    entry.positions[corner] = view;
    entry.extraA[corner] = static_cast<s16>(x);
    entry.extraB[corner] = static_cast<s16>(y);
}

void setTexel(DepthPrimEntry& entry, size_t corner, float u, float v)
{
    entry.u[corner] = static_cast<u8>(u);
    entry.v[corner] = static_cast<u8>(v);
    entry.texels[corner] = {u, v};
}

// Draws a square that faces the camera. Only two opposite corners are projected; the other two
// borrow their coordinates, which works because the square is level with the screen.
void drawSprite(SkirrowRenderer& renderer, const EffectView& view, const SkirrowEffect& effect)
{
    // An effect whose index has no sprite strip is skipped.
    if (effect.index >= renderer.sprites.size())
        return;
    const SkirrowSpriteStrip& strip = renderer.sprites[effect.index];
    // Ages count from 1 and the 16 frames repeat: age 1 shows frame 0, and age 17 shows it again.
    const size_t frame = static_cast<size_t>((effect.age - 1) & 15);
    const s16 s = static_cast<s16>(strip.halfSize);
    const ShortVector point = relative(view, effect.point);
    // The offset is given along the screen's axes and turned back into the arena, so that the
    // camera's rotation brings it out square to the view.
    const Placed a =
        place(view, point + toShortVector(applyMatrix(view.toArena, {static_cast<s16>(-s), static_cast<s16>(-s), 0})));
    const Placed b = place(view, point + toShortVector(applyMatrix(view.toArena, {s, s, 0})));
    const s32 z = b.projected.z;
    // Moves the sprite four depth steps nearer, so it sorts ahead of things at its own distance: z
    // 200 gives 12 - 4 = 8. A small z keeps its plain depth, since 40 would otherwise give 2 - 4 =
    // -2.
    DepthPrimEntry& entry = effectEntry(renderer, z < 65 ? z / 16 : z / 16 - 4);
    entry.textured = true;
    entry.semiTransparent = true;
    entry.polygonFlags = strip.blends ? 1 : 0;
    entry.texturePage = strip.page;
    entry.clut = strip.palettes[frame];
    // A blending strip keeps its own colours; any other is tinted by the effect.
    entry.colours.fill(strip.blends ? kNeutralColour : Rgb{effect.colour[0], effect.colour[1], effect.colour[2]});
    const float u = static_cast<float>(strip.uvs[frame] & 0xFF), v = static_cast<float>(strip.uvs[frame] >> 8);
    const float size = strip.frameSize;
    for (size_t corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, lower = corner & 2;
        const FloatVector at{right ? b.view.x : a.view.x, lower ? b.view.y : a.view.y, lower ? b.view.z : a.view.z};
        setCorner(entry, corner, at, right ? b.projected.x : a.projected.x, lower ? b.projected.y : a.projected.y);
        setTexel(entry, corner, u + (right ? size : 0), v + (lower ? size : 0));
    }
    entry.texelBounds = {static_cast<u8>(u), static_cast<u8>(v), static_cast<u8>(u + size), static_cast<u8>(v + size)};
}

/// The grey band or ribbon between two pairs of corners, textured by one texel of picture 16's row.
void drawBand(SkirrowRenderer& renderer, const SkirrowEffect& effect, const std::array<Placed, 4>& corners)
{
    const auto& [a, b, c, d] = corners;
    // The farthest corner sets the depth of the whole band.
    const s32 z = std::max({a.projected.z, b.projected.z, c.projected.z, d.projected.z});
    DepthPrimEntry& entry = effectEntry(renderer, z / 16);
    entry.textured = true;
    entry.semiTransparent = true;
    const SkirrowTextureWords& words = renderer.pictures->words;
    entry.texturePage = words.picture16Page;
    entry.clut = words.picture16RowPalette;
    // Fades by 8 a frame of age: age 3 gives 40, and from age 8 on the band is black.
    entry.colours.fill(Rgb::grey(static_cast<u8>(std::max(64 - 8 * effect.age, 0))));
    // Half a texel is added to aim at the texel's centre, away from the edges it shares with its
    // neighbours. All four corners use the same point, so the band has one flat colour.
    const u16 uv = words.picture16RowUvs[effect.side & 1];
    const float u = static_cast<float>(uv & 0xFF) + 0.5f, v = static_cast<float>(uv >> 8) + 0.5f;
    // The pair whose triangle faces the camera comes first.
    const bool facing =
        normalClip(a.projected.x, a.projected.y, b.projected.x, b.projected.y, c.projected.x, c.projected.y) >= 0;
    // Swapping within both pairs reverses the winding and still keeps each end's two corners
    // together.
    const std::array<const Placed*, 4> order =
        facing ? std::array<const Placed*, 4>{&a, &b, &c, &d} : std::array<const Placed*, 4>{&b, &a, &d, &c};
    for (size_t corner = 0; corner < 4; ++corner) {
        setCorner(entry, corner, order[corner]->view, order[corner]->projected.x, order[corner]->projected.y);
        setTexel(entry, corner, u, v);
    }
    entry.texelBounds = {static_cast<u8>(uv), static_cast<u8>(uv >> 8), static_cast<u8>(uv), static_cast<u8>(uv >> 8)};
}

/// The ribbon's half width across the screen: upward without a link, else square to the way the chain runs.
ShortVector ribbonAcross(const SkirrowEffectCorners* linked, const ProjectedVertex& here, s32 width)
{
    if (!linked)
        return {0, static_cast<s16>(-width), 0};
    const s32 dx = here.x - linked->point[0], dy = here.y - linked->point[1];
    // Two pieces at the same screen point give no direction and a length of 0 to divide by, so a
    // fixed small offset is used.
    if (dx == 0 && dy == 0)
        return {static_cast<s16>(dx >= 0 ? 1 : -1), static_cast<s16>(dy >= 0 ? 1 : -1), 0};
    // The screen direction turned by a right angle and scaled to the width: dx 30, dy 40 and width
    // 10 have length 50 and give (-8, 6).
    const double length = std::hypot(dx, dy);
    return {static_cast<s16>(std::lround(-dy * width / length)), static_cast<s16>(std::lround(dx * width / length)), 0};
}

// Draws the band between this piece and the one it links to, then stores this piece's own ends.
// The first piece of a chain has no link, so it draws nothing and just fills the cache. The linked
// piece's ends are read as they were last stored, so a link to a later slot yields those of an
// earlier frame.
void drawRibbon(SkirrowRenderer& renderer, const EffectView& view, const SkirrowArena& arena, size_t slot)
{
    const SkirrowEffect& effect = arena.effects.effects[slot];
    const bool linked = effect.previousLink < kSkirrowEffectSlots;
    SkirrowEffectCorners& cache = renderer.effectCorners[slot];
    const ShortVector point = relative(view, effect.point);
    const ProjectedVertex here = projectVertex(view.gte, point);
    const ShortVector across =
        ribbonAcross(linked ? &renderer.effectCorners[effect.previousLink] : nullptr, here, effect.linkValue);
    const ShortVector turned = toShortVector(applyMatrix(view.toArena, across));
    const std::array<Placed, 2> ends{place(view, point + turned), place(view, point - turned)};
    cache.point = {here.x, here.y};
    if (linked) {
        const SkirrowEffectCorners& before = renderer.effectCorners[effect.previousLink];
        std::array<Placed, 4> corners{ends[0], ends[1], {}, {}};
        for (size_t k = 0; k < 2; ++k) {
            corners[2 + k].projected.x = before.screen[k][0];
            corners[2 + k].projected.y = before.screen[k][1];
            corners[2 + k].view = before.view[k];
            // The cache holds no projected depth, so it is taken from the view-space z, clamped
            // because a value outside 16 bits could not be converted.
            corners[2 + k].projected.z = static_cast<u16>(std::clamp(before.view[k].z, 0.0f, 65535.0f));
        }
        drawBand(renderer, effect, corners);
    }
    for (size_t k = 0; k < 2; ++k) {
        cache.screen[k] = {ends[k].projected.x, ends[k].projected.y};
        cache.view[k] = ends[k].view;
    }
}

// Joins this effect's two points to those of the effect it links to. Both ends are projected
// afresh, so unlike a ribbon it needs no cache. Without a link there is nothing to join and
// nothing is drawn.
void drawTrail(SkirrowRenderer& renderer, const EffectView& view, const SkirrowArena& arena,
               const SkirrowEffect& effect)
{
    if (effect.previousLink >= kSkirrowEffectSlots)
        return;
    const SkirrowEffect& before = arena.effects.effects[effect.previousLink];
    drawBand(renderer, effect,
             {place(view, relative(view, effect.point)), place(view, relative(view, effect.secondPoint)),
              place(view, relative(view, before.point)), place(view, relative(view, before.secondPoint))});
}

} // namespace

// The point, already relative to the target, is the top left corner, and the size is in pixels,
// the same at any distance.
void drawScreenRect(SkirrowRenderer& renderer, const GteContext& view, const LongVector& point, s32 width, s32 height,
                    Rgb colour, bool semiTransparent)
{
    const ShortVector at = toShortVector(point);
    const ProjectedVertex projected = projectVertex(view, at);
    const FloatVector p = toFloatMatrix(view.rotation).apply(toFloatVector(at));
    const float distance = std::max<float>(view.projection, 1);
    // Converts pixels to view units at the point's depth, undoing the projection: 2 pixels at z
    // 1024 with a projection of 512 are 4 units.
    const float across = static_cast<float>(width) * p.z / distance, down = static_cast<float>(height) * p.z / distance;
    DepthPrimEntry& entry = effectEntry(renderer, projected.z / 16);
    entry.polygonFlags = kSkirrowRectFlags;
    entry.semiTransparent = semiTransparent;
    entry.colours.fill(colour);
    for (size_t corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, lower = corner & 2;
        setCorner(entry, corner, {p.x + (right ? across : 0), p.y + (lower ? down : 0), p.z},
                  projected.x + (right ? width : 0), projected.y + (lower ? height : 0));
    }
}

void drawLineSegments(SkirrowRenderer& renderer, const SkirrowArena& arena, const GteContext& gte)
{
    const EffectView view = viewOf(gte, arena);
    // The count is held to the size of the pool, so neither a negative nor an oversized value can
    // run outside the array.
    const s32 count = std::clamp(arena.effects.sparkCount, 0, kSkirrowSparks);
    for (s32 i = 0; i < count; ++i) {
        const SkirrowSpark& spark = arena.effects.sparks[static_cast<size_t>(i)];
        const Placed from = place(view, relative(view, spark.from)), to = place(view, relative(view, spark.to));
        DepthPrimEntry& entry = effectEntry(renderer, to.projected.z / 16);
        entry.polygonFlags = kSkirrowLineFlags;
        entry.colours.fill({spark.colour[0], spark.colour[1], spark.colour[2]});
        // Half a unit to either side of the line as the screen shows it.
        const float dx = static_cast<float>(to.projected.x - from.projected.x);
        const float dy = static_cast<float>(to.projected.y - from.projected.y);
        const float length = std::hypot(dx, dy);
        // A unit normal to the line, halved. A spark of zero length has no direction, so it is
        // widened sideways instead of dividing by zero.
        const float nx = length > 0 ? -dy / length / 2 : 0.5f, ny = length > 0 ? dx / length / 2 : 0;
        const std::array<const Placed*, 2> ends{&from, &to};
        for (size_t corner = 0; corner < 4; ++corner) {
            // Corners 0 and 1 belong to the start and 2 and 3 to the end. The two at one end share
            // a screen point and differ just in their view-space positions.
            const Placed& end = *ends[corner / 2];
            const float side = corner & 1 ? 1.0f : -1.0f;
            setCorner(entry, corner, {end.view.x + side * nx, end.view.y + side * ny, end.view.z}, end.projected.x,
                      end.projected.y);
        }
    }
}

// Draws the pools in a fixed sequence; with debrisOnly it stops after the debris and the line
// segments.
void drawSkirrowEffects(SkirrowRenderer& renderer, const SkirrowArena& arena, const GteContext& gte, bool debrisOnly)
{
    const EffectView view = viewOf(gte, arena);
    const SkirrowEffectPools& pools = arena.effects;
    const auto dot = [&](const ShortVector& point, s32 width, s32 height, Rgb colour) {
        drawScreenRect(renderer, gte, toLongVector(relative(view, point)), width, height, colour, false);
    };
    const auto debris = [&] {
        for (const SkirrowDebris& piece : pools.debris)
            if (piece.visible)
                drawScreenRect(renderer, gte, toLongVector(relative(view, piece.position)), piece.sizes[0],
                               piece.sizes[1], kDebrisColour, true);
    };
    if (debrisOnly) {
        debris();
        drawLineSegments(renderer, arena, gte);
        return;
    }
    // Slots go in rising order, so a ribbon whose link lies in a lower slot finds the corners
    // stored earlier in this same pass.
    for (size_t slot = 0; slot < pools.effects.size(); ++slot) {
        const SkirrowEffect& effect = pools.effects[slot];
        if (!effect.active)
            continue;
        switch (effect.link) {
        case SkirrowEffectLink::Point: drawSprite(renderer, view, effect); break;
        case SkirrowEffectLink::Linked: drawRibbon(renderer, view, arena, slot); break;
        case SkirrowEffectLink::Trail: drawTrail(renderer, view, arena, effect); break;
        }
    }
    // Drops come in threes; a list that ends part way through three draws none of them.
    const s32 drops = std::clamp(pools.dropListCount, 0, kSkirrowDrops) / 3 * 3;
    for (s32 i = 0; i < drops; ++i)
        dot(pools.dropList[static_cast<size_t>(i)], 1, 1, kDropColour);
    const s32 wake = std::clamp(pools.wakeListCount, 0, kSkirrowWakeDrops);
    for (s32 i = 0; i < wake; ++i) {
        // The positions and the sizes are parallel lists, matched by index.
        const SkirrowWakeDrop& drop = pools.wakeDrops[static_cast<size_t>(i)];
        dot(pools.wakeList[static_cast<size_t>(i)], drop.sizes[0], drop.sizes[1], kWakeColour);
    }
    drawLineSegments(renderer, arena, gte);
    debris();
}

} // namespace corvath
