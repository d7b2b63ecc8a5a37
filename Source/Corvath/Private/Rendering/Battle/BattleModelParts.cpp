/*
 * Turns the object slots' render records into polygons: model parts, shadows, cloth and trails.
 * AddBattleModelPart checks the indices, gathers one polygon in view space with any blend
 * correction applied, and hands it to AppendScenePolygon, which writes it and derives the record's
 * flags from its DrawKind. An index out of range leaves the function early, so a half-filled
 * polygon is never written.
 */
#include "Rendering/Battle/BattleDrawWalk.h"

#include "battleview/frame/BattleFrameCapture.h"
#include "graphics/model/MdlModel.h"
#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {
namespace {

// The fixed textures of the object slots' shadows and trails.
constexpr std::array<u16, 4> kShadowTexels{192 | 192 << 8, 254 | 192 << 8, 192 | 254 << 8, 254 | 254 << 8};
constexpr u16 kShadowPage = 0x004E, kShadowClut = 0x7303;
// All four corners lie on row 193. u is 0 at the first two corners and 15 at the last two, so the
// texture changes only from one pair to the other.
constexpr std::array<u16, 4> kTrailTexels{0 | 193 << 8, 0 | 193 << 8, 15 | 193 << 8, 15 | 193 << 8};
constexpr u16 kTrailPage = 0x002E, kTrailClut = 0x7340;

} // namespace

void AppendScenePolygon(const FBattleWalk& walk, const FScenePolygon& scene)
{
    FPolygonWriter writer(walk);
    writer.CornerCount = scene.CornerCount == 4 ? 4 : 3;
    for (u32 i = 0; i < writer.CornerCount; ++i)
        writer.Corners[i] = {.Position = scene.Corners[i],
                             .U = static_cast<float>(scene.Texels[i] & 0xFF),
                             .V = static_cast<float>(scene.Texels[i] >> 8),
                             .CornerNumber = scene.Gouraud ? i : 0};
    // Only scenery is tested, and only when an up direction is set. BuildBattleDrawList sets it to
    // zero, which turns the test off for its lists.
    const FloatVector& up = walk.Data.FloorUp;
    bool floor = false;
    if (scene.DrawKind == 2 && up != FloatVector{}) {
        const FloatVector& a = scene.Corners[0];
        // The eye is at the origin, so a normal pointing the same way as a corner's position faces
        // away and is turned round. The winding of the corners therefore doesn't matter.
        FloatVector normal = Normalised(cross(scene.Corners[2] - a, scene.Corners[1] - a));
        if (dot(normal, a) > 0)
            normal = normal * -1.0f;
        // Within about 45 degrees of up. A polygon without area has a zero normal and fails.
        floor = dot(normal, up) >= 0.7f;
    }
    FFieldPolygon polygon;
    if (scene.Textured) {
        // Model parts and cloth use the extended page and colour table words; shadows and trails
        // use the plain ones.
        const TexturePage page = scene.Extended ? decodeTexturePageExtended(scene.Page) : decodeTexturePage(scene.Page);
        const ClutPosition clut = scene.Extended ? decodeClutWordExtended(scene.Clut) : decodeClutWord(scene.Clut);
        polygon = {.Texture = encodeTextureFlags(page, clut),
                   .Flags = (scene.CommandFlags & 1 ? FFieldPolygon::kRawTexture : 0) |
                            (scene.DrawKind == 1 ? FFieldPolygon::kRoundShadow : 0)};
        polygon.SetWindow(NamedWindow(writer.Used()));
    }
    // A flat polygon uses the first colour for every corner, and all its corners keep number 0.
    const auto& c = scene.Colours;
    PolygonRecord& record = writer.Append(
        polygon,
        scene.Gouraud ? FFieldColors{c[0] & 0xFFFFFF, c[1] & 0xFFFFFF, c[2] & 0xFFFFFF, c[3] & 0xFFFFFF} : Flat(c[0]));
    record.Textured = scene.Textured;
    record.Semi = scene.CommandFlags & 2;
    record.Model = scene.DrawKind == 0;
    record.FlatSprite = scene.DrawKind == 1;
    // Covers scenery and trails, but not models, cloth or shadows. Scenery is marked for depth
    // only if the walk asks for it.
    record.Primitive = scene.DrawKind >= 2;
    record.Scenery = scene.DrawKind == 2 && walk.SceneryInDepth;
    record.Floor = floor;
    // Without a texture no mode is set, so in painter's order the polygon inherits the one in
    // force.
    if (scene.Textured)
        record.BlendMode = BlendOfPage(scene.Page);
}

