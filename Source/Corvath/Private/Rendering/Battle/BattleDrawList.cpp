#include "Rendering/Battle/BattleDrawList.h"

#include "battleview/frame/BattleFrameCapture.h"
#include "graphics/model/MdlModel.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/settings/PictureSettings.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

constexpr size_t kQuadOrder[] = {0, 1, 2, 1, 3, 2};
/// Screen-space quads lie this deep, where a unit is a pixel at a projection distance of 65536.
constexpr float kScreenDepth = 65536;
/// The backdrop is drawn far enough to each side for a window of any width.
constexpr s32 kBackdropLeft = -320, kBackdropRight = 640;
/// Part keys are kept in the polygon's flags above its low byte.
constexpr s32 kLargestPartKey = 16'777'214;

constexpr u32 kSemiBit = 1u << 25;
constexpr u32 kRawBit = 1u << 24;

// The fixed textures of the object slots' shadows and trails.
constexpr std::array<u16, 4> kShadowTexels{192 | 192 << 8, 254 | 192 << 8, 192 | 254 << 8, 254 | 254 << 8};
constexpr u16 kShadowPage = 0x004E, kShadowClut = 0x7303;
constexpr std::array<u16, 4> kTrailTexels{0 | 193 << 8, 0 | 193 << 8, 15 | 193 << 8, 15 | 193 << 8};
constexpr u16 kTrailPage = 0x002E, kTrailClut = 0x7340;

BlendMode BlendOfPage(u32 pageWord)
{
    return static_cast<BlendMode>(pageword::kBlendMode.of(pageWord));
}

FloatVector ThroughMatrix(const Matrix& matrix, s16 x, s16 y, s16 z)
{
    FloatVector out;
    for (size_t row = 0; row < 3; ++row)
        out[row] =
            static_cast<float>(s32{matrix.m[row][0]} * x + s32{matrix.m[row][1]} * y + s32{matrix.m[row][2]} * z) /
                4096.0f +
            static_cast<float>(matrix.t[row]);
    return out;
}

FloatVector ThroughMatrix(const Matrix& matrix, const BattleDrawVertex& vertex)
{
    return ThroughMatrix(matrix, vertex.x, vertex.y, vertex.z);
}

FloatVector ThroughMatrix(const Matrix& matrix, const ShortVector& vertex)
{
    return ThroughMatrix(matrix, vertex.x, vertex.y, vertex.z);
}

/// Exactly unit: as it is; too short to tell: zero; else of unit length.
FloatVector Normalised(const FloatVector& v)
{
    const float squared = dot(v, v);
    if (squared == 1.0f)
        return v;
    if (squared < 1e-8f)
        return {};
    return v * (1.0f / std::sqrt(squared));
}

u8 TexelByte(float texel)
{
    return static_cast<u8>(std::clamp(texel, 0.0f, 255.0f));
}

/// For coordinates on the texels' outer edges, as a sprite's are: the greatest is one past the last texel.
TexelBounds EnclosedWindow(std::span<const FFieldCorner> corners)
{
    const auto [left, right] = std::ranges::minmax(corners, {}, &FFieldCorner::U);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &FFieldCorner::V);
    const auto last = [](float texel) { return static_cast<u8>(std::clamp(texel, 1.0f, 256.0f) - 1); };
    return {TexelByte(left.U), TexelByte(top.V), last(right.U), last(bottom.V)};
}

TexelBounds NamedWindow(std::span<const FFieldCorner> corners)
{
    const auto [left, right] = std::ranges::minmax(corners, {}, &FFieldCorner::U);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &FFieldCorner::V);
    return {TexelByte(left.U), TexelByte(top.V), TexelByte(right.U), TexelByte(bottom.V)};
}

/// Appends a triangle's three corners or a quad's six, and its polygon and colours; returns its record.
class FPolygonWriter {
public:
    explicit FPolygonWriter(const FBattleWalk& walk) : Walk(walk) {}

    std::array<FFieldCorner, 4> Corners{};
    u8 CornerCount = 4;

