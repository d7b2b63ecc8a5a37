// The Vidiz list: a member's sixteen ethers in two columns of 16-pixel rows with their costs, a footer with his
// points, and for the entry under the cursor its name, two kind labels and two lines of help.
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

constexpr u8 kEtherCount = 16;
constexpr s32 kFootNameTable = 20, kGearNameTable = 48;
constexpr u32 kLastLearnedCharacter = 100, kLastGearCharacter = 50;
constexpr u32 kFootLearnedWord = 2, kGearLearnedWord = 6;
constexpr u8 kChanceCharacter = 1;
constexpr s32 kRowHeight = 16;
constexpr size_t kPointerYLayout = 6, kChosenXLayout = 7, kFirstLabelXLayout = 8, kSecondLabelXLayout = 9;
constexpr int kSeparatorFrame = 113;
constexpr u8 kFooterLabel = 6, kFooterSecondLabel = 5;

// Each slot has its own run of records, 38 apart on foot and 42 apart in a gear. Entry 3 of slot 2
// is record 22 + 76 + 3 = 101 on foot and 135 + 84 + 3 = 222 in a gear. Callers check the result
// against kAttackRecordCount before they use it.
u32 etherRecordIndex(u8 slot, bool inGear, u8 entry)
{
    return inGear ? 135u + 42u * slot + entry : 22u + 38u * slot + entry;
}

/// Digit `d` of the digits typed beside the labels on page B.
void placeDigit(GpuPrimitive& quad, s32 x, s32 y, u32 digit)
{
    setCorners(quad, x, y, x + 8, y + 13);
    // The digits stand side by side from u 120, eight texels each, so a 7 is read from u 176 to
    // 184. The value must be a single digit.
    const s32 u = 120 + 8 * static_cast<s32>(digit);
    setTexels(quad, u, 0, u + 8, 13);
}

bool messageMissing(const MessageTable& table, s32 index)
{
    return !table.contains(index) || table.startsPastEnd(index);
}

} // namespace

// An empty result means that the member's state could not be read, and the fault is then already
// set. A plain false means only that the ether is not learned.
std::optional<bool> BattleHud::etherLearned(u8 slot, u8 entry)
{
    const u8 character = slotCharacter(*kernel, slot);
    const std::optional<u16> mask =
        character > kLastLearnedCharacter
            ? std::nullopt
            : learnedWord(*kernel, character, slotInGear(*kernel, slot) ? kGearLearnedWord : kFootLearnedWord);
    if (!mask) {
        setFault(HudFault::OutOfRange);
        return std::nullopt;
    }
    // The mask runs from its top bit down: entry 0 is 0x8000, entry 3 is 0x1000 and entry 15 is 1.
    // The entry must stay below 16.
    return (*mask & (0x8000u >> entry)) != 0;
}

