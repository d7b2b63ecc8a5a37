/*
 * Turns a frame's primitives into screen quads, placed at a moment between the previous frame and
 * this one. `convert` walks the list in drawing order and carries the current draw mode along,
 * since it governs later primitives. A polygon whose key is found in the previous frame is
 * interpolated between its two positions before it is projected. One primitive may give no quad,
 * one or several, so the first quad of each is recorded, and text requests are translated from
 * primitive to quad indices at the end.
 */
#include "graphics/primitives/PrimitiveQuadConverter.h"

#include "kernel/geometry/Trigonometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvath {
namespace {

constexpr float kProjectionDistance = 512;

/// Where a frame's polygons are placed from.
struct Moment {
    FloatMatrix camera;
    // 0 is the previous frame, 1 the current one.
    float t;
};

ScreenQuad startQuad(const GpuPrimitive& primitive, const TexturePage& drawMode, VramRect clip)
{
    ScreenQuad quad;
    quad.setColour(primitive.vertices[0].colour);
    quad.modulate = !primitive.has(gpu::kRawTexture);
    quad.semiTransparent = primitive.has(gpu::kSemiTransparent) ? SemiTransparency::ByTexel : SemiTransparency::Opaque;
    quad.blendMode = drawMode.blendMode;
    quad.clip = clip;
    return quad;
}

void coverPicture(ScreenQuad& quad)
{
    quad.clip = kUnboundedClip;
    quad.wholePicture = true;
}

void shapeRectangle(ScreenQuad& quad, const GpuPrimitive& rectangle, const TexturePage& drawMode)
{
    const GpuVertex& corner = rectangle.vertices[0];
    const auto [width, height] = rectangle.rectSize;
    quad.setCorners(corner.x, corner.y, width, height);
    quad.setTexels(corner.u, corner.v, width, height);
    if (rectangle.has(gpu::kTextured))
        quad.texture = {QuadTextureSource::Program, drawMode, decodeClutWord(rectangle.clut)};
    if (rectangle.coversDisplay)
        coverPicture(quad);
}

/// One pixel wide, and taking in the pixels at both ends.
void shapeSegment(ScreenQuad& quad, const GpuVertex& a, const GpuVertex& b)
{
    const bool steep = std::abs(wrap16(b.y - a.y)) > std::abs(wrap16(b.x - a.x));
    // The lower end must come first, because the extra pixel is added at the far end. From (10, 5)
    // to (2, 5), the quad spans x 2 to 11 and y 5 to 6, so both end pixels are covered.
    const bool backwards = steep ? b.y < a.y : b.x < a.x;
    for (int k = 0; k < 4; ++k) {
        const int along = k / 2, across = k % 2;
        const GpuVertex& end = (along == 1) != backwards ? b : a;
        quad.vertices[k].x = static_cast<float>(end.x + (steep ? across : along));
        quad.vertices[k].y = static_cast<float>(end.y + (steep ? along : across));
    }
}

void addLine(std::vector<ScreenQuad>& quads, ScreenQuad quad, const GpuPrimitive& line)
{
    // The count is held to the vertices that exist. A polyline with fewer than two draws nothing.
    const size_t count = line.has(gpu::kPolyline) ? std::min<size_t>(line.lineCount, line.vertices.size()) : 2;
    for (size_t k = 1; k < count; ++k) {
        shapeSegment(quad, line.vertices[k - 1], line.vertices[k]);
        quads.push_back(quad);
    }
}

/// Vertex k as the game gave it: on the screen, or in space.
FloatVector pointOf(const GpuPrimitive& polygon, size_t k)
{
    if (polygon.transformKind != TransformKind::Final)
        return toFloatVector(polygon.corners[k]);
    return toFloatVector(ShortVector{polygon.vertices[k].x, polygon.vertices[k].y, 0});
}

FloatVector project(const FloatVector& point, TransformKind kind, const FloatMatrix& camera)
{
    if (kind == TransformKind::Final)
        return point;
    const FloatVector seen =
        kind == TransformKind::Camera ? camera.apply(point) : point + FloatVector{0, 0, kProjectionDistance};
    // Keeps points at or behind the eye from dividing by zero or flipping over. In `View`, a
    // corner with z 0 has depth 512 and so lands exactly on its place in the picture.
    const float depth = std::max(1.0f, seen.z);
    return {seen.x * kProjectionDistance / depth + kPictureCentreX,
            seen.y * kProjectionDistance / depth + kPictureCentreY, 0};
}

/// The first and last texel that a polygon shows on one axis. A mirrored one starts a texel further on.
std::pair<u8, u8> shownRange(const GpuPrimitive& polygon, u8 GpuVertex::*axis, float offset)
{
    const auto [least, greatest] = std::ranges::minmax(polygon.vertices, {}, axis);
    const int bias = offset > 0.5f;
    const int low = std::min(least.*axis + bias, 255);
    // The greatest coordinate is an end, not a texel shown: 16 to 32 shows 16 to 31, or 17 to 32
    // when mirrored. The outer maximum keeps a range without width at one texel.
    return {low, std::max(low, greatest.*axis + bias - 1)};
}

/// The console samples a texture at a pixel's corner and we at its centre. This moves the coordinates so that both
/// pick the same texel, and keeps filtering from reaching those beyond.
void centreTexels(ScreenQuad& quad, const GpuPrimitive& polygon)
{
    const auto place = [&](size_t k) {
        // Screen polygons are measured by this frame's own vertices, not the interpolated ones, so
        // the offset does not vary with `t`.
        return polygon.transformKind == TransformKind::Final ? pointOf(polygon, k)
                                                             : FloatVector{quad.vertices[k].x, quad.vertices[k].y, 0};
    };
    const FloatVector d1 = place(1) - place(0), d2 = place(2) - place(0);
    const float determinant = d1.x * d2.y - d1.y * d2.x;
    // The first three points lie on one line, so no texel gradient can be worked out.
    if (determinant == 0)
        return;

    const auto offsetOf = [&](float ScreenVertex::*axis) {
        const float e1 = quad.vertices[1].*axis - quad.vertices[0].*axis;
        const float e2 = quad.vertices[2].*axis - quad.vertices[0].*axis;
        // The two quotients are the texels passed per pixel in x and in y. Sampling half a pixel
        // further along both is undone, and half a texel is added to reach the texel's middle. At
        // one texel per pixel the offset is 0; mirrored, it is 1.
        return 0.5f * (1 - (e1 * d2.y - e2 * d1.y) / determinant - (e2 * d1.x - e1 * d2.x) / determinant);
    };
    const float offsetU = offsetOf(&ScreenVertex::u), offsetV = offsetOf(&ScreenVertex::v);
    for (ScreenVertex& vertex : std::span(quad.vertices).first(quad.vertexCount)) {
        vertex.u += offsetU;
        vertex.v += offsetV;
    }
    const auto [left, right] = shownRange(polygon, &GpuVertex::u, offsetU);
    const auto [top, bottom] = shownRange(polygon, &GpuVertex::v, offsetV);
    quad.texelBounds = {left, top, right, bottom};
}

void shapePolygon(ScreenQuad& quad, const GpuPrimitive& polygon, const GpuPrimitive* match, const Moment& moment)
{
    quad.vertexCount = polygon.polygonVertexCount();
    quad.gouraud = polygon.has(gpu::kGouraud);
    quad.key = polygon.key;
    for (size_t k = 0; k < quad.vertexCount; ++k) {
        // Interpolates before projecting, so a point in space moves along a straight line there
        // and takes its perspective from the interpolated camera. Colours and texture coordinates
        // are this frame's.
        const FloatVector point = match ? lerp(pointOf(*match, k), pointOf(polygon, k), moment.t) : pointOf(polygon, k);
        const FloatVector place = project(point, polygon.transformKind, moment.camera);
        const GpuVertex& vertex = polygon.vertices[k];
        quad.vertices[k] = {place.x, place.y, polygon.vertices[quad.gouraud ? k : 0].colour,
                            static_cast<float>(vertex.u), static_cast<float>(vertex.v)};
    }
    if (polygon.has(gpu::kTextured)) {
        quad.texture = {QuadTextureSource::Program, decodeTexturePage(polygon.texturePage),
                        decodeClutWord(polygon.clut)};
        centreTexels(quad, polygon);
    }
    // Comes after `centreTexels`, which may need the projected positions that are replaced here.
    if (polygon.coversDisplay) {
        coverPicture(quad);
        quad.setCorners(kUnboundedClip.x, kUnboundedClip.y, kUnboundedClip.width, kUnboundedClip.height);
    }
}

bool hasJumped(const GpuPrimitive& from, const GpuPrimitive& to, float distance)
{
    for (size_t k = 0; k < to.polygonVertexCount(); ++k) {
        const int dx = wrap16(to.vertices[k].x - from.vertices[k].x),
                  dy = wrap16(to.vertices[k].y - from.vertices[k].y);
        // The larger axis decides, and one corner is enough: with distance 40, a move by (30, 30)
        // passes and one by (41, 0) is a jump.
        if (static_cast<float>(std::max(std::abs(dx), std::abs(dy))) > distance)
            return true;
    }
    return false;
}

} // namespace