void AddBattleModelPart(const FBattleWalk& walk, const ObjectDrawOrderEntry& entry)
{
    const ObjectPackets& packets = walk.Frame.objectPackets;
    const BattleFrameBlend* blend = walk.Blend;
    // A record without a correction of its own stays where the frame put it.
    const auto correction = [&](size_t record, const FloatVector& point) {
        return blend && record < blend->corrections.size() ? blend->corrections[record].apply(point) : point;
    };
    const auto throughCamera = [&](const FloatVector& point) {
        return blend ? blend->cameraCorrection.apply(point) : point;
    };
    // One corrections list serves objects, parts and shadows, each from its own start. With an
    // objectCount of 10, part draw 3 uses correction 13. Without a blend the starts are not used.
    const size_t partsFrom = blend ? static_cast<size_t>(blend->objectCount) : 0;
    const size_t shadowsFrom = blend ? static_cast<size_t>(blend->objectAndGroupACount) : 0;
    FScenePolygon scene;
    switch (entry.kind) {
    case ObjectDrawKind::Primitive: {
        // The entry leads to a primitive draw, that to a part draw, and that to the model's
        // primitive and its vertices. Each step is checked before it is followed, and a failure
        // draws nothing.
        if (entry.index >= packets.primitives.size())
            return;
        const PrimitiveDraw& drawn = packets.primitives[entry.index];
        if (drawn.partDraw >= packets.parts.size())
            return;
        const PartDraw& part = packets.parts[drawn.partDraw];
        if (!part.part || drawn.primitive >= part.part->primitives.size())
            return;
        const MdlPrimitive& primitive = part.part->primitives[drawn.primitive];
        const PolygonKindInfo kind = polygonKindInfo(primitive.kind);
        scene.CornerCount = kind.vertices == 4 ? 4 : 3;
        for (size_t i = 0; i < scene.CornerCount; ++i) {
            const u16 vertex = primitive.indices[i];
            if (vertex >= part.part->vertices.size())
                return;
            scene.Corners[i] =
                correction(partsFrom + drawn.partDraw, ThroughMatrix(part.modelView, part.part->vertices[vertex]));
            // Packed with u low and v high, as AppendScenePolygon unpacks them. The colours are
            // three bytes per corner, so corner 2 reads bytes 6 to 8.
            scene.Texels[i] = static_cast<u16>(primitive.texels[i].u | primitive.texels[i].v << 8);
            scene.Colours[i] = drawn.colours[3 * i] | drawn.colours[3 * i + 1] << 8 | drawn.colours[3 * i + 2] << 16;
        }
        scene.Gouraud = kind.gouraud;
        scene.Textured = kind.textured;
        // Texture words built for the part take precedence; the model's own are used only where
        // there is no built entry.
        if (part.built && drawn.primitive < part.built->textureWords.size()) {
            scene.Page = part.built->textureWords[drawn.primitive].page;
            scene.Clut = part.built->textureWords[drawn.primitive].clut;
        } else {
            scene.Page = primitive.texturePage;
            scene.Clut = primitive.clut;
        }
        scene.Extended = true;
        // Keeps just the two bits that AppendScenePolygon tests.
        scene.CommandFlags = primitive.gpuCode & (gpu::kRawTexture | gpu::kSemiTransparent);
        // Parts of slot 31 are scenery, so they alone can be sorted in depth as scenery or tested
        // as floor.
        scene.DrawKind = part.slot == 31 ? 2 : 0;
        break;
    }
    case ObjectDrawKind::Shadow: {
        if (entry.index >= packets.shadows.size())
            return;
        const ShadowDraw& shadow = packets.shadows[entry.index];
        scene.CornerCount = 4;
        for (size_t i = 0; i < 4; ++i)
            scene.Corners[i] =
                correction(shadowsFrom + entry.index, ThroughMatrix(shadow.transform, shadow.corners[i]));
        scene.Texels = kShadowTexels;
        scene.Colours.fill(Rgb{shadow.colour[0], shadow.colour[1], shadow.colour[2]}.word());
        scene.Textured = true;
        scene.Page = kShadowPage;
        scene.Clut = kShadowClut;
        // Always semi-transparent and never raw, so the shadow's colour still tints its texture.
        scene.CommandFlags = 2;
        scene.DrawKind = 1;
        break;
    }
    case ObjectDrawKind::ClothPolygon: {
        if (entry.index >= packets.clothPolygons.size())
            return;
        const ClothPolygon& cloth = packets.clothPolygons[entry.index];
        // Blended vertices replace the captured positions where the blend has them. Both kinds
        // still go through the view matrix and then the camera correction, in that order.
        const bool blended = blend && entry.index < blend->polygonVertices.size();
        for (size_t i = 0; i < 3; ++i) {
            const FloatVector point =
                blended ? blend->polygonVertices[entry.index][i] : toFloatVector(cloth.positions[i]);
            const FloatMatrix view = toFloatMatrix(packets.view);
            scene.Corners[i] = throughCamera(view.apply(point));
            scene.Texels[i] = static_cast<u16>(cloth.texels[i].u | cloth.texels[i].v << 8);
            scene.Colours[i] = cloth.colours[i].word();
        }
        // The corner count, command flags and draw kind keep their defaults, so cloth is an opaque
        // triangle recorded as a model's.
        scene.Gouraud = scene.Textured = true;
        scene.Page = cloth.textureWord.page;
        scene.Clut = cloth.textureWord.clut;
        scene.Extended = true;
        break;
    }
    case ObjectDrawKind::TrailQuad: {
        if (entry.index >= packets.trailQuads.size())
            return;
        const TrailQuad& trail = packets.trailQuads[entry.index];
        const FloatMatrix view = toFloatMatrix(packets.view);
        scene.CornerCount = 4;
        for (size_t i = 0; i < 4; ++i) {
            const FloatVector point = toFloatVector(trail.corners[i]);
            // Corners of mode 0 are taken as already in view space and skip the view matrix; the
            // camera correction applies to both.
            scene.Corners[i] = throughCamera(trail.mode != 0 ? view.apply(point) : point);
        }
        scene.Texels = kTrailTexels;
        scene.Colours.fill(Rgb{trail.colour[0], trail.colour[1], trail.colour[2]}.word());
        scene.Textured = true;
        scene.Page = kTrailPage;
        scene.Clut = kTrailClut;
        // Bit 0 of the trail's flag becomes the semi-transparent bit, which is bit 1 of the
        // command flags.
        scene.CommandFlags = trail.flag & 1 ? 2 : 0;
        scene.DrawKind = 3;
        break;
    }
    // Any other kind has filled in no polygon, so it must not reach the append below.
    default: return;
    }
    AppendScenePolygon(walk, scene);
}

} // namespace corvath
