/*
 * Builds, grows and draws the HUD's framed boxes. openWindow prepares a hidden box, writing what
 * does not depend on its position into both halves, then either places it at once or leaves a goal
 * that stepWindows approaches call by call. Placement writes the half of the current parity and
 * records it in placedParity; emitFramePass draws that recorded half for the boxes marked shown.
 * The edge records and the texture window rectangle must be filled in before a box is prepared, as
 * its packets are made from them.
 */
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"

namespace corvath {

namespace {

constexpr s16 kGrowthStep = 32;
constexpr s16 kCornerSize = 8;
constexpr std::array<int, 4> kBattleCornerFrames{74, 76, 79, 81};
constexpr std::array<int, 4> kResultCornerFrames{240, 242, 245, 247};
constexpr u32 kWindowKeyBase = 0x60000000;
// The first three keys belong to the member panels' bars, the last to the corner bar.
constexpr std::array<u32, 4> kPanelBarKeys{0x20000000, 0x20000001, 0x20000002, 0x30000000};

/// Page x / 64, and page y's bits 8 and 9 at bits 4 and 11.
u32 pagePlace(s32 textureX, s32 textureY)
{
    const u32 y = static_cast<u32>(textureY);
    // Texture position (960, 256) gives 15 | 16 = 31.
    return (static_cast<u32>(textureX / 64) & 15) | ((y >> 8 & 1) << 4) | ((y >> 9 & 1) << 11);
}

/// Colour-modulated and semi-transparent; blend mode 2 when the windows blend at all.
void blendPiece(GpuPrimitive& piece, u8 windowBlend)
{
    // Raw texture has to go, because a raw quad ignores its vertex colour.
    piece.command = static_cast<u8>((piece.command & ~gpu::kRawTexture) | gpu::kSemiTransparent);
    piece.setColour(kNeutralColour);
    piece.texturePage = static_cast<u16>((piece.texturePage & ~0x40) | (windowBlend != 0 ? 0x40 : 0));
}

} // namespace

void BattleHud::prepareWindow(u8 window)
{
    HudWindow& box = windows[window];
    const TextureRecord& top = edgeRecords[static_cast<size_t>(WindowEdge::Top)];
    const VramRect& rect = windowTextureRect;
    const u32 drawMode = 0xE1000000 | pagePlace(top.textureX, top.textureY) | (windowBlend & 3u) << 5;
    // The masks come from the negated size in 8-texel units: the full 256 gives -32 & 31 = 0, no
    // repetition, while 64 would give 24 and repeat every 64 texels.
    const u32 textureWindow = 0xE2000000 | (static_cast<u32>(-rect.width / 8) & 31) |
                              (static_cast<u32>(-rect.height / 8) & 31) << 5 |
                              (static_cast<u32>(rect.x / 8) & 31) << 10 | (static_cast<u32>(rect.y / 8) & 31) << 15;
    for (u8 half = 0; half < 2; ++half) {
        GpuPrimitive& background = box.background[half];
        background.command = gpu::kPolygon | gpu::kQuad | gpu::kGouraud | gpu::kSemiTransparent;
        background.setColour(windowColour);
        GpuPrimitive& mode = box.drawMode[half];
        mode.command = gpu::kDrawMode;
        mode.drawMode = drawMode;
        mode.textureWindow = textureWindow;
        for (size_t e = 0; e < kWindowEdgeCount; ++e) {
            const TextureRecord& edge = edgeRecords[e];
            for (HudPrimPair& piece : box.edges[e]) {
                GpuPrimitive& strip = piece[half];
                strip.command = gpu::kTexturedQuad | gpu::kRawTexture;
                strip.setColour({255, 255, 255});
                strip.texturePage =
                    static_cast<u16>(((edge.depth << 7) & 0x180) | pagePlace(edge.textureX, edge.textureY));
                // Palette x counts in 16s in the low six bits, with y above them: (32, 5) gives 2
                // | 320 = 322.
                strip.clut = static_cast<u16>(((edge.clutX / 16) & 63) | (edge.clutY << 6));
            }
        }
    }
}

void BattleHud::openWindow(u8 window, s16 x, s16 y, u16 width, u16 height, bool grow)
{
    if (window >= kHudWindowCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    HudWindow& box = windows[window];
    // A box already shown keeps its pieces and is just placed anew. A hidden one is wiped, except
    // for its growth marks, which an opening without growth does not set itself.
    if (box.shown == 0) {
        const u8 opening = box.opening, opened = box.opened;
        box = HudWindow{};
        box.opening = opening;
        box.opened = opened;
        box.prepared = 1;
        prepareWindow(window);
    }
    // The goal is recorded and nothing is placed, so a hidden box stays hidden until the next
    // stepWindows.
    if (grow) {
        box.growthTarget = window;
        box.x = x;
        box.y = y;
        box.width = width;
        box.height = height;
        box.currentWidth = box.currentHeight = 0;
        box.opening = 1;
        box.opened = 0;
        return;
    }
    // A box gets here unprepared when setWindowShown marked it after closeWindow, since the
    // preparation above is skipped for a shown box.
    if (box.prepared == 0) {
        setFault(HudFault::WindowNotPrepared);
        return;
    }
    placeWindow(window, window, x, y, width, height);
}

void BattleHud::placeWindow(u8 window, u8 target, s16 x, s16 y, u16 width, u16 height)
{
    (void)window;
    HudWindow& box = windows[target];
    box.shown = 0;
    setCorners(box.background[parity], x, y, x + width, y + height);
    placeWindowCorners(target, x, y, width, height);
    placeWindowEdges(target, x, y, width, height);
    // The frame parity moves on while a box stands still; this keeps emitWindow on the half that
    // was written.
    box.placedParity = parity;
    box.shown = 1;
}

void BattleHud::closeWindow(u8 window)
{
    if (window >= kHudWindowCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    HudWindow& box = windows[window];
    // Clearing this stops a growth under way. With shown also 0, the next openWindow prepares the
    // box from the start.
    box.opening = 0;
    box.prepared = 0;
    box.shown = 0;
}

void BattleHud::setWindowShown(u8 window, bool shown)
{
    if (window >= kHudWindowCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    windows[window].shown = shown ? 1 : 0;
}

void BattleHud::stepWindows()
{
    for (u8 w = 0; w < kHudWindowCount; ++w) {
        HudWindow& box = windows[w];
        if (box.opening != 1 || box.opened != 0)
            continue;
        // A box of 144 by 160 takes five steps: widths 32, 64, 96, 128, 144 and heights 32, 64,
        // 96, 128, 160. The side that arrives first waits at its goal, and opened is set once both
        // are there.
        const s32 newWidth = box.currentWidth + kGrowthStep;
        box.currentWidth = static_cast<u16>(std::min<s32>(newWidth, box.width));
        if (box.currentHeight + kGrowthStep < box.height) {
            box.currentHeight = static_cast<u16>(box.currentHeight + kGrowthStep);
        } else {
            box.currentHeight = box.height;
            if (newWidth >= box.width) {
                box.opened = 1;
                if (w == 0 && kernel)
                    kernel->hudBytes.windowZeroOpened = 1;
            }
        }
        const u8 target = box.growthTarget % kHudWindowCount;
        if (windows[target].prepared == 0) {
            setFault(HudFault::WindowNotPrepared);
            continue;
        }
        // Growth keeps the centre: a box bound for (24, 24) with size 144 by 160 is first placed
        // at (80, 88), 32 pixels square.
        const s16 x = static_cast<s16>(box.x + box.width / 2 - box.currentWidth / 2);
        const s16 y = static_cast<s16>(box.y + box.height / 2 - box.currentHeight / 2);
        placeWindow(w, target, x, y, box.currentWidth, box.currentHeight);
    }
}

void BattleHud::placeWindowCorners(u8 window, s16 x, s16 y, u16 width, u16 height)
{
    HudWindow& box = windows[window];
    // Starting from 0 lets a moved or growing box write over its old corner pieces.
    box.cornerCount = 0;
    const std::array<int, 4>& frames = mode() != HudMode::None ? kBattleCornerFrames : kResultCornerFrames;
    const s16 right = static_cast<s16>(x + width - kCornerSize), bottom = static_cast<s16>(y + height - kCornerSize);
    const std::array<std::pair<s16, s16>, 4> places{{{x, y}, {right, y}, {x, bottom}, {right, bottom}}};
    for (size_t c = 0; c < frames.size(); ++c)
        box.cornerCount += composeSheetFrame(frames[c], box.corners, kWindowCornerRoom, box.cornerCount,
                                             places[c].first, places[c].second, 4096);
    for (size_t c = 0; c < 4; ++c)
        blendPiece(box.corners[c][parity], windowBlend);
}

void BattleHud::placeWindowEdges(u8 window, s16 x, s16 y, u16 width, u16 height)
{
    HudWindow& box = windows[window];
    const s32 w = width, h = height;
    // The corners take 8 pixels at either end, and two equal halves cover the rest: width 144
    // gives two strips of 64.
    const s32 hw = (w - 16) / 2, hh = (h - 16) / 2;
    const auto texel = [&](WindowEdge edge) {
        const TextureRecord& record = edgeRecords[static_cast<size_t>(edge)];
        // One VRAM unit counts as two texels, taken within the page: x 960 gives u 0 and x 968
        // gives u 16.
        return std::pair{(2 * record.textureX) & 126, record.textureY & 255};
    };
    const auto place = [&](WindowEdge edge, size_t half, std::array<s32, 4> area, std::array<s32, 4> texels) {
        GpuPrimitive& piece = box.edges[static_cast<size_t>(edge)][half][parity];
        setCorners(piece, area[0], area[1], area[2], area[3]);
        setTexels(piece, texels[0], texels[1], texels[2], texels[3]);
        blendPiece(piece, windowBlend);
    };
    const auto [u0, v0] = texel(WindowEdge::Top);
    const auto [u1, v1] = texel(WindowEdge::Bottom);
    const auto [u2, v2] = texel(WindowEdge::Left);
    const auto [u3, v3] = texel(WindowEdge::Right);
    for (s32 half = 0; half < 2; ++half) {
        const s32 across = x + 8 + half * hw, down = y + 8 + half * hh;
        place(WindowEdge::Top, half, {across, y - 8, across + hw, y + 8}, {u0, v0, u0 + 7, v0 + 16});
        // With u1 at 16 this takes texels 8 to 15, next to the top edge's 0 to 7. The strip lies 8
        // pixels inside the box and 8 outside.
        place(WindowEdge::Bottom, half, {across, y + h - 8, across + hw, y + h + 8}, {u1 - 8, v1, u1 - 1, v1 + 16});
        place(WindowEdge::Left, half, {x - 8, down, x + 8, down + hh}, {u2 + 14, v2, u2 + 30, v2 + 7});
        place(WindowEdge::Right, half, {x + w - 8, down, x + w + 8, down + hh}, {u3 + 14, v3, u3 + 30, v3 + 7});
    }
}

void BattleHud::emitPanelBars()
{
    for (u8 s = 0; s < kHudPanelCount; ++s) {
        const MemberPanel& panel = memberPanels[s];
        // The first panel's bar shows for any byte but 0; the others only for 1.
        const bool shown = s == 0 ? panel.barShown != 0 : panel.barShown == 1;
        if (shown)
            emitPrimitive(panel.gradientBar[panel.barParity], kPanelBarKeys[s]);
    }
    // The corner bar follows the member marker's parity, not the current one.
    if (cornerBarShown != 0)
        emitPrimitive(cornerBar[memberMarker.parity], kPanelBarKeys[3]);
}

void BattleHud::emitFramePass()
{
    emitPrimitive(drawModePairs[1][parity], 0);
    if (mode() == HudMode::Full)
        emitPanelBars();
    emitPrimitive(drawModePairs[0][parity], 0);
    for (u8 w = 0; w < kHudWindowCount; ++w) {
        if (windows[w].shown == 0)
            continue;
        if (windows[w].prepared == 0) {
            // This leaves the method, so the windows after the unprepared one are not drawn in
            // this pass either.
            setFault(HudFault::WindowNotPrepared);
            return;
        }
        emitWindow(w);
    }
}

void BattleHud::emitWindow(u8 window)
{
    const HudWindow& box = windows[window];
    const u8 g = box.placedParity;
    const GpuPrimitive& background = box.background[g];
    const s32 centreX = (background.vertices[0].x + background.vertices[3].x) / 2;
    const s32 centreY = (background.vertices[0].y + background.vertices[3].y) / 2;
    // The window number starts at bit 25, the centre's x at bit 15 and its y at bit 5, leaving
    // five low bits for the pieces. Window 0 at (24, 24), 144 by 160, has its centre at (96, 104)
    // and the key 0x60300D00. A box with even sides keeps its key while it grows, as its centre
    // stays put.
    const u32 key = kWindowKeyBase + (u32{window} << 25) + ((static_cast<u32>(centreX) & 1023) << 15) +
                    ((static_cast<u32>(centreY) & 1023) << 5);
    emitPrimitiveRun(box.corners, kWindowCornerRoom, box.cornerCount, g, key);
    const auto emitEdge = [&](WindowEdge edge, u32 first) {
        for (u32 half = 0; half < 2; ++half)
            emitPrimitive(box.edges[static_cast<size_t>(edge)][half][g], key + first + half);
    };
    // Edges use offsets 8 to 15 and the background 16, above the eight places of corner room.
    emitEdge(WindowEdge::Left, 12);
    emitEdge(WindowEdge::Right, 14);
    emitEdge(WindowEdge::Top, 8);
    emitEdge(WindowEdge::Bottom, 10);
    emitPrimitive(background, key + 16);
    emitPrimitive(box.drawMode[g], 0);
}

} // namespace corvath
