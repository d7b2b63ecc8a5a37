/*
 * Appends the battle stage's backdrop to the draw list: first the stage's own screen items in
 * their order, then the quads of the two backdrop placements. Both kinds are brought to one form
 * and go through AppendScreenSpaceQuad, which sets each flat at a fixed depth so that the battle's
 * projection puts its corners back on their pixels. When the walk has a blend, positions come from
 * it where it holds them, rather than from the captured frame.
 */
#include "Rendering/Battle/BattleDrawWalk.h"

#include "battleview/frame/BattleFrameCapture.h"
#include "graphics/screen/PictureSize.h"

#include <algorithm>

namespace corvath {
namespace {

/// Screen-space quads lie this deep, where a unit is a pixel at a projection distance of 65536.
constexpr float kScreenDepth = 65536;
/// The backdrop is drawn far enough to each side for a window of any width.
constexpr s32 kBackdropLeft = -320, kBackdropRight = 640;

/// The stage's screen items as the backdrop's own quads, so that one writer takes both.
BackdropPrimitive ItemQuad(const StageDrawItem& item)
{
    BackdropPrimitive quad{.kind = item.quadKind == 2 ? BackdropPrimitive::Kind::Strip : BackdropPrimitive::Kind::Band,
                           .texturePage = item.texturePage,
                           .clut = item.palette};
    for (size_t i = 0; i < 4; ++i) {
        quad.corners[i] = {.x = item.corners[i].x,
                           .y = item.corners[i].y,
                           .u = item.texcoords[i][0],
                           .v = item.texcoords[i][1],
                           .colour = {item.colours[i][0], item.colours[i][1], item.colours[i][2]}};
    }
    return quad;
}

/// Where the item lies between the two battle frames, when the blend placed it.
ScreenCorners ItemCorners(const FBattleWalk& walk, const StageDrawItem& item, size_t index)
{
    // The blend may hold fewer quads than there are items; the rest stay at their captured
    // corners.
    const bool placed = walk.Blend && index < walk.Blend->quadCorners.size();
    ScreenCorners corners{};
    // A band's left edge is told by the captured x of 0, not the blended one: it goes to
    // -kPictureWidth, and a right edge at 320 goes to 320 + kPictureWidth.
    for (size_t i = 0; i < 4; ++i) {
        corners[i] = placed ? walk.Blend->quadCorners[index][i]
                            : std::array{static_cast<float>(item.corners[i].x), static_cast<float>(item.corners[i].y)};
        // A band reaches across a window of any width.
        if (item.quadKind != 2)
            corners[i][0] = item.corners[i].x == 0 ? -kPictureWidth : corners[i][0] + kPictureWidth;
    }
    return corners;
}

ScreenCorners CornersOf(const BackdropPrimitive& primitive)
{
    ScreenCorners corners{};
    for (size_t i = 0; i < 4; ++i)
        corners[i] = {static_cast<float>(primitive.corners[i].x), static_cast<float>(primitive.corners[i].y)};
    return corners;
}

} // namespace

void AddBackdrop(const FBattleWalk& walk)
{
    // Window and blend mode are running state: a state item draws nothing itself but changes them
    // for the items after it.
    std::optional<std::array<u16, 4>> window;
    BlendMode blend = BlendMode::Average;
    const std::vector<StageDrawItem>& items = walk.Frame.stageDraw.items;
    for (size_t index = 0; index < items.size(); ++index) {
        const StageDrawItem& item = items[index];
        if (item.setsTextureWindow) {
            window.reset();
            if (item.window[2] != 0 || item.window[3] != 0)
                window = item.window;
            blend = BlendOfPage(item.stateWord);
            continue;
        }
        // A strip's page sets the blend for the bands after it too, and the last value reaches the
        // backdrops below.
        if (item.quadKind == 2)
            blend = BlendOfPage(item.texturePage);
        AppendScreenSpaceQuad(walk, ItemQuad(item), ItemCorners(walk, item, index), item.semiTransparent != 0, window,
                              blend);
    }
    std::vector<BackdropPrimitive>& drawn = walk.Data.BackdropPrimitives;
    // Slot 1 is appended before slot 0; both lie at the same depth, so the order counts.
    for (const size_t slot : {1, 0}) {
        drawn.clear();
        const Backdrop& placement = walk.Blend ? walk.Blend->backdrops[slot] : walk.Frame.stageDraw.placements[slot];
        placement.draw(kBackdropLeft, kBackdropRight, drawn);
        for (const BackdropPrimitive& primitive : drawn)
            AppendScreenSpaceQuad(walk, primitive, CornersOf(primitive), false, std::nullopt, blend);
    }
    drawn.clear();
}

void AppendScreenSpaceQuad(const FBattleWalk& walk, const BackdropPrimitive& item, const ScreenCorners& corners,
                           bool semi, const std::optional<std::array<u16, 4>>& window, BlendMode blend)
{
    const bool strip = item.kind == BackdropPrimitive::Kind::Strip;
    FPolygonWriter writer(walk);
    for (u32 i = 0; i < 4; ++i) {
        const GpuVertex& corner = item.corners[i];
        const auto [x, y] = corners[i];
        // Undoes the projection: with OFX 160 and H 512, x 288 becomes 128 * 65536 / 512 = 16384,
        // and 16384 * 512 / 65536 + 160 is 288 again.
        writer.Corners[i] = {
            .Position = {(x - walk.OFX) * kScreenDepth / walk.H, (y - walk.OFY) * kScreenDepth / walk.H, kScreenDepth},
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
            // Held to one byte, as 256 would spill into the y half of the packed word.
            const auto offset = [](u16 value) { return static_cast<u32>(std::min<u16>(value, 255)); };
            polygon.WindowMin = offset((*window)[0]) | offset((*window)[1]) << 8;
            // The size is stored negated in a byte: 64 becomes 192 and 256 becomes 0.
            polygon.WindowMax = static_cast<u8>(-(*window)[2]) | static_cast<u32>(static_cast<u8>(-(*window)[3])) << 8;
        } else {
            // Needs the corners written above, as the window comes from the texels they use.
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

} // namespace corvath