    PolygonRecord& Append(const FFieldPolygon& polygon, const FFieldColors& colours)
    {
        FScreenDrawListData& data = Walk.Data;
        const auto number = static_cast<u32>(data.DynamicPolygons.size());
        PolygonRecord& record = Walk.Records.emplace_back();
        record.FirstCorner = static_cast<s32>(data.DynamicCorners.size());
        record.CornerCount = CornerCount == 4 ? 6 : 3;
        for (const size_t corner : std::span(kQuadOrder).first(record.CornerCount))
            data.DynamicCorners.emplace_back(Corners[corner]).Polygon = number;
        data.DynamicPolygons.push_back(polygon);
        data.Colors.push_back(colours);
        return record;
    }

    std::span<const FFieldCorner> Used() const { return std::span(Corners).first(CornerCount); }

private:
    const FBattleWalk& Walk;
};

FFieldColors Flat(u32 colour)
{
    colour &= 0xFFFFFF;
    return {colour, colour, colour, colour};
}

void AddQuad(const FBattleWalk& walk, const BattleDrawQuad& quad)
{
    const BattleDrawObject* header =
        quad.object < walk.Frame.objects.size() ? &walk.Frame.objects[quad.object] : nullptr;
    const bool flat = header && header->kind == BattleObjectKind::SpritePartSet;
    FPolygonWriter writer(walk);
    const std::array<std::array<s16, 2>, 4> texels{
        {{quad.left, quad.top}, {quad.right, quad.top}, {quad.left, quad.bottom}, {quad.right, quad.bottom}}};
    for (size_t i = 0; i < 4; ++i) {
        writer.Corners[i] = {.Position = walk.Place(quad.object, ThroughMatrix(quad.transform, quad.corners[i])),
                             .U = static_cast<float>(texels[i][0]),
                             .V = static_cast<float>(texels[i][1])};
    }
    // A sprite lying on the floor keeps its rows level on the screen, as the console drew it.
    if (flat) {
        for (const auto& [a, b] : {std::pair{0, 1}, {2, 3}}) {
            FloatVector& first = writer.Corners[a].Position;
            FloatVector& second = writer.Corners[b].Position;
            if (first.z <= 0 || second.z <= 0)
                continue;
            const float level = (first.y * walk.H / first.z + second.y * walk.H / second.z) / 2;
            first.y = first.z * level / walk.H;
            second.y = second.z * level / walk.H;
        }
    }
    const u32 pageWord = quad.texture & 0xFFFF, clutWord = quad.texture >> 16;
    FFieldPolygon polygon{.Texture =
                              encodeTextureFlags(decodeTexturePageExtended(pageWord), decodeClutWordExtended(clutWord)),
                          .Flags = FFieldPolygon::kSprite | (quad.colour & kRawBit ? FFieldPolygon::kRawTexture : 0)};
    if (flat)
        polygon.Flags |= FFieldPolygon::kRoundShadow;
    else
        polygon.Flags += static_cast<u32>(std::clamp(quad.depth, 0, kLargestPartKey) + 1)
                         << FFieldPolygon::kDepthKeyShift;
    polygon.SetWindow(EnclosedWindow(writer.Used()));
    PolygonRecord& record = writer.Append(polygon, Flat(quad.colour));
    record.Textured = true;
    record.Semi = quad.colour & kSemiBit;
    record.DepthSprite = !flat;
    record.FlatSprite = flat;
    record.BlendMode = BlendOfPage(pageWord);
}

void AddTriangle(const FBattleWalk& walk, const BattleDrawTriangle& triangle)
{
    FPolygonWriter writer(walk);
    writer.CornerCount = 3;
    for (u32 i = 0; i < 3; ++i)
        writer.Corners[i] = {.Position =
                                 walk.Place(triangle.object, ThroughMatrix(triangle.transform, triangle.vertices[i])),
                             .CornerNumber = i};
    const auto& colours = triangle.colours;
    PolygonRecord& record = writer.Append({}, {colours[0] & 0xFFFFFF, colours[1] & 0xFFFFFF, colours[2] & 0xFFFFFF, 0});
    record.Primitive = true;
    record.Semi = colours[0] & kSemiBit;
}

