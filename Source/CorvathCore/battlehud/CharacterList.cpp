// The character list: up to seven of a member's own moves with their costs and a last fixed entry, in two columns
// of four rows inside a window of the program's sixteen labels, and the detail row of his choice: its icons joined
// by connectors, its value and a bar that the value fills.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"
#include "battlehud/ListReadings.h"
#include "battlehud/MenuCells.h"
#include "battlehud/resources/HudResources.h"
#include "text/TextContext.h"

namespace corvath {

namespace {

// Opening the list and following its cursor are separate jobs. The builder types names and numbers
// into video memory, composes the window and points the current parity's quads at the typed cells;
// the frame step also gives the detail bar its colours, which the detail row relies on when it
// later sets nothing but corners. The cursor follower reads the member's list afresh and rebuilds
// the detail row when the choice has changed. Run counts, shown flags and the parity of the half
// that was written are kept in `menus`.
constexpr u8 kListEntries = 8;
constexpr u8 kLastEntry = 7;
constexpr s32 kFixedEntryTable = 18, kFixedEntry = 10;
constexpr s32 kRowHeight = 16;
constexpr int kFirstDigitFrame = 103, kFirstIconFrame = 57, kConnectorFrame = 10;
constexpr size_t kFirstDigitYLayout = 17, kSecondDigitYLayout = 18;
constexpr u8 kGouraudQuad = gpu::kFlatQuad | gpu::kGouraud;

} // namespace

void BattleHud::buildCharacterList(u8 slot)
{
    if (!openSlotMenu(slot))
        return;
    const CharacterListReading reading = characterListOf(*kernel, slot);
    const u8 table = movesNameTable(*kernel, slotCharacter(*kernel, slot));
    const VramImage blank = zeroImage(kBlankDigit);
    for (u8 i = 0; i < kListEntries && fault == HudFault::None; ++i) {
        const u8 id = i < kLastEntry ? reading.ids[i] : kNoListEntry;
        const u8 count = i < kLastEntry ? reading.counts[i] : 0;
        const s16 x = static_cast<s16>(kNameCellX + kNameCellWidth * (i % 2));
        const s16 rowY = static_cast<s16>(kCellTop + kRowHeight * (i / 2));
        // The row's cell is cleared even when the entry is absent or has no name text, so that a
        // name from an earlier list cannot stay behind.
        uploadImage(zeroImage({x, rowY, kListRowWidth, kListRowHeight}), SourceKind::Text);
        if (i == kLastEntry || id != kNoListEntry) {
            const ByteSpan name = i == kLastEntry ? nameText(kFixedEntryTable, kFixedEntry) : nameText(table, id);
            if (!name.empty()) {
                VramImage cell = zeroImage({x, static_cast<s16>(rowY + 2), kNameCellWidth, kMenuCellHeight});
                textContext->renderText(listTextWindow, name, cell, 0);
                uploadImage(cell, SourceKind::Text);
            }
        }
        // Both number columns share one clear, made at the even entry; repeating it at the odd
        // entry would wipe the left digits just written.
        if (i % 2 == 0)
            uploadImage(zeroImage({kNumberCellX, rowY, kListRowWidth, kListRowHeight}), SourceKind::Text);
        // A number has two digit cells, so 100 and above ends the filling with a fault.
        if (count >= 100) {
            setFault(HudFault::OutOfRange);
            break;
        }
        // A count of 42 gives 4, then 2 two columns to the right; a count of 7 turns the tens cell
        // off. The fixed entry has no id, so its units cell is turned off as well.
        const s16 digitX = static_cast<s16>(kNumberCellX + 16 * (i % 2)), y = static_cast<s16>(rowY + 2);
        writeDigitCell(blank, count >= 10, static_cast<u8>(count / 10), digitX, y);
        writeDigitCell(blank, id != kNoListEntry, static_cast<u8>(count % 10), static_cast<s16>(digitX + 2), y);
    }
    prepareCharacterListFrame(reading);
    MenuState& menu = menus.menu;
    struct ListQuad {
        size_t pair;
        s32 left, right, u;
    };
    // Four rows of 16 lines make the height of 64. The right-hand numbers start at u 64 because
    // their digits lie 16 video memory columns further on, at four texels a column.
    static constexpr std::array<ListQuad, 4> kQuads{{
        {MenuQuad::NamesLeft, 54, 150, 0},
        {MenuQuad::NamesRight, 194, 290, 120},
        {MenuQuad::NumbersLeft, 150, 166, 0},
        {MenuQuad::NumbersRight, 290, 306, 64},
    }};
    for (const ListQuad& quad : kQuads) {
        GpuPrimitive& primitive = menu.menuQuads[quad.pair][parity];
        setCorners(primitive, quad.left, 98, quad.right, 162);
        setTexels(primitive, quad.u, 0, quad.u + quad.right - quad.left, 64);
    }
    for (size_t pair : {MenuQuad::NamesLeft, MenuQuad::NamesRight})
        menu.menuQuads[pair][parity].clut = textClutWords[0];
    menu.listParity = parity;
    menu.listShown = 1;
}

// Resets both halves of the two bar quads and composes the window. Corners are left to
// `showCharacterDetail`, which must therefore run after this.
void BattleHud::prepareCharacterListFrame(const CharacterListReading& reading)
{
    MenuState& menu = menus.menu;
    for (GpuPrimitive& bar : menu.menuQuads[MenuQuad::DetailBar].halves) {
        bar = hudBlankPrimitive();
        // The first two corners are red and the last two black, so the quad needs the shaded
        // command.
        bar.command = kGouraudQuad;
        for (size_t k = 0; k < 4; ++k)
            bar.vertices[k].colour = k < 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 0};
    }
    for (GpuPrimitive& rest : menu.menuQuads[MenuQuad::DetailBarRest].halves) {
        rest = hudBlankPrimitive();
        rest.command = gpu::kFlatQuad;
        rest.setColour(Rgb{0, 0, 0});
    }
    ShownPairRun<30>& frame = menus.menuFrame;
    frame.count = 0;
    const std::array<HudLabel, 16>& labels = resources->hudTables.commandMenuLabels;
    for (size_t k = 0; k < labels.size(); ++k) {
        // The leading labels belong to the list's entries, index for index; an absent entry loses
        // its label, while the labels after them are composed regardless.
        if (k < kCharacterListEntries && reading.ids[k] == kNoListEntry)
            continue;
        frame.count += composeSheetFrame(labels[k].frame, frame.pairs, frame.kCapacity, frame.count, labels[k].x,
                                         labels[k].y, 4096);
    }
    frame.parity = parity;
    frame.shown = 1;
}

