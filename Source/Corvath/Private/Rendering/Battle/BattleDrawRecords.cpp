/*
 * Turns each kind of draw entry into one polygon with its record. Every function works out
 * view-space corners, hands them to an FPolygonWriter and then sets the flags of the record it
 * gets back, which has to happen before another record is appended. Sizes and positions known in
 * pixels are multiplied by depth over projection distance, so that projecting them again lands on
 * the same pixels. Colour words carry the semi-transparent and raw bits above the colour, so the
 * flags are read from the original word and the colour is masked.
 */
#include "Rendering/Battle/BattleDrawWalk.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

/// Part keys are kept in the polygon's flags above its low byte.
constexpr s32 kLargestPartKey = 16'777'214;

} // namespace

void AddQuad(const FBattleWalk& walk, const BattleDrawQuad& quad)
{
    // An object number past the end leaves no header, and the quad is then treated as an upright
    // sprite.
    const BattleDrawObject* header =
        quad.object < walk.Frame.objects.size() ? &walk.Frame.objects[quad.object] : nullptr;
    const bool flat = header && header->kind == BattleObjectKind::SpritePartSet;
    FPolygonWriter writer(walk);
    // These are outer edges: a sprite 16 texels wide starting at 0 has its right edge at 16, which
    // is why EnclosedWindow is used below.
    const std::array<std::array<s16, 2>, 4> texels{
        {{quad.left, quad.top}, {quad.right, quad.top}, {quad.left, quad.bottom}, {quad.right, quad.bottom}}};
    for (size_t i = 0; i < 4; ++i) {
        writer.Corners[i] = {.Position = walk.Place(quad.object, ThroughMatrix(quad.transform, quad.corners[i])),
                             .U = static_cast<float>(texels[i][0]),
                             .V = static_cast<float>(texels[i][1])};
    }
    // A sprite lying on the floor keeps its rows level on the screen, as the console drew it.
    if (flat) {
        // Takes the top pair of corners, then the bottom pair. A pair with a corner at or behind
        // the eye is left alone, as it can't be projected.
        for (const auto& [a, b] : {std::pair{0, 1}, {2, 3}}) {
            FloatVector& first = writer.Corners[a].Position;
            FloatVector& second = writer.Corners[b].Position;
            if (first.z <= 0 || second.z <= 0)
                continue;
            // Averages the two projected heights and carries the result back to each corner's own
            // depth. With H at 512, y 10 at z 256 projects to 20 and y 30 at z 512 to 30; the
            // level is 25, so the heights become 12.5 and 25. Depths and x stay as they were.
            const float level = (first.y * walk.H / first.z + second.y * walk.H / second.z) / 2;
            first.y = first.z * level / walk.H;
            second.y = second.z * level / walk.H;
        }
    }
    // The page is in the low half here; AddModelPrimitive's word has the halves the other way
    // round.
    const u32 pageWord = quad.texture & 0xFFFF, clutWord = quad.texture >> 16;
    FFieldPolygon polygon{.Texture =
                              encodeTextureFlags(decodeTexturePageExtended(pageWord), decodeClutWordExtended(clutWord)),
                          .Flags = FFieldPolygon::kSprite | (quad.colour & kRawBit ? FFieldPolygon::kRawTexture : 0)};
    // An upright sprite's key is its depth plus one, so depth 5 gives 6 and a negative depth gives
    // 1. The upper limit keeps the key within 24 bits after the addition. A flat sprite carries no
    // key.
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

// Each corner gets its own number so that it takes its own colour; the fourth colour is never
// reached. Only the first colour's bit decides semi-transparency. The record names no blend mode,
// so in painter's order it inherits the one in force.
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
    // The width of one pixel at this depth, in view units: 2 at z 1024 with H at 512.
    const float pixel = at.z / walk.H;
    float side = pixel;
    if (!point.plain) {
        // The size is in the space before the view matrix, so a neighbour that far along x is
        // projected too and the distance on the screen becomes the side. The sum wraps to 16 bits,
        // the width ThroughMatrix takes.
        const FloatVector beside = walk.Place(
            point.object, ThroughMatrix(walk.Frame.view, static_cast<s16>(point.x + point.size), point.y, point.z));
        // With the neighbour at or behind the eye both differences are 0, and the point falls back
        // to one pixel.
        const float dx = beside.z > 0 ? beside.x * walk.H / beside.z - at.x * walk.H / at.z : 0;
        const float dy = beside.z > 0 ? beside.y * walk.H / beside.z - at.y * walk.H / at.z : 0;
        // Differences of 3 and 4 pixels give a side of 5 pixels, which is 10 units where a pixel
        // is 2 units wide.
        side = pixel * std::max(1.0f, std::sqrt(dx * dx + dy * dy));
    }
    // Centres the square on the middle of the point's pixel. With pixel 2 and side 10 it runs from
    // x - 4 to x + 6; a one-pixel point starts exactly at x.
    const float left = at.x + (pixel - side) / 2, top = at.y + (pixel - side) / 2;
    FPolygonWriter writer(walk);
    writer.Corners = {FFieldCorner{.Position = {left, top, at.z}}, FFieldCorner{.Position = {left + side, top, at.z}},
                      FFieldCorner{.Position = {left, top + side, at.z}},
                      FFieldCorner{.Position = {left + side, top + side, at.z}}};
    PolygonRecord& record = writer.Append({}, Flat(point.colour));
    record.Primitive = true;
    // A point has no texture page to take a blend mode from, so it brings its own.
    record.OwnBlendMode = true;
    record.BlendMode = static_cast<BlendMode>(point.blend & 3);
    record.Semi = point.colour & kSemiBit;
}