void AddPoint(const FBattleWalk& walk, const BattleDrawPoint& point)
{
    const FloatVector at = walk.Place(point.object, ThroughMatrix(walk.Frame.view, point.x, point.y, point.z));
    if (at.z <= 0)
        return;
    const float pixel = at.z / walk.H;
    float side = pixel;
    if (!point.plain) {
        const FloatVector beside = walk.Place(
            point.object, ThroughMatrix(walk.Frame.view, static_cast<s16>(point.x + point.size), point.y, point.z));
        const float dx = beside.z > 0 ? beside.x * walk.H / beside.z - at.x * walk.H / at.z : 0;
        const float dy = beside.z > 0 ? beside.y * walk.H / beside.z - at.y * walk.H / at.z : 0;
        side = pixel * std::max(1.0f, std::sqrt(dx * dx + dy * dy));
    }
    const float left = at.x + (pixel - side) / 2, top = at.y + (pixel - side) / 2;
    FPolygonWriter writer(walk);
    writer.Corners = {FFieldCorner{.Position = {left, top, at.z}}, FFieldCorner{.Position = {left + side, top, at.z}},
                      FFieldCorner{.Position = {left, top + side, at.z}},
                      FFieldCorner{.Position = {left + side, top + side, at.z}}};
    PolygonRecord& record = writer.Append({}, Flat(point.colour));
    record.Primitive = true;
    record.OwnBlendMode = true;
    record.BlendMode = static_cast<BlendMode>(point.blend & 3);
    record.Semi = point.colour & kSemiBit;
}

void AddLine(const FBattleWalk& walk, const BattleDrawLine& line)
{
    const FloatVector a = walk.Place(line.object, ThroughMatrix(line.transform, line.first));
    const FloatVector b = walk.Place(line.object, ThroughMatrix(line.transform, line.second));
    if (a.z <= 0 || b.z <= 0)
        return;
    const float ax = a.x * walk.H / a.z + 0.5f, ay = a.y * walk.H / a.z + 0.5f;
    const float bx = b.x * walk.H / b.z + 0.5f, by = b.y * walk.H / b.z + 0.5f;
    float ux = bx - ax, uy = by - ay;
    if (const float squared = ux * ux + uy * uy; squared <= 1e-8f) {
        ux = 1;
        uy = 0;
    } else {
        const float length = std::sqrt(squared);
        ux /= length;
        uy /= length;
    }
    const float nx = -uy / 2, ny = ux / 2;
    // A band one pixel wide that reaches half a pixel past each end.
    const auto corner = [&](float x, float y, float z) {
        return FFieldCorner{.Position = {x * z / walk.H, y * z / walk.H, z}};
    };
    FPolygonWriter writer(walk);
    writer.Corners = {corner(ax - ux / 2 - nx, ay - uy / 2 - ny, a.z), corner(ax - ux / 2 + nx, ay - uy / 2 + ny, a.z),
                      corner(bx + ux / 2 - nx, by + uy / 2 - ny, b.z), corner(bx + ux / 2 + nx, by + uy / 2 + ny, b.z)};
    PolygonRecord& record = writer.Append({}, Flat(line.colour));
    const auto flag = static_cast<u8>(line.blend);
    record.Primitive = true;
    record.Semi = line.colour & kSemiBit;
    record.BlendMode = static_cast<BlendMode>(flag & 3);
    record.OwnBlendMode = !(flag & 0x80);
}

/// A trail segment is a rectangle on the screen between its previous edge, at the top, and its new one.
void AddRectangle(const FBattleWalk& walk, const BattleDrawTrailSegment& segment)
{
    const auto topDepth = static_cast<s32>(segment.previousDepth), bottomDepth = static_cast<s32>(segment.newDepth);
    if (topDepth < 1 || bottomDepth < 1)
        return;
    const float distance = static_cast<float>(std::max(walk.Frame.projectionDistance, 1));
    const auto& offset = walk.Frame.screenOffset;
    // The segment's texel rows are the two bytes of the word before its palette; its page is the word after it.
    const u16 pageWord = segment.window;
    const float top = static_cast<float>(segment.texturePage & 0xFF),
                bottom = static_cast<float>(segment.texturePage >> 8);
    const auto corner = [&](s16 x, s16 y, s32 depth, float u, float v) {
        const auto z = static_cast<float>(depth);
        const FloatVector place{z * static_cast<float>(x - offset[0]) / distance,
                                z * static_cast<float>(y - offset[1]) / distance, z};
        return FFieldCorner{.Position = walk.Place(segment.object, place), .U = u, .V = v};
    };
    const auto& from = segment.previousEdge;
    const auto& to = segment.newEdge;
    FPolygonWriter writer(walk);
    writer.Corners = {
        corner(from[0], from[1], topDepth, segment.u0, top), corner(from[2], from[3], topDepth, segment.u1, top),
        corner(to[0], to[1], bottomDepth, segment.u0, bottom), corner(to[2], to[3], bottomDepth, segment.u1, bottom)};
    FFieldPolygon polygon{
        .Texture = encodeTextureFlags(decodeTexturePageExtended(pageWord), decodeClutWordExtended(segment.clut)),
        .Flags = segment.colour & kRawBit ? FFieldPolygon::kRawTexture : 0};
    polygon.SetWindow(EnclosedWindow(writer.Used()));
    PolygonRecord& record = writer.Append(polygon, Flat(segment.colour));
    record.Textured = true;
    record.Primitive = true;
    record.Semi = segment.colour & kSemiBit;
    record.BlendMode = BlendOfPage(pageWord);
}

