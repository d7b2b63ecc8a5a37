// The seven windows of a module: opening, growing, building from the sheet's pieces and queueing them.
#include "menu/base/MenuModule.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

constexpr s32 kGrowthStep = 32;
constexpr u8 kFillCommand = gpu::kFlatQuad | gpu::kGouraud | gpu::kSemiTransparent;
constexpr Rgb kFillColour = Rgb::grey(0x68);
constexpr u8 kPieceCommand = gpu::kTexturedQuad | gpu::kRawTexture;
// Each window owns 16 consecutive keys: window 2 has 288 to 303. Corners take the first four,
// edges the next eight, the fill 12 and the side bar 13 to 15, so the step has no room for another
// keyed piece.
constexpr u32 kFirstWindowKey = 256;
constexpr u32 kWindowKeyStep = 16;
/// Windows 0 and 1 are the main Menu's own, which it resets itself.
constexpr s32 kFirstResetWindow = 2;

/// The four corners from (left, top) to (right, bottom), stored from the picture's centre.
void spanCorners(GpuPrimitive& piece, s32 left, s32 top, s32 right, s32 bottom)
{
    setQuadCorners(piece.corners, left, top, right - left, bottom - top);
}

// Keeps the points in the order given, so a caller can flip a picture by listing its corners from
// another side. Screen point (160, 112) is stored as (0, 0).
void listCorners(GpuPrimitive& piece, std::array<std::array<s32, 2>, 4> points)
{
    for (size_t k = 0; k < points.size(); ++k)
        piece.corners[k] = {static_cast<s16>(points[k][0] - 160), static_cast<s16>(points[k][1] - 112), 0};
}

/// A piece that nothing was drawn into stays empty.
void makeSemiTransparent(GpuPrimitive& piece)
{
    // With the raw-texture bit gone, the piece's colour tints its texels, so corners and edges
    // need kNeutralColour to keep the look of the sheet.
    if (piece.command != gpu::kEmpty)
        piece.command = static_cast<u8>((piece.command | gpu::kSemiTransparent) & ~gpu::kRawTexture);
}

} // namespace

// Without animation the window is built and shown at once. With it, only the target is recorded,
// at size 0, and growOpeningWindows does the building. `n` indexes the window arrays directly and
// must be 0 to 6.
void MenuModule::openWindow(s32 n, s32 x, s32 y, s32 width, s32 height, bool animate, bool followsTransition, s32 layer,
                            bool hasSideBar)
{
    if (n >= kFirstResetWindow)
        resetWindow(n);
    if (!animate) {
        buildWindow(n, x, y, width, height, followsTransition, layer, hasSideBar);
        return;
    }
    windowTargets[n] = {static_cast<s16>(x),
                        static_cast<s16>(y),
                        static_cast<u16>(width),
                        static_cast<u16>(height),
                        0,
                        0,
                        static_cast<u32>(layer),
                        0,
                        static_cast<u8>(followsTransition),
                        static_cast<u8>(hasSideBar)};
    // growOpeningWindows leaves this at 1 when the window reaches full size; the target's `grown`
    // is what ends the growth.
    windowOpening[n] = 1;
}

// Both flags must go: a window still growing would otherwise be rebuilt, and shown again, by the
// next growth step. The pieces keep their contents.
void MenuModule::closeWindow(s32 n)
{
    windowShown[n] = 0;
    windowOpening[n] = 0;
}

// Sets what buildWindow relies on but does not set itself: the fill's command and colour, and the
// edges' command, colour, texture page and palette. A window therefore needs a reset before its
// first build. Without menu files only the fill is prepared.
void MenuModule::resetWindow(s32 n)
{
    MenuWindow& window = windows[n];
    window = {};
    for (GpuPrimitive& piece : window.pieces)
        piece.setColour(kNeutralColour);
    windowShown[n] = windowOpening[n] = 0;

    GpuPrimitive& fill = window.pieces[MenuWindow::kFill];
    fill.command = kFillCommand;
    fill.setColour(kFillColour);
    if (!menuFiles)
        return;
    const SpriteSheet& sheet = menuFiles->sheet;
    const std::span<const SpritePart> top = sheet.frameParts(window_frame::kTopEdge);
    // The fill is an untextured quad with no texture page of its own, so this packet carries the
    // draw mode for it.
    if (!top.empty())
        window.pieces[MenuWindow::kFillDrawMode] = makeDrawModePacket(top[0].texturePageWord() & ~u32{0x1E0});
    const std::array<int, 4> edgeFrames{window_frame::kTopEdge, window_frame::kBottomEdge, window_frame::kLeftEdge,
                                        window_frame::kRightEdge};
    for (size_t side = 0; side < edgeFrames.size(); ++side) {
        const std::span<const SpritePart> parts = sheet.frameParts(edgeFrames[side]);
        for (size_t half = 0; half < 2; ++half) {
            // The order of `edgeFrames` must match the piece order and the `edges` table in
            // buildWindow: left is side 2, so its second half is piece 4 + 4 + 1 = 9.
            GpuPrimitive& edge = window.pieces[MenuWindow::kFirstEdge + 2 * side + half];
            edge.command = kPieceCommand;
            if (!parts.empty()) {
                edge.texturePage = parts[0].texturePageWord();
                edge.clut = parts[0].clutWord();
            }
        }
    }
}