void AddLine(const FBattleWalk& walk, const BattleDrawLine& line)
{
    const FloatVector a = walk.Place(line.object, ThroughMatrix(line.transform, line.first));
    const FloatVector b = walk.Place(line.object, ThroughMatrix(line.transform, line.second));
    // The line isn't clipped: one end at or behind the eye drops it whole.
    if (a.z <= 0 || b.z <= 0)
        return;
    // The half moves both ends to the centres of their pixels.
    const float ax = a.x * walk.H / a.z + 0.5f, ay = a.y * walk.H / a.z + 0.5f;
    const float bx = b.x * walk.H / b.z + 0.5f, by = b.y * walk.H / b.z + 0.5f;
    float ux = bx - ax, uy = by - ay;
    // The ends practically coincide, so there is no direction to divide out. Taking the x axis
    // makes the band a square of one pixel.
    if (const float squared = ux * ux + uy * uy; squared <= 1e-8f) {
        ux = 1;
        uy = 0;
    } else {
        const float length = std::sqrt(squared);
        ux /= length;
        uy /= length;
    }
    // Half a pixel across the line. From (10, 20) to (14, 20) the band covers x 10 to 15 and y 20
    // to 21, so both end pixels are filled.
    const float nx = -uy / 2, ny = ux / 2;
    // A band one pixel wide that reaches half a pixel past each end.
    const auto corner = [&](float x, float y, float z) {
        // Undoes the projection at the depth of the corner's own end.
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
    // Bit 7 of the blend byte means the line names no mode and inherits the one in force.
    record.OwnBlendMode = !(flag & 0x80);
}

void AddRectangle(const FBattleWalk& walk, const BattleDrawTrailSegment& segment)
{
    // Compared as signed numbers, so a depth that comes out negative is dropped along with zero.
    const auto topDepth = static_cast<s32>(segment.previousDepth), bottomDepth = static_cast<s32>(segment.newDepth);
    if (topDepth < 1 || bottomDepth < 1)
        return;
    // The edges are in the frame's own screen coordinates, so they are undone with the frame's
    // distance and offset, not the walk's blended ones; Place then applies the blend's correction.
    const float distance = static_cast<float>(std::max(walk.Frame.projectionDistance, 1));
    const auto& offset = walk.Frame.screenOffset;
    const u16 pageWord = segment.texturePage;
    // The low byte is the texture row at the previous edge and the high byte the one at the new
    // edge.
    const float top = static_cast<float>(segment.rows & 0xFF), bottom = static_cast<float>(segment.rows >> 8);
    const auto corner = [&](s16 x, s16 y, s32 depth, float u, float v) {
        const auto z = static_cast<float>(depth);
        // With distance 512, offset 160 and depth 1024, a screen x of 200 becomes 1024 * 40 / 512
        // = 80.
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
    // The part may have a screen offset other than the frame's. The difference is scaled by depth
    // below, so 10 pixels stay 10 pixels at any distance. It is added after Place, in view space.
    const float shiftX = static_cast<float>(place.screenX - walk.Frame.screenOffset[0]) / walk.H;
    const float shiftY = static_cast<float>(place.screenY - walk.Frame.screenOffset[1]) / walk.H;
    const bool textured = primitive.modeA != 0, gouraud = primitive.modeB != 0;
    FPolygonWriter writer(walk);
    // Any count other than 4 is read as a triangle, which also keeps the loop within the four
    // corners.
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
    // The colour table's word is in the low half and the page in the high half.
    const u32 clutWord = primitive.further & 0xFFFF, pageWord = primitive.further >> 16;
    const u32 command = primitive.colours[0];
    FFieldPolygon polygon;
    // An untextured primitive keeps the default polygon, with no window. These coordinates name
    // the texels themselves, so NamedWindow fits and the last one isn't reduced.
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
    // A textured primitive takes its mode from the page. Otherwise the low two bits name it,
    // unless bit 7 says to inherit the mode in force.
    if (textured) {
        record.BlendMode = BlendOfPage(pageWord);
    } else {
        record.BlendMode = static_cast<BlendMode>(primitive.blend & 3);
        record.OwnBlendMode = !(primitive.blend & 0x80);
    }
}

} // namespace corvath