void AddModelPrimitive(const FBattleWalk& walk, const BattleDrawModelPrimitive& primitive)
{
    if (primitive.transform >= walk.Frame.modelParts.size())
        return;
    const BattleDrawTransform& place = walk.Frame.modelParts[primitive.transform];
    const float shiftX = static_cast<float>(place.screenX - walk.Frame.screenOffset[0]) / walk.H;
    const float shiftY = static_cast<float>(place.screenY - walk.Frame.screenOffset[1]) / walk.H;
    const bool textured = primitive.modeA != 0, gouraud = primitive.modeB != 0;
    FPolygonWriter writer(walk);
    writer.CornerCount = primitive.vertexCount == 4 ? 4 : 3;
    for (u32 i = 0; i < writer.CornerCount; ++i) {
        FloatVector at = walk.Place(place.object, ThroughMatrix(place.transform, primitive.vertices[i]));
        at.x += at.z * shiftX;
        at.y += at.z * shiftY;
        writer.Corners[i] = {.Position = at,
                             .U = static_cast<float>(primitive.textureWords[2 * i]),
                             .V = static_cast<float>(primitive.textureWords[2 * i + 1]),
                             .CornerNumber = gouraud ? i : 0};
    }
    const u32 clutWord = primitive.further & 0xFFFF, pageWord = primitive.further >> 16;
    const u32 command = primitive.colours[0];
    FFieldPolygon polygon;
    if (textured) {
        polygon = {.Texture = encodeTextureFlags(decodeTexturePage(pageWord), decodeClutWord(clutWord)),
                   .Flags = command & kRawBit ? FFieldPolygon::kRawTexture : 0};
        polygon.SetWindow(NamedWindow(writer.Used()));
    }
    const auto& colours = primitive.colours;
    PolygonRecord& record = writer.Append(polygon, gouraud ? FFieldColors{colours[0] & 0xFFFFFF, colours[1] & 0xFFFFFF,
                                                                          colours[2] & 0xFFFFFF, colours[3] & 0xFFFFFF}
                                                           : Flat(colours[0]));
    record.Textured = textured;
    record.Primitive = true;
    record.Semi = command & kSemiBit;
    if (textured) {
        record.BlendMode = BlendOfPage(pageWord);
    } else {
        record.BlendMode = static_cast<BlendMode>(primitive.blend & 3);
        record.OwnBlendMode = !(primitive.blend & 0x80);
    }
}

/// The stage's screen items as the backdrop's own quads, so that one writer takes both.
BackdropPrimitive ItemQuad(const StageDrawItem& item)
{
    BackdropPrimitive quad{.kind = item.quadKind == 2 ? BackdropPrimitive::Kind::Strip : BackdropPrimitive::Kind::Band,
                           .texturePage = item.texturePage,
                           .clut = item.palette};
    for (size_t i = 0; i < 4; ++i) {
        s32 x = item.corners[i].x;
        // A band reaches across a window of any width.
        if (quad.kind == BackdropPrimitive::Kind::Band)
            x = x == 0 ? -kPictureWidth : x + kPictureWidth;
        quad.corners[i] = {.x = static_cast<s16>(x),
                           .y = item.corners[i].y,
                           .u = item.texcoords[i][0],
                           .v = item.texcoords[i][1],
                           .colour = {item.colours[i][0], item.colours[i][1], item.colours[i][2]}};
    }
    return quad;
}