// `x`, `y`, `width` and `height` describe the fill; the frame straddles that outline, reaching 8
// pixels beyond it on every side. The window is marked shown only after its pieces, layer and
// flags are all in place.
void MenuModule::buildWindow(s32 n, s32 x, s32 y, s32 width, s32 height, bool followsTransition, s32 layer,
                             bool hasSideBar)
{
    MenuWindow& window = windows[n];
    windowShown[n] = 0;
    spanCorners(window.pieces[MenuWindow::kFill], x, y, x + width, y + height);
    const s32 right = x + width;
    const s32 bottom = y + height;

    if (menuFiles) {
        const SpriteSheet& sheet = menuFiles->sheet;
        scratchList.clear();
        for (const int frame :
             {window_frame::kTopLeft, window_frame::kTopRight, window_frame::kBottomLeft, window_frame::kBottomRight})
            sheet.drawFrame(frame, 0, 0, 4096, scratchList);
        // Entries are matched to corners by position alone, so each frame has to add exactly one
        // primitive; an extra one would shift the corners after it.
        for (size_t k = 0; k < 4 && k < scratchList.size(); ++k)
            window.pieces[k] = scratchList[k];
    }
    // The bottom left corner is listed in plain order. The top corners start from their lower
    // points, which flips them vertically, and the right corners start from their right side,
    // which flips them horizontally.
    const std::array<std::array<std::array<s32, 2>, 4>, 4> cornerPoints{{
        {{{x - 8, y + 8}, {x + 8, y + 8}, {x - 8, y - 8}, {x + 8, y - 8}}},
        {{{right + 8, y + 8}, {right - 8, y + 8}, {right + 8, y - 8}, {right - 8, y - 8}}},
        {{{x - 8, bottom - 8}, {x + 8, bottom - 8}, {x - 8, bottom + 8}, {x + 8, bottom + 8}}},
        {{{right + 8, bottom - 8}, {right - 8, bottom - 8}, {right + 8, bottom + 8}, {right - 8, bottom + 8}}},
    }};
    for (size_t k = 0; k < 4; ++k) {
        GpuPrimitive& corner = window.pieces[k];
        makeSemiTransparent(corner);
        corner.setColour(kNeutralColour);
        listCorners(corner, cornerPoints[k]);
    }

    // Each edge is two halves between the corners. Width 100 gives h = 42: the halves run from x +
    // 8 to x + 50 and on to x + 92, which is right - 8, where the corner begins. Even sizes make
    // them meet exactly.
    const s32 h = (width - 16) / 2;
    const s32 v = (height - 16) / 2;
    struct Edge {
        std::array<s32, 4> texture; // u, v, width, height
        std::array<s32, 4> place;   // left, top, right, bottom
    };
    const std::array<Edge, 8> edges{{
        {{0, 132, 7, 16}, {x + 8, y - 8, x + 8 + h, y + 8}},
        {{0, 132, 7, 16}, {x + 8 + h, y - 8, x + 8 + 2 * h, y + 8}},
        {{8, 132, 7, 16}, {x + 8, bottom - 8, x + 8 + h, bottom + 8}},
        {{8, 132, 7, 16}, {x + 8 + h, bottom - 8, x + 8 + 2 * h, bottom + 8}},
        {{16, 132, 16, 7}, {x - 8, y + 8, x + 8, y + 8 + v}},
        {{16, 132, 16, 7}, {x - 8, y + 8 + v, x + 8, y + 8 + 2 * v}},
        {{16, 140, 16, 7}, {right - 8, y + 8, right + 8, y + 8 + v}},
        {{16, 140, 16, 7}, {right - 8, y + 8 + v, right + 8, y + 8 + 2 * v}},
    }};
    for (size_t k = 0; k < edges.size(); ++k) {
        GpuPrimitive& piece = window.pieces[MenuWindow::kFirstEdge + k];
        makeSemiTransparent(piece);
        const auto& [u, texV, texWidth, texHeight] = edges[k].texture;
        setQuadTextureRect(piece, u, texV, texWidth, texHeight);
        const auto& [left, top, edgeRight, edgeBottom] = edges[k].place;
        spanCorners(piece, left, top, edgeRight, edgeBottom);
    }

    if (hasSideBar && menuFiles) {
        const SpriteSheet& sheet = menuFiles->sheet;
        scratchList.clear();
        sheet.drawFrame(window_frame::kSideBarEnd, x, y, 4096, scratchList);
        sheet.drawFrameMirrored(window_frame::kSideBarEnd, x, bottom - 8, 4096, false, true, scratchList);
        sheet.drawFrame(window_frame::kSideBar, x, y + 8, 4096, scratchList);
        // The drawing order above, upper end, mirrored lower end, bar, is the order of pieces 12
        // to 14. Unlike corners and edges, these keep the command the sheet gave them.
        for (size_t k = 0; k < 3 && k < scratchList.size(); ++k)
            window.pieces[MenuWindow::kFirstSideBarPiece + k] = scratchList[k];
        spanCorners(window.pieces[12], x, y, x + 8, y + 8);
        // Lower points come first to keep the vertical mirroring, since this replaces the corners
        // that drawFrameMirrored made.
        listCorners(window.pieces[13], {{{x, bottom}, {x + 8, bottom}, {x, bottom - 8}, {x + 8, bottom - 8}}});
        // The bar is stretched to the window's bottom, under the lower end as well: with y 20 and
        // height 100 it covers 28 to 120, and the end 112 to 120.
        spanCorners(window.pieces[14], x, y + 8, x + 8, bottom);
    }
    window.followsTransition = followsTransition;
    window.layer = layer;
    window.hasSideBar = hasSideBar;
    windowShown[n] = 1;
}

