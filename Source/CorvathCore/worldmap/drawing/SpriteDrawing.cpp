/*
 * Turns one task sprite into a textured quad for each part that spritePartGroupTransform builds.
 * The sprite's own rotation and the camera's view make the anchor, the parts land in the scratch
 * list, and each is then projected through its own transform. Texels are set last, because they
 * depend on the screen places already stored in the entry.
 */
#include "worldmap/drawing/SpriteDrawing.h"

#include "graphics/scene/DepthPrimList.h"
#include "graphics/sprite/SpriteTransforms.h"

namespace corvath {
namespace {

/// The world map's records of sprite anchors: kind 2, the task slot as id.
constexpr RecordKind kSpriteRecord = static_cast<RecordKind>(2);
// A part's colour word holds red, green and blue in its low three bytes, with these two bits
// above: 0x02808080 is neutral grey, semi-transparent.
constexpr u32 kRawTextureBit = 1u << 24;
constexpr u32 kSemiTransparentBit = 1u << 25;

// Needs extraA filled in, since a fourth corner left of the first marks the quad as mirrored. The
// ranges' ends are exclusive.
void setPartTexels(DepthPrimEntry& entry, const SpritePartQuad& part)
{
    const s32 left = part.uRange[0], right = part.uRange[1];
    const s32 top = part.drawnVRange[0], bottom = part.drawnVRange[1];
    s32 l = left;
    u8 w = static_cast<u8>(right - left - 1);
    // A mirrored part samples one texel further left: 16 to 32 gives 16..31 plain and 15..30
    // mirrored. At column 0 there is no room to move, so the span shrinks instead: 0 to 16 gives
    // 0..14.
    if (entry.extraA[3] < entry.extraA[0]) {
        if (l == 0)
            --w;
        else
            --l;
    }
    const u8 ul = static_cast<u8>(l), ur = static_cast<u8>(l + w);
    const u8 vt = static_cast<u8>(top), vb = static_cast<u8>(bottom - 1);
    entry.u = {ul, ur, ul, ur};
    entry.v = {vt, vt, vb, vb};
    // The float texels keep the range's full edges, without the mirrored shift.
    const float fl = static_cast<float>(left), fr = static_cast<float>(right);
    const float ft = static_cast<float>(top), fb = static_cast<float>(bottom);
    entry.texels = {DepthPrimEntry::Texel{fl, ft}, {fr, ft}, {fl, fb}, {fr, fb}};
    // Taking the lesser and greater end makes the inclusive bounds hold for a range given in
    // either order.
    entry.texelBounds = {static_cast<u8>(std::min(left, right)), static_cast<u8>(std::min(top, bottom)),
                         static_cast<u8>(std::max(left, right) - 1), static_cast<u8>(std::max(top, bottom) - 1)};
}

} // namespace

Matrix spriteModelRotation(const SpriteObject& sprite)
{
    Matrix rotation =
        scaleMatrixRows(makeRotationMatrixYxz(sprite.angles), {sprite.scales.x, sprite.scales.y, sprite.scales.z});
    // Read as unsigned, and 0 means no overall scale rather than a sprite shrunk to nothing. The
    // value is halved before use, so 8192 scales by 4096.
    const s32 overall = static_cast<u16>(sprite.scale);
    if (overall != 0)
        rotation = scaleMatrix(rotation, {overall >> 1, overall >> 1, overall >> 1});
    return rotation;
}

void drawSpriteObject3d(const SpriteObject& sprite, s32 slot, const DrawCamera& camera, s32 depth, DepthPrimList& list,
                        std::vector<SpritePartQuad>& scratch)
{
    const Matrix anchor = spriteScreenTransform(sprite, spriteModelRotation(sprite), camera.view);
    // Parts left from the previous sprite would otherwise be drawn again.
    scratch.clear();
    spritePartGroupTransform(sprite, anchor, depth, &scratch);
    list.addTransform(kSpriteRecord, static_cast<u32>(slot), anchor);
    GteContext context = initTerrainView(camera, 1);
    for (const SpritePartQuad& part : scratch) {
        // The rest of the terrain view's context is shared by the parts; just the transform
        // changes.
        context.rotation = part.transform;
        std::array<ProjectedVertex, 4> projected{};
        for (size_t i = 0; i < 4; ++i)
            projected[i] = projectVertex(context, part.corners[i]);
        // The sprite engine has already chosen the part's key, so no depth is worked out from the
        // corners here.
        DepthPrimEntry& entry = list.addPrimitive(static_cast<u16>(part.key));
        entry.kind = 3;
        const FloatMatrix transform = toFloatMatrix(part.transform);
        entry.vertexCount = 4;
        for (size_t i = 0; i < 4; ++i) {
            entry.positions[i] = transform.apply(toFloatVector(part.corners[i]));
            entry.extraA[i] = projected[i].x;
            entry.extraB[i] = projected[i].y;
        }
        entry.textured = true;
        entry.polygonFlags = (part.colour & kRawTextureBit) ? 1 : 0;
        entry.semiTransparent = (part.colour & kSemiTransparentBit) != 0;
        // The sprite engine's words go on into the extra rows, where the gears' sprites keep their cells.
        entry.extendedTexture = true;
        entry.texturePage = part.texturePage;
        entry.clut = part.clut;
        entry.unsorted = false;
        entry.colours.fill(
            Rgb{static_cast<u8>(part.colour), static_cast<u8>(part.colour >> 8), static_cast<u8>(part.colour >> 16)});
        setPartTexels(entry, part);
    }
}

} // namespace corvath