void AddBackdrop(const FBattleWalk& walk)
{
    std::optional<std::array<u16, 4>> window;
    BlendMode blend = BlendMode::Average;
    for (const StageDrawItem& item : walk.Frame.stageDraw.items) {
        if (item.setsTextureWindow) {
            window.reset();
            if (item.window[2] != 0 || item.window[3] != 0)
                window = item.window;
            blend = BlendOfPage(item.stateWord);
            continue;
        }
        if (item.quadKind == 2)
            blend = BlendOfPage(item.texturePage);
        AppendScreenSpaceQuad(walk, ItemQuad(item), item.semiTransparent != 0, window, blend);
    }
    std::vector<BackdropPrimitive>& drawn = walk.Data.BackdropPrimitives;
    for (const size_t slot : {1, 0}) {
        drawn.clear();
        walk.Frame.stageDraw.placements[slot].draw(kBackdropLeft, kBackdropRight, drawn);
        for (const BackdropPrimitive& primitive : drawn)
            AppendScreenSpaceQuad(walk, primitive, false, std::nullopt, blend);
    }
    drawn.clear();
}

void AddEntry(const FBattleWalk& walk, const BattleDrawEntry& entry)
{
    const BattleFrameData& frame = walk.Frame;
    const auto index = static_cast<size_t>(entry.index);
    const auto in = [&](const auto& list) { return index < list.size(); };
    switch (entry.kind) {
    case BattleDrawKind::Quad:
        if (in(frame.quads))
            AddQuad(walk, frame.quads[index]);
        break;
    case BattleDrawKind::Triangle:
        if (in(frame.triangles))
            AddTriangle(walk, frame.triangles[index]);
        break;
    case BattleDrawKind::ObjectRecord:
        if (in(frame.objectPackets.order))
            AddBattleModelPart(walk, frame.objectPackets.order[index]);
        break;
    case BattleDrawKind::Stage: AddBackdrop(walk); break;
    case BattleDrawKind::Point:
        if (in(frame.points))
            AddPoint(walk, frame.points[index]);
        break;
    case BattleDrawKind::Line:
        if (in(frame.lines))
            AddLine(walk, frame.lines[index]);
        break;
    case BattleDrawKind::Trail:
        if (in(frame.trails))
            AddRectangle(walk, frame.trails[index]);
        break;
    case BattleDrawKind::ModelPrimitive:
        if (in(frame.modelPrims))
            AddModelPrimitive(walk, frame.modelPrims[index]);
        break;
    default: break;
    }
}

void ClassifyTexels(FScreenDrawListData& data, std::span<PolygonRecord> records, TexelClassCache& texels)
{
    for (PolygonRecord& record : records) {
        if (!record.Semi || !record.Textured || record.CornerCount == 0)
            continue;
        const FFieldPolygon& polygon = data.DynamicPolygons[data.DynamicCorners[record.FirstCorner].Polygon];
        if (!polygon.IsTextured())
            continue;
        const TextureFilter filter = polygon.Flags & FFieldPolygon::kSprite ? data.SpriteFilterMode : data.FilterMode;
        record.TexelClasses =
            texels.classify(polygon.Texture, polygon.Window(), filter == TextureFilter::Upscaled ? 2 : 0,
                            polygon.Flags & FFieldPolygon::kRepeatingWindow);
    }
}

void EmptyDrawList(FScreenDrawListData& data)
{
    data.Objects.clear();
    data.Colors.clear();
    data.DynamicCorners.clear();
    data.DynamicPolygons.clear();
    data.TextureRefs.clear();
    data.MovingPolygonCorners.clear();
    data.BackdropPrimitives.clear();
    data.StaticPolygonReplacements.clear();
    data.Order.clear();
    data.Passes.clear();
    data.WaveGrid.clear();
    data.FirstObjectCorner = data.FirstBackdropCorner = data.BackdropCornerCount = 0;
    data.WaveSplit = false;
    data.PassesBeforeWave = 0;
    data.AreaIsPartial = false;
}

platform::Colour BackgroundColour(const BattleFrameData& frame, const BattleFrameBlend* blend)
{
    if (frame.backgroundMode != 1)
        return {0, 0, 0, 1};
    std::array<float, 3> colour{};
    for (size_t c = 0; c < 3; ++c) {
        const u8 byte = frame.backgroundColour[c];
        colour[c] = blend ? blend->firstColour[c] : static_cast<float>((byte & 0xF8) | (byte >> 5));
    }
    return {colour[0] / 255, colour[1] / 255, colour[2] / 255, 1};
}

