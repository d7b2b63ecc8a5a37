// Sprite objects drawn as wave-distorted bands or as rows of copies, for the battle's effect tasks.
#include "battleview/drawing/BattleSpriteDrawer.h"

#include "graphics/sprite/SpriteObject.h"
#include "graphics/sprite/SpriteTransforms.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

constexpr u32 kProjectionFailed = 1u << 15;
constexpr s32 kFarthestDepth = 4095;
constexpr s32 kBandRows = 4;
constexpr s32 kScreenRight = 320;
constexpr s32 kRunLimit = 65536;
constexpr s32 kBandCopies = 16;

bool inDepth(s32 depth)
{
    // Zero is out of range, so the 0 that placeObject stores for a failed projection also keeps
    // such an object from being drawn.
    return depth >= 1 && depth <= kFarthestDepth;
}

s16 shifted(s32 value, u32 shift)
{
    return static_cast<s16>(value << shift);
}

BattleDrawQuad quadFrom(const SpritePartRecord& part, const Matrix& transform)
{
    return {.transform = transform, .texture = u32{part.texturePage} | u32{part.clut} << 16, .colour = part.colour};
}

// Stops at the first corner that fails, so `out` is complete only when the answer is true.
bool projectsAll(const GteContext& gte, const BattleDrawQuad& quad, std::array<ProjectedVertex, 4>* out = nullptr)
{
    for (size_t i = 0; i < 4; ++i) {
        const ProjectedVertex p = projectVertex(gte, {quad.corners[i].x, quad.corners[i].y, quad.corners[i].z});
        if ((p.flags & kProjectionFailed) != 0)
            return false;
        if (out)
            (*out)[i] = p;
    }
    return true;
}

struct Extent {
    // The bounds start inside out so that the first part replaces them, which relies on parts
    // lying within 1024 units of the origin. With no parts they stay that way and the width comes
    // out as -2048.
    s32 minX = 1024, maxX = -1024, minY = 1024;
};

Extent extentOf(const SpriteObject& object)
{
    Extent e;
    for (const SpritePartRecord& part : object.builtParts()) {
        e.minX = std::min<s32>(e.minX, part.x);
        e.maxX = std::max<s32>(e.maxX, part.x + part.width);
        e.minY = std::min<s32>(e.minY, part.y);
    }
    return e;
}

} // namespace

BattleSpriteDrawer::Placement BattleSpriteDrawer::placeObject(SpriteObject& object, BattleSpriteDepth& depth)
{
    GteContext& gte = *geometry;
    // This changes the shared geometry and leaves the camera's rotation in it, so callers must
    // load the placement's transform before they project any corners.
    gte.rotation = *camera;
    const LongVector at = object.position() >> 16;
    const ProjectedVertex p = projectVertex(gte, toShortVector(at));
    // Stored for every object, including those that are then hidden or rejected. A projected z of
    // 1600 with offset 5 gives 105; a failed projection gives 0 without the offset.
    depth.stored = (p.flags & kProjectionFailed) != 0 ? 0 : (p.z >> 4) + depth.offset;
    Placement out{.depth = depth.stored};
    // These objects skip the camera's transform and take a fixed depth, the offset or the farthest
    // one. Because the branch comes first, the hidden flag has no effect on them.
    if (object.flags.has(SpriteFlag::ThroughCamera)) {
        object.flags.clear(SpriteFlag::TransformChanged);
        out.transform = spriteBaseTransform(object);
        out.depth = object.flags.has(SpriteFlag::AtTheBack) ? kFarthestDepth : depth.offset;
        out.placed = inDepth(out.depth);
        return out;
    }
    // Hidden is reported apart from merely not placed: the drawing methods answer false for a
    // hidden object but true for one that is out of depth.
    if (depth.hidden) {
        out.hidden = true;
        return out;
    }
    if (!inDepth(out.depth))
        return out;
    object.flags.clear(SpriteFlag::TransformChanged);
    out.transform = spriteScreenTransform(object, spriteBaseTransform(object), *camera);
    out.placed = true;
    return out;
}

