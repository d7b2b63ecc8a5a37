/*
 * Turns the built parts of a sprite into quads, each with four corners in the sprite's own plane
 * and a matrix that places that plane. All three emitters work out a part's edges, order them into
 * corners and hand them to one append function; they differ in the matrix, the key and the rows
 * they keep. Base matrices are made separately and passed in, so group offsets and turns are laid
 * over them without changing them. Nothing is kept between calls, and quads are added behind what
 * the vector already holds.
 */
#include "graphics/sprite/SpriteTransforms.h"

#include <algorithm>

namespace corvath {

namespace {

/// A part's two edges along one axis, before the part's own flip.
struct Edges {
    s32 first, second;
};

// A reversed object has both edges negated but not swapped, so `first` stays the edge where the
// texture begins. Offset 2, length 10 and shift 1 give 4 and 24, or -4 and -24 when reversed.
Edges edgesOf(const SpriteObject& object, s32 offset, s32 length, SpriteFlag reversal)
{
    const s32 sign = object.flags.has(reversal) ? -1 : 1;
    return {sign * shiftLeft(offset, object.coordinateShift),
            sign * shiftLeft(offset + length, object.coordinateShift)};
}

Edges verticalEdges(const SpriteObject& object, const SpritePartRecord& part)
{
    // `option1` changes the drawn height only, as the texture range is built from `part.height`.
    // With height 16 and an `option1` of 4, 16 rows are stretched over 20 units.
    return edgesOf(object, part.y, part.height + wrap8(part.option1), SpriteFlag::UpsideDown);
}

SpriteQuadCorners cornersOf(const SpriteObject& object, const SpritePartRecord& part, Edges down,
                            SpriteOffset origin = {})
{
    // Flips swap edges and leave the texture ranges alone, so the corners must keep their fixed
    // order. A part at x 2, 10 wide, on a mirrored object runs from -2 to -12; its own flip makes
    // that -12 to -2, which reads left to right again.
    Edges across = edgesOf(object, part.x, part.width + wrap8(part.option0), SpriteFlag::Mirrored);
    if (part.attributes.has(SpritePartAttribute::FlipHorizontal))
        std::swap(across.first, across.second);
    if (part.attributes.has(SpritePartAttribute::FlipVertical))
        std::swap(down.first, down.second);
    const auto corner = [&](s32 x, s32 y) { return toShortVector({x - origin.x, y - origin.y, 0}); };
    return {corner(across.first, down.first), corner(across.second, down.first), corner(across.first, down.second),
            corner(across.second, down.second)};
}

bool isHidden(const SpriteObject& object, const SpritePartRecord& part)
{
    return bitField(object.hiddenGroups, part.group, 1);
}

Matrix groupTransform(const SpriteObject& object, const Matrix& base, const SpritePartGroup& group)
{
    if (!object.groupsActive || (group.dx == 0 && group.dy == 0 && group.angles.z == 0))
        return base;
    // Mirroring negates the sideways offset and the turn about z, so that a group moves and turns
    // as its mirror image.
    const s32 sign = object.flags.has(SpriteFlag::Mirrored) ? -1 : 1;
    Matrix result =
        multiplyMatrix(base, makeRotationMatrix({group.angles.x, group.angles.y, wrap16(sign * group.angles.z)}));
    // Added to the finished translation, so the offset is not turned by the rotation in `base`.
    result.t += {object.scaled(sign * shiftLeft(group.dx, object.coordinateShift)),
                 object.scaled(shiftLeft(group.dy, object.coordinateShift)), 0};
    return result;
}

} // namespace

Matrix spriteBaseTransform(const SpriteObject& object)
{
    const Matrix rotation = makeRotationMatrix(object.angles);
    const ShortVector& scales = object.scales;
    // The order matters once the sprite is turned. After a quarter turn, a larger x scale widens
    // the sprite's own width if applied before the rotation, but what was its height if applied to
    // the rows afterwards.
    Matrix result = object.mode.has(SpriteMode::ScaleBeforeRotation)
                        ? multiplyMatrix(rotation, {{{{scales.x, 0, 0}, {0, scales.y, 0}, {0, 0, scales.z}}}})
                        : scaleMatrixRows(rotation, toLongVector(scales));
    // A `stepScale` of 0 means no further scaling, rather than shrinking the sprite to nothing.
    if (const s32 half = object.stepScale / 2; object.stepScale != 0)
        result = scaleMatrix(result, {half, half, half});
    result.t = object.position() >> 16;
    return result;
}

Matrix spriteScreenTransform(const SpriteObject& object, const Matrix& rotation, const Matrix& camera)
{
    // Only the 3 x 3 part of `rotation` is used. The anchor is added after the camera has been
    // applied, so it shifts the sprite along the view's x and y and leaves its depth alone.
    const SpriteOffset anchor = object.anchorOffsetScaled();
    return {rotation.m, camera.t + applyMatrix(camera, object.wholePosition()) + LongVector{anchor.x, anchor.y, 0}};
}

void appendSpritePartQuad(std::vector<SpritePartQuad>& quads, const Matrix& transform, const SpriteQuadCorners& corners,
                          const SpritePartRecord& part, s32 v, s32 height, s32 key)
{
    // The end of a range is one past the last texel: u 248 and width 8 give 248 and 256, which is
    // why the ranges need more than a byte.
    const auto range = [](s32 first, s32 length) { return std::array{wrap16(first), wrap16(first + length)}; };
    quads.push_back({transform, corners, range(part.u, part.width), range(v, height), range(part.v, part.height),
                     part.texturePage, part.clut, part.colour, key});
}

Matrix spritePartGroupTransform(const SpriteObject& object, const Matrix& base, s32 key,
                                std::vector<SpritePartQuad>* quads)
{
    Matrix transform = base;
    // No group has this number, so the first part always sets the transform. Without parts, `base`
    // is returned as it came.
    s32 group = -1;
    for (const SpritePartRecord& part : object.builtParts()) {
        // Each change of group starts again from `base`, so groups do not add up. This runs for
        // hidden parts and without `quads` too, because the caller may want only the returned
        // transform.
        if (part.group != group) {
            group = part.group;
            transform = groupTransform(object, base, object.partGroups[group]);
        }
        // Taking the anchor off the corners makes the rotation turn the part about the anchor.
        if (quads && !isHidden(object, part))
            appendSpritePartQuad(
                *quads, transform, cornersOf(object, part, verticalEdges(object, part), object.anchorOffsetShifted()),
                part, part.v, part.height, object.flags.has(SpriteFlag::KeyByGroup) ? key - group : key);
    }
    return transform;
}

void emitSpriteParts3d(const SpriteObject& object, const Matrix& camera, s32 key, std::vector<SpritePartQuad>& quads)
{
    // The shadow stays at ground height while the object rises above it.
    ShortVector feet = object.wholePosition();
    feet.y = object.ground;
    // Halving the y row flattens the shadow, and the zero z row gives all its corners the depth of
    // the feet. The translation must come from the unscaled camera, so it is set separately.
    Matrix transform = scaleMatrixRows(camera, {object.scale, object.scale / 2, 0});
    transform.t = camera.t + applyMatrix(camera, feet);

    for (const SpritePartRecord& part : object.builtParts()) {
        if (isHidden(object, part))
            continue;
        appendSpritePartQuad(quads, transform, cornersOf(object, part, verticalEdges(object, part)), part, part.v,
                             part.height, key);
        // Replaces the part's own colour, leaving the three colour bytes zero. It has to follow
        // the append directly, as it changes the last quad.
        quads.back().colour = gpu::kTexturedQuad << 24;
    }
}

void emitSpritePartsClipped(const SpriteObject& object, const Matrix& transform, s32 key, bool keepAbove, s32 lineY,
                            std::vector<SpritePartQuad>& quads)
{
    // The line is given in unshifted units and must be shifted like the edges it is compared with.
    const s32 line = shiftLeft(lineY, object.coordinateShift);
    const bool upsideDown = object.flags.has(SpriteFlag::UpsideDown);
    for (const SpritePartRecord& part : object.builtParts()) {
        Edges edges = verticalEdges(object, part);
        // An upside-down object has its edges in reverse order. These are references, so trimming
        // them changes `edges` in place and keeps the order that `cornersOf` relies on.
        s32& top = upsideDown ? edges.second : edges.first;
        s32& bottom = upsideDown ? edges.first : edges.second;
        if (keepAbove ? top > line : bottom < line)
            continue;
        // Zero for a part wholly on the kept side. An upright, unflipped part from 0 to 16 with
        // the line at 10 loses 6 above the line's far side, leaving 0 to 10 and rows 0 to 9;
        // keeping below cuts 10, and v moves on by 10 with 6 rows left.
        const s32 cut = std::max(0, keepAbove ? bottom - line : line - top);
        (keepAbove ? bottom : top) += keepAbove ? -cut : cut;

        const s32 rows = cut >> object.coordinateShift;
        const bool textureRunsUp = upsideDown && !part.attributes.has(SpritePartAttribute::FlipVertical);
        appendSpritePartQuad(quads, transform, cornersOf(object, part, edges), part,
                             keepAbove == textureRunsUp ? part.v + rows : part.v, part.height - rows, key);
    }
}

} // namespace corvath