bool IsMarker(const BattleDrawEntry& entry)
{
    return entry.kind == BattleDrawKind::Fade || entry.kind == BattleDrawKind::Hud;
}

/// The fade's colour over the whole screen, however wide, for each fade entry of the order.
void AddFlashQuads(const BattleFrameData& frame, const BattleFrameBlend* blend, BattleFlashes flashes,
                   std::vector<ScreenQuad>& quads)
{
    quads.clear();
    const u8 mode = frame.fade.kind;
    float factor = 1;
    // Only the additive fades are flashes.
    if (frame.fade.shown && (mode == 1 || mode == 3))
        factor = flashes == BattleFlashes::Softer ? 0.25f : flashes == BattleFlashes::Off ? 0.0f : 1.0f;
    std::array<u8, 3> colour{};
    for (size_t c = 0; c < 3; ++c) {
        const float channel = blend ? blend->secondColour[c] : static_cast<float>(frame.fade.colour[c]);
        colour[c] = static_cast<u8>(std::clamp(std::floor(channel * factor + 0.5f), 0.0f, 255.0f));
    }
    const Rgb rgb{colour[0], colour[1], colour[2]};
    for (const BattleDrawEntry& entry : frame.order) {
        if (entry.kind != BattleDrawKind::Fade)
            continue;
        ScreenQuad& quad =
            quads.emplace_back(ScreenQuad::fromRect(VramRect::of(-32, -32, 352, 272), {rgb, rgb, rgb, rgb}));
        quad.gouraud = false;
        quad.semiTransparent = SemiTransparency::Whole;
        quad.blendMode = static_cast<BlendMode>(mode & 3);
        quad.clip = kUnboundedClip;
    }
}

} // namespace

FloatVector FBattleWalk::Place(u32 object, const FloatVector& point) const
{
    if (!Blend || object >= Blend->corrections.size())
        return point;
    return Blend->corrections[object].apply(point);
}

void AppendScreenSpaceQuad(const FBattleWalk& walk, const BackdropPrimitive& item, bool semi,
                           const std::optional<std::array<u16, 4>>& window, BlendMode blend)
{
    const bool strip = item.kind == BackdropPrimitive::Kind::Strip;
    FPolygonWriter writer(walk);
    for (u32 i = 0; i < 4; ++i) {
        const GpuVertex& corner = item.corners[i];
        writer.Corners[i] = {.Position = {(corner.x - walk.OFX) * kScreenDepth / walk.H,
                                          (corner.y - walk.OFY) * kScreenDepth / walk.H, kScreenDepth},
                             .U = static_cast<float>(corner.u),
                             .V = static_cast<float>(corner.v),
                             .CornerNumber = strip ? 0 : i};
    }
    FFieldPolygon polygon;
    if (strip) {
        polygon = {.Texture = encodeTextureFlags(decodeTexturePage(item.texturePage), decodeClutWord(item.clut)),
                   .Flags = FFieldPolygon::kRawTexture};
        if (window) {
            polygon.Flags |= FFieldPolygon::kRepeatingWindow;
            const auto offset = [](u16 value) { return static_cast<u32>(std::min<u16>(value, 255)); };
            polygon.WindowMin = offset((*window)[0]) | offset((*window)[1]) << 8;
            polygon.WindowMax = static_cast<u8>(-(*window)[2]) | static_cast<u32>(static_cast<u8>(-(*window)[3])) << 8;
        } else {
            polygon.SetWindow(NamedWindow(writer.Used()));
        }
    }
    const auto colour = [&](size_t i) { return item.corners[i].colour.word(); };
    PolygonRecord& record = writer.Append(polygon, {colour(0), colour(1), colour(2), colour(3)});
    record.Background = true;
    record.Textured = strip;
    record.Semi = semi;
    record.BlendMode = blend;
}