bool BattleSpriteDrawer::drawWaveStrips(SpriteObject& object, BattleSpriteDepth& depth, const WaveStripParams& wave)
{
    const Placement placement = placeObject(object, depth);
    if (!placement.placed)
        return !placement.hidden;
    // Only the first part is drawn, so an object without room for parts is turned away before
    // parts[0] is read.
    if (object.partLimit == 0)
        return false;
    GteContext& gte = *geometry;
    gte.rotation = placement.transform;
    const SpritePartRecord& part = object.parts[0];
    const s32 x = part.x, y = part.y, u = part.u, v = part.v, w = part.width, h = part.height;
    const u32 sh = object.coordinateShift;
    if (h <= kBandRows)
        return true;
    // Amplitude and phase step are carried in 1/256 units, so the small per-band changes add up
    // across bands instead of being rounded away.
    s32 amp = wave.amplitude * 256, step = wave.phaseStep * 256, phase = wave.phase;
    // This equals the first band's own offset, so the lowest band has straight sides.
    s32 previous = rsin(phase) * wave.amplitude / 4096;
    // Bands of four rows run from the bottom upward. With h 16, y -16 and v 0, the first spans y
    // -4 to 0 with texture rows 12 to 16, and the loop makes three bands, for k 0 to 2.
    for (s32 k = 0; h - 4 - 4 * k > 0; ++k) {
        const s32 current = rsin(phase) * (amp >> 8) / 4096;
        const s32 y0 = 2 * y + 2 * h - 4 - 4 * k, y1 = y0 + 4;
        BattleDrawQuad quad = quadFrom(part, placement.transform);
        // The lower corners take the offset of the band beneath, so neighbouring bands share an
        // edge and the wave shows no gaps.
        quad.corners = {BattleDrawVertex{shifted(x + current, sh), shifted(y0, sh), 0},
                        BattleDrawVertex{shifted(x + w + current, sh), shifted(y0, sh), 0},
                        BattleDrawVertex{shifted(x + previous, sh), shifted(y1, sh), 0},
                        BattleDrawVertex{shifted(x + w + previous, sh), shifted(y1, sh), 0}};
        quad.left = static_cast<s16>(u);
        quad.right = static_cast<s16>((u + w) & 255);
        quad.top = static_cast<s16>((v + 2 * h + y - 4 - 4 * k) & 255);
        quad.bottom = static_cast<s16>((v + 2 * h + y - 4 * k) & 255);
        quad.depth = placement.depth;
        // A band that fails to project is dropped alone; the wave still advances below, so the
        // bands above it keep their places.
        if (projectsAll(gte, quad))
            quads->push_back(quad);
        previous = current;
        amp += wave.amplitudeStep;
        // The phase moves by the present step before the step itself changes, so the second band
        // uses the unaltered phaseStep.
        phase += step >> 8;
        step += wave.phaseStepStep;
    }
    return true;
}

void BattleSpriteDrawer::drawParts(const SpriteObject& object, const BattleSpriteDepth& depth, const Matrix& transform,
                                   s32 dx, s32 dy, s32 fixedDepth)
{
    const GteContext& gte = *geometry;
    const u32 sh = object.coordinateShift;
    for (const SpritePartRecord& part : object.builtParts()) {
        const bool sideways = part.attributes.has(SpritePartAttribute::FlipHorizontal);
        const bool upsideDown = part.attributes.has(SpritePartAttribute::FlipVertical);
        // A flip swaps the corners' positions and leaves the texture coordinates alone, so a
        // sideways part has its left corner to the right of its right one.
        s32 xl = ((sideways ? part.x + part.width : part.x) + dx) << sh;
        const s32 xr = ((sideways ? part.x : part.x + part.width) + dx) << sh;
        const s32 yt = ((upsideDown ? part.y + part.height : part.y) + dy) << sh;
        const s32 yb = ((upsideDown ? part.y : part.y + part.height) + dy) << sh;
        // A negative fixedDepth asks for depth per part. On that path parts ending left of the
        // object's own x 0 are skipped and the left edge is held at 0: a part from -20 to 12
        // becomes 0 to 12.
        if (fixedDepth < 0) {
            if (xr < 0)
                continue;
            xl = std::max(xl, 0);
        }
        BattleDrawQuad quad = quadFrom(part, transform);
        quad.corners = {BattleDrawVertex{static_cast<s16>(xl), static_cast<s16>(yt), 0},
                        BattleDrawVertex{static_cast<s16>(xr), static_cast<s16>(yt), 0},
                        BattleDrawVertex{static_cast<s16>(xl), static_cast<s16>(yb), 0},
                        BattleDrawVertex{static_cast<s16>(xr), static_cast<s16>(yb), 0}};
        quad.left = part.u;
        // The texture edge is the last texel inside the part, so u 32 with width 16 ends at 47,
        // while the corner positions use the full width.
        quad.right = static_cast<s16>((part.u + part.width - 1) & 255);
        quad.top = part.v;
        quad.bottom = static_cast<s16>((part.v + part.height - 1) & 255);
        // A caller that gives a depth has already placed the object, so the part is queued without
        // projecting its corners.
        if (fixedDepth >= 0) {
            quad.depth = fixedDepth;
            quads->push_back(quad);
            continue;
        }
        std::array<ProjectedVertex, 4> p{};
        // The projection uses the rotation held in the shared geometry, so the caller must have
        // loaded the same transform there that it passes in.
        if (!projectsAll(gte, quad, &p))
            continue;
        quad.depth = (averageZ4(gte, p[0].z, p[1].z, p[2].z, p[3].z) >> 2) + depth.offset;
        if (inDepth(quad.depth))
            quads->push_back(quad);
    }
}