void BattleHud::followCharacterCursor()
{
    MenuPointer& pointer = menus.menuPointer;
    const CharacterListReading reading = characterListOf(*kernel, kernel->input.partySlot % kHudPanelCount);
    // Comparing with the remembered choice keeps the detail row from being composed again while
    // the choice stands still.
    if (reading.choice != pointer.rememberedListByte) {
        showCharacterDetail(reading);
        pointer.rememberedListByte = reading.choice;
    }
    const u8 cursor = kernel->input.list.entry;
    // Entry 5 is the right column's third row: x 170, y 100 + 16 * 2 = 132.
    placePointer(cursor % 2 != 0 ? 170 : 30, static_cast<s16>(100 + kRowHeight * (cursor / 2)));
}

void BattleHud::showCharacterDetail(const CharacterListReading& reading)
{
    MenuState& menu = menus.menu;
    if (menu.menuOpen != 1) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    const HudLayout& layout = resources->hudTables.layout;
    ShownPairRun<60>& row = menus.scrollMarker;
    row.count = 0;
    const auto add = [&](int frame, s32 x, s32 y) {
        row.count += composeSheetFrame(frame, row.pairs, row.kCapacity, row.count, static_cast<s16>(x),
                                       static_cast<s16>(y), 4096);
    };
    // A value of 12 draws frame 104 at x 86 and frame 105 at x 94; below 10 the tens place stays
    // empty and the units keep their position.
    const u8 v = reading.value;
    if (v >= 10)
        add(kFirstDigitFrame + v / 10, 86, layout[kFirstDigitYLayout]);
    add(kFirstDigitFrame + v % 10, 94, layout[kSecondDigitYLayout]);
    // The first absent icon ends the row. Icons stand at x 42, 74, 106 and so on, with a connector
    // 16 pixels before each but the first.
    for (size_t k = 0; k < reading.icons.size() && reading.icons[k].present != kNoListEntry; ++k) {
        const s32 x = 42 + 32 * static_cast<s32>(k);
        add(kFirstIconFrame + reading.icons[k].frameOffset, x, 74);
        if (k > 0)
            add(kConnectorFrame, x - 16, 74);
    }
    // Each unit is four pixels, so 12 puts the edge at 176 and 28 fills the bar up to 240. Both
    // quads share this edge, the rest covering what the bar leaves.
    const s32 filled = 128 + 4 * v;
    setCorners(menu.menuQuads[MenuQuad::DetailBar][parity], 128, 52, filled, 60);
    setCorners(menu.menuQuads[MenuQuad::DetailBarRest][parity], filled, 52, 240, 60);
    menu.helpParity = parity;
    menu.detailBarShown = 1;
    row.parity = parity;
    row.shown = 1;
}

} // namespace corvath
