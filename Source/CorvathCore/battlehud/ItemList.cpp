// The battle's item list: 48 items with their counts in two columns of 13-pixel rows, eight rows shown at a time.
// Its page holds 16 rows, so every name cell holds two items, one in each plane: item c in plane 0 and item c + 16
// in plane 1, which the list shows once it has scrolled past eight rows.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"
#include "battlehud/ListReadings.h"
#include "battlehud/MenuCells.h"
#include "battlehud/resources/HudResources.h"
#include "text/TextContext.h"
#include "text/tables/MessageTable.h"

namespace corvath {

namespace {

constexpr s32 kItemNameTable = 22;
constexpr u8 kItemCount = 48;
constexpr u8 kCellCount = 32;
constexpr u8 kPlaneOneShift = 16;
constexpr s32 kRowHeight = 13;
/// Eight rows: from here on the list shows plane 1.
constexpr u32 kPlaneOneOffset = 104;
constexpr size_t kPointerYLayout = 2, kNamesXLayout = 3, kNumbersXLayout = 4;

} // namespace

// Without `rebuild` the quads, labels and frame stay as they are, and just the names and counts in
// VRAM are renewed and the help cell blanked.
void BattleHud::buildItemList(bool rebuild)
{
    if (rebuild) {
        resetMenuQuads();
        writeMenuLabels();
        layoutMenuFrame(32, 92, 204, 96, 14);
    }
    uploadImage(zeroImage(kHelpCell), SourceKind::Text);
    const BattleItems& items = kernel->items;
    const VramImage blank = zeroImage(kBlankDigit);
    for (u8 c = 0; c < kCellCount; ++c) {
        const s16 y = static_cast<s16>(kCellTop + kRowHeight * (c / 2));
        VramImage cell = zeroImage({static_cast<s16>(kNameCellX + kNameCellWidth * (c % 2)), y, kNameCellWidth, 13});
        for (u8 plane = 0; plane < 2; ++plane) {
            // Items 16 to 31 are drawn twice, in plane 0 of cells 16 to 31 and in plane 1 of cells
            // 0 to 15, so the list can change planes without a gap. Cell 31 in plane 1 reaches
            // item 47, the last.
            const u8 id = items.ids[c + kPlaneOneShift * plane];
            // An empty entry leaves its plane of the zeroed cell blank, and the upload below then
            // clears the old name.
            if (id == 0)
                continue;
            const ByteSpan name = nameText(kItemNameTable, id);
            if (!name.empty())
                textContext->renderText(listTextWindow, name, cell, plane);
        }
        uploadImage(cell, SourceKind::Text);
        const s16 x = static_cast<s16>(kNumberCellX + 16 * (c % 2));
        for (u8 plane = 0; plane < 2; ++plane) {
            const u8 item = static_cast<u8>(c + kPlaneOneShift * plane);
            const u8 count = items.counts[item];
            // The counts of the two planes' items lie side by side: plane 1's start 4 units, or 16
            // texels, further right.
            const s16 tensX = static_cast<s16>(x + 4 * plane);
            // A count of 7 gets a blank and a 7; a listed item whose count is 0 still gets its 0.
            writeDigitCell(blank, count >= 10, static_cast<u8>(count / 10), tensX, y);
            writeDigitCell(blank, items.ids[item] != 0, static_cast<u8>(count % 10), static_cast<s16>(tensX + 2), y);
        }
    }
}

void BattleHud::followItemCursor()
{
    MenuPointer& pointer = menus.menuPointer;
    const u8 cursor = listCursor(*kernel), firstRow = listFirstRow(*kernel);
    // The pair is remembered even when selectItemEntry refuses it, so the call is not repeated
    // until the cursor or the first row changes.
    if (pointer.rememberedCursor != std::array<u8, 2>{cursor, firstRow}) {
        selectItemEntry(cursor, firstRow);
        pointer.rememberedCursor = {cursor, firstRow};
    }
    const u32 offset = listScrollOffset(*kernel);
    if (offset != pointer.rememberedListValue) {
        // Offset 26 is two rows down, so the marker gets 4, the first item in view.
        layoutScrollMarker13(2 * (static_cast<s32>(offset) / kRowHeight));
        scrollItemList(offset);
        pointer.rememberedListValue = offset;
    }
    const s32 baseY = resources->hudTables.layout[kPointerYLayout];
    // Cursor 5 is in the right column of the third row: x 172, 26 pixels below the base.
    placePointer(cursor % 2 != 0 ? 172 : 42, static_cast<s16>(baseY + kRowHeight * (cursor / 2)));
}

void BattleHud::selectItemEntry(u8 cursor, u8 firstRow)
{
    MenuState& menu = menus.menu;
    if (menu.menuOpen == 0) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    // The cursor counts within the rows in view: cursor 5 with first row 3 is entry 11.
    const u32 entry = cursor + 2u * firstRow;
    if (entry >= kItemCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // Cleared first, so that an empty entry does not keep the help of the one before.
    menu.helpShown = 0;
    // Entry 16 is the last one plane 0 shows at the top of the page's second half.
    const u8 plane = entry <= kPlaneOneShift ? 0 : 1;
    // Entry 47 is in plane 1 at cell 31, row 15, so v is 195; entry 16 stays in plane 0 at row 8,
    // v 104.
    const u32 cell = entry - kPlaneOneShift * plane;
    const s32 v = kRowHeight * static_cast<s32>(cell / 2);
    GpuPrimitive& name = menu.menuQuads[MenuQuad::ChosenName][parity];
    name.clut = textClutWords[plane];
    setCorners(name, 24, 51, 120, 64);
    const s32 nameU = 120 * static_cast<s32>(cell % 2);
    setTexels(name, nameU, v, nameU + 96, v + kRowHeight);
    GpuPrimitive& digits = menu.menuQuads[MenuQuad::ChosenDigits][parity];
    setCorners(digits, 132, 51, 148, 64);
    const s32 digitsU = 64 * static_cast<s32>(cell % 2) + 16 * plane;
    setTexels(digits, digitsU, v, digitsU + 16, v + kRowHeight);
    if (const u8 id = kernel->items.ids[entry]; id != 0) {
        showItemHelp(id);
        showItemKindLabels(id);
        menu.helpShown = 1;
    }
    menu.chosenParity = parity;
    menu.chosenShown = 1;
}

void BattleHud::showItemHelp(u8 id)
{
    const Result<MessageTable> help = parseMessageTable(resources->itemHelp);
    // The order matters: the table is asked about the id after it has parsed, and about the
    // message's start once it is known to contain the id.
    if (!help.ok() || !help->contains(id) || help->startsPastEnd(id) || !textContext) {
        setFault(HudFault::TextMissing);
        return;
    }
    // A fresh zeroed cell wipes what a longer help text would leave behind.
    VramImage cell = zeroImage(kHelpCell);
    const s32 width = textContext->renderText(lineTextWindow, help->message(id), cell, 0);
    uploadImage(cell, SourceKind::Text);
    GpuPrimitive& line = menus.menu.menuQuads[MenuQuad::HelpLine1][parity];
    setCorners(line, 48, 66, 48 + width, 79);
    setTexels(line, 0, 0, width, kRowHeight);
}

void BattleHud::scrollItemList(u32 offset)
{
    MenuState& menu = menus.menu;
    if (menu.menuOpen == 0) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    const u8 plane = offset < kPlaneOneOffset ? 0 : 1;
    // The view is 104 texels high and the page 208, so plane 0 lasts until the offset reaches 104;
    // there plane 1 takes over at row 0 with the same items. Offset 143 gives plane 1, row 39.
    const s32 row = plane == 0 ? static_cast<s32>(offset) : static_cast<s32>((offset - kPlaneOneOffset) % 256);
    const s32 namesX = resources->hudTables.layout[kNamesXLayout];
    const s32 numbersX = resources->hudTables.layout[kNumbersXLayout];
    struct ListQuad {
        size_t pair;
        s32 left, right, u;
    };
    const std::array<ListQuad, 4> quads{{
        {MenuQuad::NamesLeft, namesX, namesX + 96, 0},
        {MenuQuad::NamesRight, 180, 276, 120},
        {MenuQuad::NumbersLeft, numbersX, numbersX + 16, 16 * plane},
        {MenuQuad::NumbersRight, 284, 300, 64 + 16 * plane},
    }};
    for (const ListQuad& quad : quads) {
        GpuPrimitive& primitive = menu.menuQuads[quad.pair][parity];
        const s32 width = quad.right - quad.left;
        setCorners(primitive, quad.left, 96, quad.right, 200);
        setTexels(primitive, quad.u, row, quad.u + width, row + 104);
    }
    // The names alone switch palettes; the numbers chose their plane's cells by u above.
    for (size_t pair : {MenuQuad::NamesLeft, MenuQuad::NamesRight})
        menu.menuQuads[pair][parity].clut = textClutWords[plane];
    menu.listParity = parity;
}

} // namespace corvath