bool BattleSpriteDrawer::drawRepeatingStrip(SpriteObject& object, BattleSpriteDepth& depth,
                                            const RepeatingStripParams& strip)
{
    GteContext& gte = *geometry;
    if (strip.mode != RepeatingStripParams::kFillWidth) {
        // The strip's position overwrites the object's own and stays there after the call.
        object.x = strip.x;
        object.y = strip.y;
        object.z = strip.z;
        const Extent e = extentOf(object);
        object.flags.clear(SpriteFlag::TransformChanged);
        // Parts of no total width are refused, since copies could not advance. An object with no
        // parts goes on and queues nothing.
        if (!object.builtParts().empty() && e.minX == e.maxX)
            return false;
        const s32 span = e.maxX - e.minX;
        const Matrix transform = composeMatrix(*camera, spriteBaseTransform(object));
        gte.rotation = transform;
        // The remainder keeps the scroll within one span, and the copies begin one span earlier to
        // cover the gap it opens. With span 64 and scroll 100 the start is 36, and the 16 copies
        // lie at -28, 36 and so on up to 932.
        const s32 start = span != 0 ? strip.scroll % span : 0;
        for (s32 copy = 0; copy < kBandCopies; ++copy)
            drawParts(object, depth, transform, static_cast<s16>(start + (copy - 1) * span), 0, -1);
        return true;
    }
    const Placement placement = placeObject(object, depth);
    if (!placement.placed)
        return !placement.hidden;
    const Extent e = extentOf(object);
    // Needed before counting, because placeObject left the camera's rotation in the shared
    // geometry.
    gte.rotation = placement.transform;
    const s32 span = e.maxX - e.minX;
    // Walks copy by copy and projects one point on the object's top row until it leaves the
    // screen. The limit ends the walk when the point never leaves, as with a span of 0, and the
    // strip is then refused.
    const auto count = [&](s32 from, s32 stepBy, auto onScreen) {
        s32 n = 0;
        for (s32 x = from;
             n < kRunLimit && onScreen(projectVertex(gte, {static_cast<s16>(x), static_cast<s16>(e.minY), 0}).x);
             x += stepBy)
            ++n;
        return n;
    };
    // Rightward copies count while their left edge is at or before 320, leftward ones while their
    // right edge is at or past 0. If x 0 projects to 160 at unit scale, parts from 0 to 64 with no
    // scroll give 3 to the right and 4 to the left.
    const s32 right = count(e.minX + strip.scroll, span, [](s16 sx) { return sx <= kScreenRight; });
    const s32 left = count(e.maxX + strip.scroll, -span, [](s16 sx) { return sx >= 0; });
    if (right >= kRunLimit || left >= kRunLimit)
        return false;
    // A placed object has a depth of at least 1, so drawParts takes its fixed-depth path and all
    // copies share that depth.
    for (s32 i = 0; i < right; ++i)
        drawParts(object, depth, placement.transform, strip.scroll + i * span, strip.verticalOffset, placement.depth);
    for (s32 i = 0; i < left; ++i)
        drawParts(object, depth, placement.transform, strip.scroll - i * span, strip.verticalOffset, placement.depth);
    return true;
}

} // namespace corvath