// Types the whole list into VRAM once. Afterwards scrollEtherList only moves the window of texels
// that the quads show, and showChosenEther reuses the typed names.
void BattleHud::buildEtherList(u8 slot)
{
    if (!openSlotMenu(slot))
        return;
    layoutMenuFrame(32, 48, 152, 56, 12);
    const bool inGear = slotInGear(*kernel, slot);
    const Combatant& member = kernel->combatants[slot];
    const VramImage blank = zeroImage(kBlankDigit);
    // A fault ends the list after the entry that raised it, and the footer is still laid out.
    for (u8 e = 0; e < kEtherCount && fault == HudFault::None; ++e) {
        const bool learned = etherLearned(slot, e).value_or(false);
        const u32 index = etherRecordIndex(slot, inGear, e);
        u32 number = 0;
        if (index >= kAttackRecordCount)
            setFault(HudFault::OutOfRange);
        else if (learned)
            number = kernel->attacks[index].cost;
        const s16 x = static_cast<s16>(kNameCellX + kNameCellWidth * (e % 2));
        // Entries run left to right, then down: entry 5 falls in the right column of the third
        // row, 32 below kCellTop.
        const s16 rowY = static_cast<s16>(kCellTop + kRowHeight * (e / 2));
        uploadImage(zeroImage({x, rowY, kListRowWidth, kListRowHeight}), SourceKind::Text);
        if (learned) {
            const s32 table = inGear ? kGearNameTable : kFootNameTable;
            const u8 block = inGear ? member.character : vidizBlock(member);
            if (const ByteSpan name = nameText(table, kEtherCount * block + e); !name.empty()) {
                VramImage cell = zeroImage({x, static_cast<s16>(rowY + 2), kNameCellWidth, kMenuCellHeight});
                textContext->renderText(listTextWindow, name, cell, 0);
                uploadImage(cell, SourceKind::Text);
            }
        }
        // Both columns' costs share this strip, so it is cleared at the left entry alone. Clearing
        // it again at the right one would wipe the cost just written on its left.
        if (e % 2 == 0)
            uploadImage(zeroImage({kNumberCellX, rowY, kListRowWidth, kListRowHeight}), SourceKind::Text);
        // A cost has two digit places, so 99 is the largest that can be written.
        if (number >= 100) {
            setFault(HudFault::OutOfRange);
            continue;
        }
        const s16 digitX = static_cast<s16>(kNumberCellX + 16 * (e % 2));
        writeDigitCell(blank, number >= 10, static_cast<u8>(number / 10), digitX, static_cast<s16>(rowY + 2));
        // The units follow `learned` and not the number, which keeps a learned ether with cost 0
        // apart from an unlearned one, whose number is also 0.
        writeDigitCell(blank, learned, static_cast<u8>(number % 10), static_cast<s16>(digitX + 2),
                       static_cast<s16>(rowY + 2));
    }
    finishEtherList(slot);
}

void BattleHud::finishEtherList(u8 slot)
{
    std::array<HudPrimPair, kMenuQuadCount>& quads = menus.menu.menuQuads;
    placeLabel(quads[MenuQuad::FooterLabel][parity], 168, 166, kFooterLabel);
    placeLabel(quads[MenuQuad::FooterSecondLabel][parity], 236, 198, kFooterSecondLabel);
    const VidizFooter footer = vidizFooterOf(kernel->combatants[slot]);
    const std::array<std::pair<u16, s32>, 2> values{{{footer.first, 260}, {footer.second, 284}}};
    size_t pair = MenuQuad::FooterDigits;
    for (const auto& [value, x] : values) {
        // A tens digit is placed only from 10 up; for a smaller value its quad is left untouched
        // here. Each value owns two neighbouring pairs, tens then units, so the units keep their
        // place either way.
        if (value > 9)
            placeDigit(quads[pair][parity], x, 198, value / 10 % 10);
        placeDigit(quads[pair + 1][parity], x + 8, 198, value % 10);
        pair += 2;
    }
    composeSheetFrame(kSeparatorFrame, quads, static_cast<s32>(MenuQuad::Separator) + 1,
                      static_cast<s32>(MenuQuad::Separator), 280, 209, 4096);
    menus.menu.helpParity = parity;
}

// Redraws only what differs from the remembered cursor and scroll offset. MenuPointer::forget sets
// those to values that force both redraws, while the pointer is placed on every call.
void BattleHud::followEtherCursor(u8 slot)
{
    MenuPointer& pointer = menus.menuPointer;
    const u8 cursor = listCursor(*kernel), firstRow = listFirstRow(*kernel);
    if (pointer.rememberedCursor != std::array<u8, 2>{cursor, firstRow}) {
        selectEtherEntry(slot, cursor, firstRow);
        pointer.rememberedCursor = {cursor, firstRow};
    }
    const u32 offset = listScrollOffset(*kernel);
    if (offset != pointer.rememberedListValue) {
        layoutScrollMarker16(static_cast<s32>(offset));
        scrollEtherList(offset);
        pointer.rememberedListValue = offset;
    }
    const s32 baseY = resources->hudTables.layout[kPointerYLayout];
    // The cursor counts places on the screen, not entries of the list: cursor 5 gives x 174 and a
    // y 32 below the base, however far the list is scrolled.
    placePointer(cursor % 2 != 0 ? 174 : 42, static_cast<s16>(baseY + kRowHeight * (cursor / 2)));
}