void MenuModule::growOpeningWindows()
{
    for (s32 n = 0; n < kWindowCount; ++n) {
        MenuWindowTarget& target = windowTargets[n];
        if (!windowOpening[n] || target.grown)
            continue;
        // Width and height grow separately and stop at their own limits. A 100 by 40 window goes
        // through 32 by 32, 64 by 40 and 96 by 40, and is grown on the fourth call.
        target.currentWidth = std::min<u16>(static_cast<u16>(target.currentWidth + kGrowthStep), target.width);
        target.currentHeight = std::min<u16>(static_cast<u16>(target.currentHeight + kGrowthStep), target.height);
        target.grown = target.currentWidth == target.width && target.currentHeight == target.height;
        // Keeps the centre fixed: with x 40 and width 100, a current width of 32 starts at 40 + 50
        // - 16 = 74. At full size the two halves cancel, so the window lands exactly on its
        // target.
        buildWindow(n, target.x + target.width / 2 - target.currentWidth / 2,
                    target.y + target.height / 2 - target.currentHeight / 2, target.currentWidth, target.currentHeight,
                    target.followsTransition, static_cast<s32>(target.layer), target.hasSideBar);
    }
}

void MenuModule::queueWindowPiece(GpuPrimitive& piece, u32 key, const MenuWindow& window)
{
    piece.key = key;
    transformEntry(piece, window.followsTransition, static_cast<size_t>(window.layer));
}

void MenuModule::drawWindows()
{
    for (s32 n = 0; n < kWindowCount; ++n) {
        if (!windowShown[n])
            continue;
        MenuWindow& window = windows[n];
        const u32 key = kFirstWindowKey + kWindowKeyStep * static_cast<u32>(n);
        for (u32 k = 0; k < 4; ++k)
            queueWindowPiece(window.pieces[k], key + k, window);
        if (window.hasSideBar) {
            for (u32 k = 0; k < 3; ++k)
                queueWindowPiece(window.pieces[MenuWindow::kFirstSideBarPiece + k], key + 13 + k, window);
        }
        for (u32 k = 4; k < 12; ++k)
            queueWindowPiece(window.pieces[k], key + k, window);
        queueWindowPiece(window.pieces[MenuWindow::kFill], key + 12, window);
        // The packet has no corners to project, so it skips queueWindowPiece and is appended
        // directly after its fill, on the same layer. It is empty when the sheet gave no top edge.
        const GpuPrimitive& packet = window.pieces[MenuWindow::kFillDrawMode];
        if (packet.command != gpu::kEmpty)
            layers.append(static_cast<size_t>(window.layer), packet);
    }
}

} // namespace corvath
