// Member Change's panels and cursors, and how the frame step hands them to layer 4.
#include "kernel/state/GameState.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

constexpr s32 kFullScale = 4096;
constexpr s32 kHalfScale = 2048;
constexpr int kFirstFaceFrame = 334;
constexpr int kCursorFrame = 264;
/// With `fix.member_change_says_ep` the sixth decoration is the sheet's "EP" label, where the game shows another.
constexpr size_t kEpDecoration = 6;
constexpr s32 kEpFrame = 14;
constexpr s32 kNameWidth = 72;
constexpr s32 kNameHeight = 13;
// Texture pages are 64 units wide in VRAM, so page 6 begins at x 384, where `renderNamePair` loads
// the name images.
constexpr u16 kNamePage = 6;
/// The font's two palettes of row 465: the first shows a pair's even name, the second its odd one.
constexpr u16 kNamePaletteWord = 0x7440;

struct NumberShape {
    s32 digits;
    bool packed;
};
/// Byte 98 and the four figures from byte 76: the three last digits or the two last, packed to the left or not.
constexpr std::array<NumberShape, 5> kNumberShapes{{{3, false}, {3, false}, {3, true}, {2, false}, {2, true}}};

// Primitives still marked empty are dropped here, so callers can pass one that was never filled
// in.
void queueDrawable(LayerLists& layers, const GpuPrimitive& primitive)
{
    if (primitive.command != gpu::kEmpty)
        layers.append(LayerLists::kSpriteLayer, primitive);
}

} // namespace

// Rebuilds the whole panel for one character, moving every place down by `row * rowHeight`: party
// row 2 at a height of 56 lies 112 lower. For `kEmpty` or a missing service it returns before
// touching anything, so the panel keeps its earlier contents and `shown` value.
void MemberChangeModule::drawPanel(MemberChangePanel& panel, u8 character, s32 row, const MemberPanelLayout& place,
                                   s32 rowHeight)
{
    if (!menuFiles || !services.gameState || character > kLastCharacter)
        return;
    const SpriteSheet& sheet = menuFiles->sheet;
    const s32 down = row * rowHeight;
    panel.decorations.clear();
    for (size_t k = 0; k < MemberPanelLayout::kDecorations; ++k) {
        const bool ep = k == kEpDecoration && services.menuFixes.memberChangeSaysEp;
        const s32 frame = ep ? kEpFrame : layout.partFrames[k];
        if (frame != MemberChangeLayout::kNoFrame)
            sheet.drawFrame(frame, place.x[k], place.y[k] + down, kFullScale, panel.decorations);
    }
    centreLayerEntries(panel.decorations, 0);
    panel.face.clear();
    sheet.drawFrame(kFirstFaceFrame + baseCharacterOf(character), place.x[MemberPanelLayout::kFace],
                    place.y[MemberPanelLayout::kFace] + down, kFullScale, panel.face);
    centreLayerEntries(panel.face, 0);

    GpuPrimitive& name = panel.nameQuad;
    name = {};
    name.command = gpu::kTexturedQuad;
    name.setColour(kNeutralColour);
    name.texturePage = kNamePage;
    // The lowest bit picks the palette and the halved number picks the image: character 7 uses
    // pair 3 with palette 0x7441.
    name.clut = static_cast<u16>(kNamePaletteWord | (character & 1));
    const size_t pair = character / 2u;
    setQuadVertices(name, place.x[MemberPanelLayout::kName], place.y[MemberPanelLayout::kName] + down, kNameWidth,
                    kNameHeight);
    // Name positions count 16-bit units and each holds four 4-bit texels, hence the factor of 4.
    setQuadTextureRect(name, layout.nameX[pair] * 4, layout.nameY[pair], kNameWidth, kNameHeight);
    centreLayerEntries(std::span(&name, 1), 0);

    const CharacterRecord& record = services.gameState->character(character);
    const std::array<u32, 5> values{record.level, record.stats[0], record.stats[1], record.stats[2], record.stats[3]};
    for (size_t n = 0; n < values.size(); ++n) {
        // The level uses place 10 and the four stats places 12 to 15, so the index skips 11.
        const size_t at = n == 0 ? MemberPanelLayout::kFirstNumber : MemberPanelLayout::kSecondNumber + n - 1;
        const s32 digits = kNumberShapes[n].digits;
        panel.numbers[n].clear();
        // The start index is counted back from the end of the digit array, so the lowest digits
        // are the ones drawn.
        drawDigits(panel.numbers[n], values[n], static_cast<s32>(this->digits.size()) - digits, digits, place.x[at],
                   place.y[at] + down, kNumberShapes[n].packed);
    }
    panel.shown = 1;
}

void MemberChangeModule::drawCursor(Column column, s32 row, size_t list)
{
    std::vector<GpuPrimitive>& cursor = cursors[list];
    cursor.clear();
    // Cursor places list the three party rows first, so bench row 2 is place 5.
    const size_t at = static_cast<size_t>(column == Party ? row : row + kPartyRows);
    if (menuFiles && at < MemberChangeLayout::kCursorPlaces)
        menuFiles->sheet.drawFrame(kCursorFrame, layout.cursorX[at], layout.cursorY[at], kHalfScale, cursor);
    // A row outside the table leaves this list empty, though it is still marked as shown.
    centreLayerEntries(cursor, 0);
    cursorShown[list] = 1;
    cursorsQueued = 1;
}

void MemberChangeModule::queueCursors()
{
    // `cursorsQueued` holds back both cursors until `drawCursor` has run once; after that each one
    // follows its own flag.
    if (!cursorsQueued)
        return;
    for (size_t n = 0; n < cursors.size(); ++n) {
        if (cursorShown[n])
            queueLayerEntries(cursors[n]);
    }
}

// The panel is only read, so the same primitives can be queued again every frame without
// redrawing. Only the face's first primitive is passed on, and the name goes in before the
// decorations and the numbers.
void MemberChangeModule::queuePanel(const MemberChangePanel& panel)
{
    if (!panel.shown)
        return;
    if (!panel.face.empty())
        queueDrawable(layers, panel.face.front());
    queueDrawable(layers, panel.nameQuad);
    queueLayerEntries(panel.decorations);
    for (const std::vector<GpuPrimitive>& number : panel.numbers)
        queueLayerEntries(number);
}

} // namespace corvath