FloatMatrix cameraTransformAt(const PrimitiveCamera& previous, const PrimitiveCamera& current, float t)
{
    const auto sineAndCosine = [t](s16 from, s16 to) {
        // Takes the short way round: from 4090 to 10 the difference of -4080 becomes +16, so
        // halfway is 4098, just past a full turn.
        const float angle = from + static_cast<float>(signExtend(to - from, 12)) * t;
        const float radians = angle * 2 * std::numbers::pi_v<float> / kFullTurn;
        return std::pair(std::sin(radians), std::cos(radians));
    };
    const auto [sx, cx] = sineAndCosine(previous.angles.x, current.angles.x);
    const auto [sy, cy] = sineAndCosine(previous.angles.y, current.angles.y);
    const auto [sz, cz] = sineAndCosine(previous.angles.z, current.angles.z);

    FloatMatrix camera;
    // The product of the x, y and z rotations in that order, so a column vector is turned about z
    // first and x last. Interpolating angles rather than matrix entries keeps it a pure rotation.
    camera.m[0] = {cy * cz, -cy * sz, sy};
    camera.m[1] = {sx * sy * cz + cx * sz, cx * cz - sx * sy * sz, -sx * cy};
    camera.m[2] = {sx * sz - cx * sy * cz, sx * cz + cx * sy * sz, cx * cy};
    camera.t = lerp(toFloatVector(previous.translation), toFloatVector(current.translation), t);
    return camera;
}

