// The specials list: the four special commands of a member's gear with their fuel costs, and for the row under
// the cursor its name, two kind labels and two lines of help.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"
#include "battlehud/ListReadings.h"
#include "battlehud/MenuCells.h"
#include "battlehud/resources/HudResources.h"
#include "text/TextContext.h"
#include "text/codec/AsciiGlyphs.h"

namespace corvath {

namespace {

// Fills the specials list of a member's menu and keeps the detail of the chosen command in step
// with the cursor. buildSpecialsList draws names and costs into text cells in video memory and
// shows each column through one quad. followSpecialsCursor calls showSpecialDetail when the row
// changes, and that reads the name from the list's own cells, so the list has to be built first.
// Both rely on specialCost to tell whether a command is available.
constexpr u8 kSpecialRows = 4;
constexpr s32 kSpecialsNameTable = 52;
constexpr u32 kLastCharacter = 99;
constexpr u32 kSpecialsLearnedWord = 26;
constexpr u16 kHighestCost = 9999;
constexpr s32 kRowHeight = 16;
constexpr size_t kPointerXLayout = 10, kPointerYLayout = 11, kNamesXLayout = 12, kCostsXLayout = 13;
constexpr size_t kChosenXLayout = 14, kSecondLabelXLayout = 15, kHelpXLayout = 16;
constexpr std::string_view kUnlockedName = "True Velk";

} // namespace

// Gives no cost for a command that is neither learned nor unlocked, or that the combatant's flags
// forbid. An invalid character also gives none, but with a fault. The cap of 9999 keeps the cost
// within the list's four digits.
std::optional<u16> BattleHud::specialCost(u8 slot, u8 row)
{
    const u8 character = slotCharacter(*kernel, slot);
    const std::optional<u16> learned =
        character > kLastCharacter ? std::nullopt : learnedWord(*kernel, character, kSpecialsLearnedWord);
    if (!learned) {
        setFault(HudFault::OutOfRange);
        return std::nullopt;
    }
    // The learned bits run down from the top: row 0 tests 0x8000 and row 3 tests 0x1000.
    if ((*learned & (0x8000u >> row)) == 0 && !kernel->isSpecialCommandUnlocked(slot, row))
        return std::nullopt;
    if ((kernel->combatants[slot].commandFlags & specialForbiddingMask(*kernel, row)) != 0)
        return std::nullopt;
    return std::min(specialRecordOf(*kernel, slot, row).cost, kHighestCost);
}

// Encodes the name on first use and keeps it in menus, so the bytes behind the returned span
// outlive the call. A 0 byte closes the text.
ByteSpan BattleHud::unlockedSpecialName()
{
    if (menus.unlockedSpecialName.empty()) {
        for (char c : kUnlockedName)
            menus.unlockedSpecialName.push_back(codeByteOf(asciiToGlyph(c).value_or(0)));
        menus.unlockedSpecialName.push_back(0);
    }
    return menus.unlockedSpecialName;
}

void BattleHud::buildSpecialsList(u8 slot)
{
    if (!openSlotMenu(slot))
        return;
    const VramImage blank = zeroImage(kBlankDigit);
    const u8 set = specialsSetOf(kernel->combatants[slot]);
    for (u8 d = 0; d < kSpecialRows && fault == HudFault::None; ++d) {
        const std::optional<u16> cost = specialCost(slot, d);
        const s16 rowY = static_cast<s16>(kCellTop + kRowHeight * d);
        // The cell is blanked even for a command without a cost, so no name from an earlier list
        // shows through.
        uploadImage(zeroImage({kNameCellX, rowY, kListRowWidth, kListRowHeight}), SourceKind::Text);
        if (cost) {
            // Each set has four names, so row 1 of set 2 reads entry 9.
            const ByteSpan name = kernel->isSpecialCommandUnlocked(slot, d) ? unlockedSpecialName()
                                                                            : nameText(kSpecialsNameTable, d + 4 * set);
            if (!name.empty()) {
                VramImage cell = zeroImage({kNameCellX, static_cast<s16>(rowY + 2), kNameCellWidth, kMenuCellHeight});
                textContext->renderText(listTextWindow, name, cell, 0);
                uploadImage(cell, SourceKind::Text);
            }
        }
        uploadImage(zeroImage({kNumberCellX, rowY, kListRowWidth, kListRowHeight}), SourceKind::Text);
        const u16 value = cost.value_or(0);
        const std::array<u16, 4> digits{static_cast<u16>(value / 1000), static_cast<u16>(value / 100 % 10),
                                        static_cast<u16>(value / 10 % 10), static_cast<u16>(value % 10)};
        bool leading = true;
        for (size_t k = 0; k < digits.size(); ++k) {
            // Leading zeros are blank but the units are not: 305 shows a blank, then 3, 0 and 5,
            // and a cost of 0 shows a single 0. Without a cost all four cells are blank.
            leading = leading && digits[k] == 0 && k + 1 < digits.size();
            const bool shown = k + 1 < digits.size() ? !leading : cost.has_value();
            writeDigitCell(blank, shown, static_cast<u8>(digits[k]), static_cast<s16>(kNumberCellX + 2 * k),
                           static_cast<s16>(rowY + 2));
        }
    }
    MenuState& menu = menus.menu;
    const HudLayout& layout = resources->hudTables.layout;
    GpuPrimitive& names = menu.menuQuads[MenuQuad::NamesLeft][parity];
    names.clut = textClutWords[0];
    // One quad covers all four rows of 16 pixels, so the cells need no quads of their own.
    setCorners(names, layout[kNamesXLayout], 84, layout[kNamesXLayout] + 96, 148);
    setTexels(names, 0, 0, 96, 64);
    GpuPrimitive& costs = menu.menuQuads[MenuQuad::NumbersLeft][parity];
    setCorners(costs, layout[kCostsXLayout], 84, layout[kCostsXLayout] + 32, 148);
    setTexels(costs, 0, 0, 32, 64);
    menu.listParity = parity;
    menu.listShown = 1;
}

void BattleHud::followSpecialsCursor(u8 slot)
{
    const u8 row = specialsCursorRow(*kernel);
    // The detail is laid out again only for a new row, while the pointer is placed at every call.
    if (row != menus.menu.specialsRow) {
        showSpecialDetail(slot, row);
        menus.menu.specialsRow = row;
    }
    const HudLayout& layout = resources->hudTables.layout;
    placePointer(static_cast<s16>(layout[kPointerXLayout]),
                 static_cast<s16>(layout[kPointerYLayout] + kRowHeight * row));
}

void BattleHud::showSpecialDetail(u8 slot, u8 row)
{
    MenuState& menu = menus.menu;
    if (menu.menuOpen == 0) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    if (slot >= kHudPanelCount || row >= kSpecialRows) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // An unavailable command hides the whole detail, so nothing of the row chosen before stays on
    // screen.
    if (!specialCost(slot, row)) {
        menu.chosenShown = 0;
        return;
    }
    const HudLayout& layout = resources->hudTables.layout;
    GpuPrimitive& name = menu.menuQuads[MenuQuad::ChosenName][parity];
    setCorners(name, layout[kChosenXLayout], 164, layout[kChosenXLayout] + 96, 180);
    // Reads the row's band of the list's name column instead of rendering the name again: row 2 is
    // texels 32 to 48.
    setTexels(name, 0, kRowHeight * row, 96, kRowHeight * row + kRowHeight);
    const u16 kind = specialRecordOf(*kernel, slot, row).kindFlags;
    placeLabel(menu.menuQuads[MenuQuad::LabelA][parity], 36, 166, firstKindLabel(kind));
    placeLabel(menu.menuQuads[MenuQuad::LabelB][parity], static_cast<s16>(layout[kSecondLabelXLayout]), 166,
               secondKindLabel(kind));
    const u8 set = specialsSetOf(kernel->combatants[slot]);
    placeHelpLines(layout[kHelpXLayout], renderEtherHelp(resources->specialHelp, 2 * row + 8 * set));
    menu.chosenParity = parity;
    menu.chosenShown = 1;
}

} // namespace corvath