void AppendScenePolygon(const FBattleWalk& walk, const FScenePolygon& scene)
{
    FPolygonWriter writer(walk);
    writer.CornerCount = scene.CornerCount == 4 ? 4 : 3;
    for (u32 i = 0; i < writer.CornerCount; ++i)
        writer.Corners[i] = {.Position = scene.Corners[i],
                             .U = static_cast<float>(scene.Texels[i] & 0xFF),
                             .V = static_cast<float>(scene.Texels[i] >> 8),
                             .CornerNumber = scene.Gouraud ? i : 0};
    const FloatVector& up = walk.Data.FloorUp;
    bool floor = false;
    if (scene.DrawKind == 2 && up != FloatVector{}) {
        const FloatVector& a = scene.Corners[0];
        FloatVector normal = Normalised(cross(scene.Corners[2] - a, scene.Corners[1] - a));
        if (dot(normal, a) > 0)
            normal = normal * -1.0f;
        floor = dot(normal, up) >= 0.7f;
    }
    FFieldPolygon polygon;
    if (scene.Textured) {
        const TexturePage page = scene.Extended ? decodeTexturePageExtended(scene.Page) : decodeTexturePage(scene.Page);
        const ClutPosition clut = scene.Extended ? decodeClutWordExtended(scene.Clut) : decodeClutWord(scene.Clut);
        polygon = {.Texture = encodeTextureFlags(page, clut),
                   .Flags = (scene.CommandFlags & 1 ? FFieldPolygon::kRawTexture : 0) |
                            (scene.DrawKind == 1 ? FFieldPolygon::kRoundShadow : 0)};
        polygon.SetWindow(NamedWindow(writer.Used()));
    }
    const auto& c = scene.Colours;
    PolygonRecord& record = writer.Append(
        polygon,
        scene.Gouraud ? FFieldColors{c[0] & 0xFFFFFF, c[1] & 0xFFFFFF, c[2] & 0xFFFFFF, c[3] & 0xFFFFFF} : Flat(c[0]));
    record.Textured = scene.Textured;
    record.Semi = scene.CommandFlags & 2;
    record.Model = scene.DrawKind == 0;
    record.FlatSprite = scene.DrawKind == 1;
    record.Primitive = scene.DrawKind >= 2;
    record.Scenery = scene.DrawKind == 2 && walk.SceneryInDepth;
    record.Floor = floor;
    if (scene.Textured)
        record.BlendMode = BlendOfPage(scene.Page);
}

void AddBattleModelPart(const FBattleWalk& walk, const ObjectDrawOrderEntry& entry)
{
    const ObjectPackets& packets = walk.Frame.objectPackets;
    const BattleFrameBlend* blend = walk.Blend;
    const auto correction = [&](size_t record, const FloatVector& point) {
        return blend && record < blend->corrections.size() ? blend->corrections[record].apply(point) : point;
    };
    const auto throughCamera = [&](const FloatVector& point) {
        return blend ? blend->cameraCorrection.apply(point) : point;
    };
    const size_t partsFrom = blend ? static_cast<size_t>(blend->objectCount) : 0;
    const size_t shadowsFrom = blend ? static_cast<size_t>(blend->objectAndGroupACount) : 0;
    FScenePolygon scene;
    switch (entry.kind) {
    case ObjectDrawKind::Primitive: {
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
            scene.Texels[i] = static_cast<u16>(primitive.texels[i].u | primitive.texels[i].v << 8);
            scene.Colours[i] = drawn.colours[3 * i] | drawn.colours[3 * i + 1] << 8 | drawn.colours[3 * i + 2] << 16;
        }
        scene.Gouraud = kind.gouraud;
        scene.Textured = kind.textured;
        if (part.built && drawn.primitive < part.built->textureWords.size()) {
            scene.Page = part.built->textureWords[drawn.primitive].page;
            scene.Clut = part.built->textureWords[drawn.primitive].clut;
        } else {
            scene.Page = primitive.texturePage;
            scene.Clut = primitive.clut;
        }
        scene.Extended = true;
        scene.CommandFlags = primitive.gpuCode & (gpu::kRawTexture | gpu::kSemiTransparent);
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
        scene.CommandFlags = 2;
        scene.DrawKind = 1;
        break;
    }
    case ObjectDrawKind::ClothPolygon: {
        if (entry.index >= packets.clothPolygons.size())
            return;
        const ClothPolygon& cloth = packets.clothPolygons[entry.index];
        const bool blended = blend && entry.index < blend->polygonVertices.size();
        for (size_t i = 0; i < 3; ++i) {
            const FloatVector point =
                blended ? blend->polygonVertices[entry.index][i] : toFloatVector(cloth.positions[i]);
            const FloatMatrix view = toFloatMatrix(packets.view);
            scene.Corners[i] = throughCamera(view.apply(point));
            scene.Texels[i] = static_cast<u16>(cloth.texels[i].u | cloth.texels[i].v << 8);
            scene.Colours[i] = cloth.colours[i].word();
        }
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
            scene.Corners[i] = throughCamera(trail.mode != 0 ? view.apply(point) : point);
        }
        scene.Texels = kTrailTexels;
        scene.Colours.fill(Rgb{trail.colour[0], trail.colour[1], trail.colour[2]}.word());
        scene.Textured = true;
        scene.Page = kTrailPage;
        scene.Clut = kTrailClut;
        scene.CommandFlags = trail.flag & 1 ? 2 : 0;
        scene.DrawKind = 3;
        break;
    }
    default: return;
    }
    AppendScenePolygon(walk, scene);
}

