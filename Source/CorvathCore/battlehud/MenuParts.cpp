// The parts every battle menu is built from: the quads that show texts typed once into VRAM cells, the window
// frame, the scroll marker and the animated hand, and the commands that only show or hide them.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"
#include "battlehud/ListReadings.h"
#include "battlehud/MenuCells.h"

namespace corvath {

namespace {

constexpr int kFrameTop = 100, kFrameSide = 101, kScrollPiece = 102, kFirstPointerFrame = 224;
constexpr s32 kUnscaled = 4096;
constexpr s32 kPointerPhases = 4;
constexpr u8 kPointerTicks = 3;
constexpr s16 kScrollMarkerX = 32;

struct PageCorner {
    s32 x, y;
};

/// The texture pages of the menus' cells: A the names, B the numbers and labels, C the help.
constexpr std::array<PageCorner, 4> kMenuPages{{{896, 0}, {896, 256}, {960, 256}, {960, 0}}};

/// Per quad: the page in the high byte, the text CLUT in the low.
constexpr std::array<u16, 18> kMenuQuadPages{256, 256, 512, 512, 256, 512, 512, 512, 768,
                                             769, 512, 513, 512, 512, 512, 512, 512, 512};

/// A 4-bit page's word: x / 64, y / 256 and the extra rows' bit.
u16 menuPageWord(PageCorner corner)
{
    // The corner 960, 256 gives 15 | 16 = 31, and 896, 0 gives 14. The depth bits stay 0, which
    // means 4-bit.
    return static_cast<u16>((corner.x / 64) | (corner.y / 256 & 1) << 4 | (corner.y >= 512 ? 1 << 11 : 0));
}

/// Lays `frame` out at the end of `run`; false, with fault 1, when it does not fit.
template <size_t N>
bool appendFrame(BattleHud& hud, ShownPairRun<N>& run, int frame, s16 x, s16 y)
{
    // The count is raised even when the frame does not fit, and a count above kCapacity is what
    // reports the failure.
    run.count += hud.composeSheetFrame(frame, run.pairs, run.kCapacity, run.count, x, y, kUnscaled);
    return run.count <= run.kCapacity;
}

template <size_t N>
void finishRun(BattleHud& hud, ShownPairRun<N>& run)
{
    // The frames were laid only into the current half, so the parity must be kept together with
    // the shown flag.
    run.parity = hud.parity;
    run.shown = 1;
}

} // namespace

void BattleHud::clearMenuQuads()
{
    MenuState& menu = menus.menu;
    for (HudPrimPair& pair : menu.menuQuads)
        pair.reset();
    menu.detailBarShown = menu.listParity = menu.listShown = 0;
    menu.chosenParity = menu.chosenShown = menu.helpParity = menu.helpShown = 0;
    menu.chosenDigitCount = 0;
}

// The slot is checked before anything changes, so a bad one leaves the present menu as it was.
// Blanking the help cell removes the text typed there before.
bool BattleHud::openSlotMenu(u8 slot)
{
    if (slot >= kHudPanelCount) {
        setFault(HudFault::OutOfRange);
        return false;
    }
    resetMenuQuads();
    writeMenuLabels();
    uploadImage(zeroImage(kHelpCell), SourceKind::Text);
    return true;
}

void BattleHud::resetMenuQuads()
{
    MenuState& menu = menus.menu;
    menu.menuOpen = 0;
    clearMenuQuads();
    menu.menuOpen = 1;
    for (size_t k = 0; k < kMenuQuadPages.size(); ++k) {
        // 769 is 0x301, so page 3 with text CLUT 1; 256 is page 1 with CLUT 0.
        const u16 entry = kMenuQuadPages[k];
        for (GpuPrimitive& quad : menu.menuQuads[k].halves) {
            quad.command = gpu::kTexturedQuad | gpu::kRawTexture;
            quad.texturePage = menuPageWord(kMenuPages[entry >> 8]);
            quad.clut = textClutWords[entry & 1];
        }
    }
}

void BattleHud::layoutMenuFrame(s16 x, s16 top, s16 bottom, s16 firstSide, s32 sides)
{
    ShownPairRun<30>& frame = menus.menuFrame;
    frame.count = 0;
    for (s32 k = 0; k < sides; ++k)
        if (!appendFrame(*this, frame, kFrameSide, x, static_cast<s16>(firstSide + 8 * k)))
            return;
    // A return before finishRun leaves the shown flag untouched, so a hidden frame stays hidden
    // when its pieces do not fit.
    if (!appendFrame(*this, frame, kFrameTop, x, top))
        return;
    std::vector<GpuPrimitive> mirrored;
    // The bottom edge is the top frame flipped vertically. These pieces bypass composeSheetFrame,
    // so the loop below does its own check of the room.
    sheet->drawFrameMirrored(kFrameTop, x, bottom, kUnscaled, false, true, mirrored);
    for (const GpuPrimitive& primitive : mirrored) {
        if (frame.count >= frame.kCapacity) {
            setFault(HudFault::PairsFull);
            return;
        }
        frame.pairs[static_cast<size_t>(frame.count++)][parity] = primitive;
    }
    finishRun(*this, frame);
}

void BattleHud::writeDigitCell(const VramImage& blank, bool shown, u8 digit, s16 x, s16 y)
{
    // The digit must be 0 to 9 even when the blank is to be written.
    if (digit >= kDigitCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    VramImage cell = shown ? digitImages[digit] : blank;
    cell.rect.x = x;
    cell.rect.y = y;
    uploadImage(cell, SourceKind::Text);
}

void BattleHud::layoutScrollMarker16(s32 offset)
{
    ShownPairRun<60>& marker = menus.scrollMarker;
    marker.count = 0;
    // With an offset of 0 the eight pieces stand at y 56, 64 and so on to 112.
    for (s32 i = 0; i < 8; ++i)
        appendFrame(*this, marker, kScrollPiece, kScrollMarkerX, static_cast<s16>(offset + 56 + 8 * i));
    finishRun(*this, marker);
}

void BattleHud::layoutScrollMarker13(s32 offset)
{
    ShownPairRun<60>& marker = menus.scrollMarker;
    marker.count = 0;
    // Nine pieces here, from y 100 to 164 at an offset of 0.
    for (s32 i = 0; i < 9; ++i)
        appendFrame(*this, marker, kScrollPiece, kScrollMarkerX, static_cast<s16>(offset + 100 + 8 * i));
    finishRun(*this, marker);
}

void BattleHud::placePointer(s16 x, s16 y)
{
    MenuPointer& pointer = menus.menuPointer;
    // Each call advances the animation, so the pace depends on one call per frame. Every third
    // call steps the phase down, and 0 wraps to 4, so frames 228 to 224 repeat over 15 calls.
    if (++pointer.ticks >= kPointerTicks) {
        pointer.phase = pointer.phase == 0 ? kPointerPhases : pointer.phase - 1;
        pointer.ticks = 0;
    }
    pointer.count = composeSheetFrame(kFirstPointerFrame + pointer.phase, pointer.pairs,
                                      static_cast<s32>(pointer.pairs.size()), 0, x, y, kUnscaled);
    pointer.parity = parity;
    pointer.pointerShown = 1;
}

void BattleHud::showListQuads()
{
    if (menus.menu.menuOpen == 0) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    menus.menu.listShown = 1;
}

void BattleHud::showEtherListQuads()
{
    MenuState& menu = menus.menu;
    // Demands exactly 1, where showListQuads accepts any value but 0.
    if (menu.menuOpen != 1) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    for (GpuPrimitive& quad : menu.menuQuads[MenuQuad::ChosenName].halves)
        quad.clut = textClutWords[0];
    menu.listShown = 1;
}

// Clears flags only: the pieces and the hand's phase remain, and the menu's own quads are not
// hidden.
void BattleHud::hideMenuParts()
{
    menus.scrollMarker.shown = 0;
    menus.menuFrame.shown = 0;
    menus.menuPointer.pointerShown = 0;
    arrows.arrowsShown = 0;
}

// Takes the phase from the rules and leaves the ticks and phase of placePointer alone. Only the
// first piece is turned, so the hand's frame is expected to be a single piece.
void BattleHud::showPointerAt()
{
    const PointerRequest request = pointerRequest(*kernel);
    MenuPointer& pointer = menus.menuPointer;
    pointer.count = composeSheetFrame(kFirstPointerFrame + request.frameOffset, pointer.pairs,
                                      static_cast<s32>(pointer.pairs.size()), 0, request.x, request.y, kUnscaled);
    std::array<GpuVertex, 4>& corners = pointer.pairs[0][parity].vertices;
    if (request.turned) {
        // The hand points down the text instead of along it.
        const s16 x = corners[0].x, y = corners[0].y;
        // A quarter turn clockwise: the picture's upper left corner goes to the upper right and
        // its upper right to the lower right, in a box 11 wide and 8 high. x and y were copied
        // first because the loop overwrites corner 0.
        const std::array<s16, 4> xs{static_cast<s16>(x + 11), static_cast<s16>(x + 11), x, x};
        const std::array<s16, 4> ys{y, static_cast<s16>(y + 8), y, static_cast<s16>(y + 8)};
        for (size_t k = 0; k < 4; ++k) {
            corners[k].x = xs[k];
            corners[k].y = ys[k];
            --corners[k].v;
        }
    } else {
        // Exchanging the positions of corners 1 and 2 while their texture coordinates stay mirrors
        // the picture about its diagonal.
        std::swap(corners[1].x, corners[2].x);
        std::swap(corners[1].y, corners[2].y);
    }
    pointer.parity = parity;
    pointer.pointerShown = 1;
}

} // namespace corvath