void BattleHud::selectEtherEntry(u8 slot, u8 cursor, u8 firstRow)
{
    MenuState& menu = menus.menu;
    if (menu.menuOpen == 0) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    if (slot >= kHudPanelCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // Two entries to a row: first row 1 with cursor 5 is entry 7.
    const u32 entry = 2u * firstRow + cursor;
    // The member's learned ethers are read whatever the entry, so that a missing state stops even past the list.
    const std::optional<bool> learned = etherLearned(slot, static_cast<u8>(entry % kEtherCount));
    // An entry past the list or not yet learned hides the detail of the one chosen before.
    if (entry >= kEtherCount || !learned.value_or(false)) {
        menu.chosenShown = 0;
        return;
    }
    const u8 e = static_cast<u8>(entry);
    showChosenEther(slot, e);
    showEtherLabels(slot, e);
    showEtherHelp(slot, e);
    // The parity is stored with the shown flag because the name, digits, labels and help were all
    // laid out in this half of their pairs.
    menu.chosenParity = parity;
    menu.chosenShown = 1;
}

// The name is not typed again: its quad reads the cell that buildEtherList filled, with the column
// giving u 0 or 120 and the row giving v.
void BattleHud::showChosenEther(u8 slot, u8 e)
{
    MenuState& menu = menus.menu;
    GpuPrimitive& name = menu.menuQuads[MenuQuad::ChosenName][parity];
    const s32 x = resources->hudTables.layout[kChosenXLayout];
    setCorners(name, x, 164, x + 96, 180);
    const s32 u = 120 * (e % 2), v = kRowHeight * (e / 2);
    setTexels(name, u, v, u + 96, v + kRowHeight);
    // Cleared before the character test, so that digits left by an earlier choice do not stay
    // beside a member who has none.
    menu.chosenDigitCount = 0;
    if (slotCharacter(*kernel, slot) != kChanceCharacter)
        return;
    const u32 index = etherRecordIndex(slot, false, e);
    if (index >= kAttackRecordCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // The sum is kept in a byte and then capped at 100. The cap also bounds the count at three
    // digits, which is all the room there is between ChosenDigits and HelpLine1.
    const u8 chance = static_cast<u8>(etherChanceOf(kernel->combatants[slot]) + etherChanceOf(kernel->attacks[index]));
    const u32 shown = std::min<u32>(chance, 100);
    std::array<u32, 3> digits{};
    size_t count = 0;
    if (shown >= 100)
        digits[count++] = 1;
    if (shown >= 10)
        digits[count++] = shown / 10 % 10;
    digits[count++] = shown % 10;
    // The digits end at x 164, one place of eight pixels each.
    const s32 firstX = 164 - 8 * static_cast<s32>(count);
    for (size_t k = 0; k < count; ++k)
        placeDigit(menu.menuQuads[MenuQuad::ChosenDigits + k][parity], firstX + 8 * static_cast<s32>(k), 166,
                   digits[k]);
    menu.chosenDigitCount = static_cast<u8>(count);
}

void BattleHud::showEtherLabels(u8 slot, u8 e)
{
    const u32 index = etherRecordIndex(slot, slotInGear(*kernel, slot), e);
    if (index >= kAttackRecordCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // Both labels come from this one word: flags of 0x1002 give labels 7 and 21.
    const u16 flags = kernel->attacks[index].flags;
    std::array<HudPrimPair, kMenuQuadCount>& quads = menus.menu.menuQuads;
    const HudLayout& layout = resources->hudTables.layout;
    placeLabel(quads[MenuQuad::LabelA][parity], static_cast<s16>(layout[kFirstLabelXLayout]), 170,
               firstKindLabel(flags));
    placeLabel(quads[MenuQuad::LabelB][parity], static_cast<s16>(layout[kSecondLabelXLayout]), 170,
               secondKindLabel(flags));
}

// The help tables are ordered by owner, who is the character on foot and his gear otherwise, so a
// gear must be found before its text can be. If none is found, the help quads keep what they had.
void BattleHud::showEtherHelp(u8 slot, u8 e)
{
    const bool inGear = slotInGear(*kernel, slot);
    u32 n = slotCharacter(*kernel, slot);
    if (inGear) {
        const std::optional<u8> gear =
            kernel->links.game && n <= kLastGearCharacter ? kernel->links.game->gearOfCharacter(n) : std::nullopt;
        if (!gear) {
            setFault(HudFault::OutOfRange);
            return;
        }
        n = *gear;
    }
    const HelpWidths widths =
        renderEtherHelp(inGear ? resources->gearEtherHelp : resources->etherHelp, static_cast<s32>(32 * n + 2u * e));
    placeHelpLines(48, widths);
}

// Both quads read from texel 0, 0, since renderEtherHelp types the two lines into one shared cell.
// Each is as wide as its text, so a line that was not typed gets a quad of no width.
void BattleHud::placeHelpLines(s32 x, HelpWidths widths)
{
    std::array<HudPrimPair, kMenuQuadCount>& quads = menus.menu.menuQuads;
    GpuPrimitive& first = quads[MenuQuad::HelpLine1][parity];
    setCorners(first, x, 182, x + widths.first, 195);
    setTexels(first, 0, 0, widths.first, 13);
    GpuPrimitive& second = quads[MenuQuad::HelpLine2][parity];
    setCorners(second, x, 198, x + widths.second, 211);
    setTexels(second, 0, 0, widths.second, 13);
}

HelpWidths BattleHud::renderEtherHelp(ByteSpan helpTable, s32 message)
{
    const Result<MessageTable> table = parseMessageTable(helpTable);
    // The order matters: the table is looked into only once it is known to have parsed.
    if (!table.ok() || messageMissing(*table, message) || !textContext) {
        setFault(HudFault::TextMissing);
        return {};
    }
    VramImage cell = zeroImage(kHelpCell);
    HelpWidths widths;
    widths.first = textContext->renderText(lineTextWindow, table->message(message), cell, 0);
    // The cell is uploaded only when both lines are typed, so without the second one VRAM keeps
    // its earlier picture, although the first width is returned.
    if (messageMissing(*table, message + 1)) {
        setFault(HudFault::TextMissing);
        return widths;
    }
    widths.second = textContext->renderText(lineTextWindow, table->message(message + 1), cell, 1);
    uploadImage(cell, SourceKind::Text);
    return widths;
}

void BattleHud::scrollEtherList(u32 offset)
{
    MenuState& menu = menus.menu;
    if (menu.menuOpen == 0) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    struct ListQuad {
        size_t pair;
        s32 left, u;
        s32 width;
    };
    // The right numbers start at u 64 because their digits lie 16 VRAM units further right, at
    // four texels to a unit.
    static constexpr std::array<ListQuad, 4> kQuads{{
        {MenuQuad::NamesLeft, 52, 0, 96},
        {MenuQuad::NamesRight, 184, 120, 96},
        {MenuQuad::NumbersLeft, 156, 0, 16},
        {MenuQuad::NumbersRight, 288, 64, 16},
    }};
    // The list shows 96 texels, or six rows. An offset of 32 reads v 32 to 128, which is the third
    // row to the eighth and last.
    const s32 row = static_cast<s32>(offset % 256);
    for (const ListQuad& quad : kQuads) {
        GpuPrimitive& primitive = menu.menuQuads[quad.pair][parity];
        setCorners(primitive, quad.left, 52, quad.left + quad.width, 148);
        setTexels(primitive, quad.u, row, quad.u + quad.width, row + 96);
    }
    for (size_t pair : {MenuQuad::NamesLeft, MenuQuad::NamesRight})
        menu.menuQuads[pair][parity].clut = textClutWords[0];
    menu.listParity = parity;
}

} // namespace corvath