void BuildBattleDrawList(const BattleFrameData& frame, const BattleFrameBlend* blend, const FieldSettings& settings,
                         std::span<const BattleDrawEntry> span, bool twoPass, TexelClassCache* texels,
                         FScreenDrawListData& data, std::vector<PolygonRecord>& records)
{
    EmptyDrawList(data);
    records.clear();
    data.BackdropColor = BackgroundColour(frame, blend);
    data.FilterMode = settings.sceneryFilter;
    data.SpriteFilterMode = settings.spriteFilter;
    data.SampleMode = settings.antiAliasing;
    data.TwoPassSprites = twoPass;
    // The frame names no floor of its own, so nothing is drawn as floor.
    data.FloorUp = {};

    const float distance = blend ? blend->offsets[2] : static_cast<float>(frame.projectionDistance);
    const float h = std::max(distance, 1.0f);
    data.ProjectionDistance = h;
    const float ofx = blend ? blend->offsets[0] : static_cast<float>(frame.screenOffset[0]);
    const float ofy = blend ? blend->offsets[1] : static_cast<float>(frame.screenOffset[1]);
    // Corners are made in view space about the screen's centre; this moves them to the frame's own screen offset.
    data.Objects.push_back(
        {{{{1, 0, (ofx - kPictureCentreX) / h, 0}, {0, 1, (ofy - kPictureCentreY) / h, 0}, {0, 0, 1, 0}}}});

    const FBattleWalk walk{.Frame = frame,
                           .Blend = blend,
                           .Data = data,
                           .Records = records,
                           .H = h,
                           .OFX = ofx,
                           .OFY = ofy,
                           .SceneryInDepth = twoPass && settings.sorting == FieldSorting::SceneryToo};
    for (const BattleDrawEntry& entry : span)
        AddEntry(walk, entry);

    if (texels)
        ClassifyTexels(data, records, *texels);
    if (twoPass) {
        AddTwoPassRecords(data, records);
        return;
    }
    BlendMode current = BlendMode::Average;
    for (const PolygonRecord& record : records) {
        if (record.Textured || record.OwnBlendMode)
            current = record.BlendMode;
        AddRecordPasses(data, record, current, DrawDepthMode::Off, false, DrawGroup::Other);
    }
}

void SplitBattleLayers(const BattleFrameData& frame, const BattleFrameBlend* blend, const FieldSettings& settings,
                       TexelClassCache* texels, FBattleLayers& layers)
{
    const std::span<const BattleDrawEntry> order = frame.order;
    const auto firstMarker = std::ranges::find_if(order, IsMarker);
    const auto firstHud = std::ranges::find(order, BattleDrawKind::Hud, &BattleDrawEntry::kind);
    const auto back = order.first(static_cast<size_t>(firstMarker - order.begin()));
    const auto middle = std::span(firstMarker, firstHud);
    const auto front =
        firstHud == order.end() ? std::span<const BattleDrawEntry>{} : std::span(firstHud + 1, order.end());

    std::vector<PolygonRecord>& records = layers.Records;
    BuildBattleDrawList(frame, blend, settings, back, settings.sorting != FieldSorting::PaintersOrder, texels,
                        layers.Back, records);
    AddFlashQuads(frame, blend, settings.battleFlashes, layers.FlashQuads);
    BuildBattleDrawList(frame, blend, settings, middle, false, texels, layers.Middle, records);
    BuildBattleDrawList(frame, blend, settings, front, false, texels, layers.Front, records);
}

} // namespace corvath