void PrimitiveQuadConverter::convert(const GpuPrimitiveList& list, const GpuPrimitiveList* previous,
                                     std::vector<ScreenQuad>& quads, float t)
{
    quads.clear();
    glyphRequests.clear();
    firstQuadOf_.clear();
    // Without a previous frame the old keys stay in the table, but `findMatch` then does not look
    // at it.
    if (previous)
        previousKeys_.rebuild(previous->primitives);
    // With no previous frame the camera is interpolated with itself, so `t` has no effect.
    const Moment moment{cameraTransformAt(previous ? previous->camera : list.camera, list.camera, t), t};
    const VramRect clip = unboundedClip ? kUnboundedClip : VramRect::of(0, 0, clipWidth, clipHeight);

    TexturePage drawMode;
    for (const GpuPrimitive& primitive : list.primitives) {
        const u32 firstQuad = static_cast<u32>(quads.size());
        // Recorded for every primitive, even one that adds no quad; such an entry points to the
        // next quad made.
        firstQuadOf_.push_back(firstQuad);
        const ScreenQuad blank = startQuad(primitive, drawMode, clip);
        if (primitive.command == gpu::kDrawMode) {
            // `blank` was made before this, so the new mode starts with the next primitive.
            drawMode = decodeTexturePage(primitive.drawMode);
        } else if (primitive.shape() == gpu::kRectangle && !primitive.has(gpu::kFixedSizeMask)) {
            shapeRectangle(quads.emplace_back(blank), primitive, drawMode);
        } else if (primitive.shape() == gpu::kLine) {
            addLine(quads, blank, primitive);
        } else if (primitive.shape() == gpu::kPolygon) {
            shapePolygon(quads.emplace_back(blank), primitive, findMatch(primitive, previous), moment);
            if (primitive.textureTag != 0 && primitive.has(gpu::kTextured))
                glyphRequests.push_back({firstQuad, primitive.textureTag, primitive.shoulderTag});
        }
    }
    // An end entry, so that an index just past the last primitive maps to the end of the quads.
    // `remapTextGlyphs` needs it in place.
    firstQuadOf_.push_back(static_cast<u32>(quads.size()));
    remapTextGlyphs(list.textGlyphs);
}

const GpuPrimitive* PrimitiveQuadConverter::findMatch(const GpuPrimitive& polygon,
                                                      const GpuPrimitiveList* previous) const
{
    const s32 index = previous && polygon.key != 0 ? previousKeys_.find(polygon.key) : kNoMatch;
    if (index == kNoMatch)
        return nullptr;
    const GpuPrimitive& match = previous->primitives[index];
    // Only screen polygons are tested, since the others take their position from the corners. A
    // `matchDistance` of 0 turns the test off.
    const bool jumped =
        polygon.transformKind == TransformKind::Final && matchDistance > 0 && hasJumped(match, polygon, matchDistance);
    // Points of different transform kinds lie in different spaces and cannot be interpolated.
    return match.transformKind != polygon.transformKind || jumped ? nullptr : &match;
}

void PrimitiveQuadConverter::remapTextGlyphs(std::span<const TextGlyphRequest> requests)
{
    // Indices beyond the list fall back to the end entry, which also keeps this valid for an empty
    // list.
    const auto quadOf = [&](size_t primitive) { return firstQuadOf_[std::min(primitive, firstQuadOf_.size() - 1)]; };
    textGlyphs.assign(requests.begin(), requests.end());
    for (TextGlyphRequest& request : textGlyphs) {
        request.quad = quadOf(request.quad);
        request.lineEnd = quadOf(request.lineEnd);
        // Holds an index plus one, with 0 for none: 8 means primitive 7, and if its first quad is
        // 12, the result is 13.
        request.follower = request.follower == 0 ? 0 : quadOf(request.follower - 1) + 1;
    }
}

} // namespace corvath
