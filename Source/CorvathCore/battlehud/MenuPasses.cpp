// The menus' captions placed as quads, the commands that show and hide a menu with its windows, and the two passes
// of each frame that send what the open menu shows.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"
#include "battlehud/ListReadings.h"
#include "battlehud/resources/HudResources.h"

namespace corvath {

namespace {

// Builds the menus' captions as textured quads in double-buffered pairs and later sends whatever
// is marked as shown. Showing and hiding a group only switches flags, so the quads keep their
// contents and can appear again without being rebuilt. The emit passes read each group's own
// recorded parity, not the current one, because a group may have been filled on an earlier frame.
// The kernel's list kind decides which ranges of the menu quads are sent, so those ranges depend
// on the order of the MenuQuad indices.
constexpr s32 kLabelHeight = 13;
constexpr u8 kItemCount = 48;
constexpr size_t kItemLabelLayout = 5;
constexpr s16 kItemLabelY = 51, kItemFirstLabelX = 168;

/// The windows that a menu group shows with its parts.
std::span<const u8> groupWindows(u8 group)
{
    // Every group uses a run that starts at window 0, so a prefix length describes it. The array
    // is static because the returned span outlives the call.
    static constexpr std::array<u8, 4> kWindows{0, 1, 2, 3};
    switch (group) {
    case 0:
    case 3: return std::span(kWindows).first(2);
    case 1: return kWindows;
    case 4: return std::span(kWindows).first(1);
    // Any other group number also lands here and gets windows 0 to 2; no group is refused.
    default: return std::span(kWindows).first(3);
    }
}

} // namespace

void BattleHud::placeLabel(GpuPrimitive& quad, s16 x, s16 y, u8 label)
{
    const HudMenuLabel& record = menus.menu.menuLabels[label];
    // Screen and texel rectangles have the same size, so a caption is drawn unscaled: a width of
    // 40 at 168, 51 covers x 168 to 208 and y 51 to 64.
    setCorners(quad, x, y, x + record.width, y + kLabelHeight);
    setTexels(quad, record.u, record.v, record.u + record.width, record.v + kLabelHeight);
    quad.clut = textClutWords[record.plane != 0 ? 1 : 0];
}

void BattleHud::showItemKindLabels(u8 item)
{
    // The item is tested before its word is read, so nothing past item 47 is looked up; the 0 is
    // never used, as the next test returns.
    const u16 kind = item < kItemCount ? itemKindWord(*kernel, item) : 0;
    // Only the low four bits are judged: 0x12 gives 2 and passes, 0x13 gives 3 and is refused.
    // Both captions then stay as they were.
    if (item >= kItemCount || (kind & 15) >= 3) {
        setFault(HudFault::OutOfRange);
        return;
    }
    std::array<HudPrimPair, kMenuQuadCount>& quads = menus.menu.menuQuads;
    // The emit pass reads both captions through chosenParity, so they show only when that names
    // the half written here.
    placeLabel(quads[MenuQuad::LabelA][parity], kItemFirstLabelX, kItemLabelY, firstKindLabel(kind));
    const s16 secondX = static_cast<s16>(resources->hudTables.layout[kItemLabelLayout]);
    placeLabel(quads[MenuQuad::LabelB][parity], secondX, kItemLabelY, secondKindLabel(kind));
}

void BattleHud::hideMenuGroup(u8 group)
{
    menus.scrollMarker.shown = 0;
    menus.menuFrame.shown = 0;
    menus.menuPointer.pointerShown = 0;
    // Hide with the same group that was shown: group 1 shows four windows, and hiding group 0
    // would clear just the first two.
    for (u8 window : groupWindows(group))
        windows[window].shown = 0;
}

void BattleHud::showMenuGroup(u8 group)
{
    menus.scrollMarker.shown = 1;
    menus.menuFrame.shown = 1;
    menus.menuPointer.pointerShown = 1;
    for (u8 window : groupWindows(group))
        windows[window].shown = 1;
}

void BattleHud::emitMenuParts()
{
    const HudMenus& parts = menus;
    if (parts.scrollMarker.shown == 1)
        emitPrimitiveRun(parts.scrollMarker.pairs, parts.scrollMarker.kCapacity, parts.scrollMarker.count,
                         parts.scrollMarker.parity, 0);
    if (parts.menuPointer.pointerShown == 1)
        emitPrimitiveRun(parts.menuPointer.pairs, static_cast<s32>(parts.menuPointer.pairs.size()),
                         parts.menuPointer.count, parts.menuPointer.parity, 0);
    if (parts.menuFrame.shown == 1)
        emitPrimitiveRun(parts.menuFrame.pairs, parts.menuFrame.kCapacity, parts.menuFrame.count,
                         parts.menuFrame.parity, 0);
}

void BattleHud::emitMenuQuads()
{
    // No list at all is a normal state and returns silently, while a list kind without an open
    // menu raises a fault.
    const MenuListKind kind = menuListKind(*kernel);
    if (kind == MenuListKind::None)
        return;
    const MenuState& menu = menus.menu;
    if (menu.menuOpen == 0) {
        setFault(HudFault::NoMenuOpen);
        return;
    }
    // The last index is included, so a single quad is sent by passing it twice.
    const auto send = [&](size_t first, size_t last, u8 half, u32 key = 0) {
        for (size_t k = first; k <= last; ++k)
            emitPrimitive(menu.menuQuads[k][half], key);
    };
    const auto sendChosenLines = [&] { send(MenuQuad::HelpLine1, MenuQuad::LabelB, menu.chosenParity); };
    if (menu.listShown == 1)
        send(MenuQuad::NamesLeft, MenuQuad::NumbersRight, menu.listParity);
    switch (kind) {
    case MenuListKind::Vidizes:
        if (menu.listShown == 1)
            send(MenuQuad::FooterSecondLabel, MenuQuad::Separator, menu.helpParity);
        if (menu.chosenShown == 1) {
            if (menu.chosenDigitCount != 0)
                send(MenuQuad::FooterLabel, MenuQuad::FooterLabel, menu.helpParity);
            // The digits follow the name directly: a count of 2 sends three quads, and a count of
            // 0 sends the name alone, without the footer label.
            send(MenuQuad::ChosenName, MenuQuad::ChosenName + menu.chosenDigitCount, menu.chosenParity);
            sendChosenLines();
        }
        break;
    case MenuListKind::Items:
        if (menu.chosenShown == 1) {
            send(MenuQuad::ChosenName, MenuQuad::ChosenDigits, menu.chosenParity);
            // Items send captions and help lines only while help is shown; the other kinds that
            // have a chosen entry send them along with it.
            if (menu.helpShown == 1) {
                send(MenuQuad::LabelA, MenuQuad::LabelB, menu.chosenParity);
                send(MenuQuad::HelpLine1, MenuQuad::HelpLine2, menu.chosenParity);
            }
        }
        break;
    case MenuListKind::CharacterList:
        if (menu.detailBarShown == 1) {
            emitPrimitive(menu.menuQuads[MenuQuad::DetailBar][menu.helpParity], 0x50000000);
            emitPrimitive(menu.menuQuads[MenuQuad::DetailBarRest][menu.helpParity], 0x50000001);
        }
        break;
    case MenuListKind::Specials:
        if (menu.chosenShown == 1) {
            if (menu.chosenDigitCount != 0)
                send(MenuQuad::FooterLabel, MenuQuad::FooterLabel, menu.helpParity);
            // Here the digit count decides only about the footer label; the digit quads themselves
            // are not sent.
            send(MenuQuad::ChosenName, MenuQuad::ChosenName, menu.chosenParity);
            sendChosenLines();
        }
        break;
    default: break;
    }
}

} // namespace corvath
