// Three small displays: the pair box of what character 4 has loaded with the party's counts of it, the windows
// that command 13 opens at the places of five tables, and a battle event's portrait.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"
#include "battlehud/ListReadings.h"
#include "battlehud/MenuCells.h"
#include "battlehud/resources/HudResources.h"
#include "graphics/images/Tim.h"
#include "text/TextContext.h"

namespace corvath {

namespace {

// Fills and opens small windows and places the event portrait. The pair box renders its names and
// counts into video memory cells, then points two menu quads at them and opens window 0. Placed
// windows are looked up by kind and row, from constants or from the loaded layout table, and a row
// outside its table raises a fault and opens nothing. Quads are written into the current parity
// half, and that parity is recorded so that later passes can find them.
constexpr s32 kPairNameTable = 23;
constexpr s16 kRowHeight = 16;
constexpr size_t kFirstPlaceLayout = 19, kSecondPlaceLayout = 35;
/// The chain's table opens its windows at once; every other table's windows grow.
constexpr u8 kAtOnceKind = 3;

// Each entry is x, y, width, height, and its index is also the number of the window it opens.
constexpr std::array<WindowPlace, 2> kListPlaces{{{32, 88, 280, 120}, {16, 44, 296, 40}}};
constexpr std::array<WindowPlace, 2> kChainPlaces{{{22, 92, 290, 76}, {16, 44, 232, 44}}};
constexpr std::array<WindowPlace, 1> kPairBoxPlaces{{{152, 168, 140, 40}}};

// Just x and y of these two rectangles are used; the sizes come from the uploaded picture.
constexpr VramRect kPortraitClut{0, 464, 0, 0}, kPortraitPixels{960, 256, 0, 0};
constexpr u16 kPortraitPage = 0x9F, kPortraitClutWord = 0x7400;
constexpr s32 kPortraitSize = 64, kPortraitInset = 4;

/// Rows of four layout values from `first` on.
std::optional<WindowPlace> layoutPlace(const HudLayout& layout, size_t first, size_t rows, u8 row)
{
    if (row >= rows)
        return std::nullopt;
    // With first 19, row 3 reads values 31 to 34, so the four rows of that table end right before
    // the second one at 35.
    const size_t at = first + 4u * row;
    return WindowPlace{static_cast<s16>(layout[at]), static_cast<s16>(layout[at + 1]), layout[at + 2], layout[at + 3]};
}

std::optional<WindowPlace> fixedPlace(std::span<const WindowPlace> places, u8 row)
{
    return row < places.size() ? std::optional(places[row]) : std::nullopt;
}

} // namespace

void BattleHud::showPairBox(u8 slot)
{
    if (slot >= kHudPanelCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // Both checks come before the menu quads are reset, so a refused call leaves the current menu
    // untouched.
    const std::optional<PairBoxEntries> entries = pairBoxEntries(*kernel, slotInGear(*kernel, slot));
    if (!entries) {
        setFault(HudFault::OutOfRange);
        return;
    }
    resetMenuQuads();
    writeMenuLabels();
    const VramImage blank = zeroImage(kBlankDigit);
    for (u8 r = 0; r < 2; ++r) {
        const s16 rowY = static_cast<s16>(kCellTop + kRowHeight * r);
        const u8 id = entries->ids[r], count = entries->counts[r];
        // The blank cell goes up first, so a row with id 0 or an empty name shows nothing instead
        // of earlier text.
        uploadImage(zeroImage({kNameCellX, rowY, kListRowWidth, kListRowHeight}), SourceKind::Text);
        if (id != 0) {
            if (const ByteSpan name = nameText(kPairNameTable, id); !name.empty()) {
                VramImage cell = zeroImage({kNameCellX, static_cast<s16>(rowY + 2), kNameCellWidth, kMenuCellHeight});
                textContext->renderText(listTextWindow, name, cell, 0);
                uploadImage(cell, SourceKind::Text);
            }
        }
        uploadImage(zeroImage({kNumberCellX, rowY, kListRowWidth, kListRowHeight}), SourceKind::Text);
        const s16 y = static_cast<s16>(rowY + 2);
        // Leading zeros are suppressed by comparing the whole count: 7 enables the last cell
        // alone, 42 the last two, and 105 all three with its middle 0. The last digit depends on
        // the id, so an entry with a count of 0 still reads 0.
        writeDigitCell(blank, count >= 100, static_cast<u8>(count / 100), kNumberCellX, y);
        writeDigitCell(blank, count >= 10, static_cast<u8>(count / 10 % 10), kNumberCellX + 2, y);
        writeDigitCell(blank, id != 0, static_cast<u8>(count % 10), kNumberCellX + 4, y);
    }
    MenuState& menu = menus.menu;
    GpuPrimitive& names = menu.menuQuads[MenuQuad::NamesLeft][parity];
    names.clut = textClutWords[0];
    // These corners are fixed to the box at 152, 168 with size 140 by 40: 8 pixels stay free at
    // the sides and 4 above and below. Move them together with kPairBoxPlaces.
    setCorners(names, 160, 172, 256, 204);
    setTexels(names, 0, 0, 96, 32);
    GpuPrimitive& counts = menu.menuQuads[MenuQuad::NumbersLeft][parity];
    setCorners(counts, 260, 172, 284, 204);
    setTexels(counts, 0, 0, 24, 32);
    menu.listParity = parity;
    menu.listShown = 1;
    const WindowPlace& place = kPairBoxPlaces[0];
    openWindow(0, place.x, place.y, place.width, place.height, true);
}

void BattleHud::openPlacedWindow(u8 kind, u8 row)
{
    const HudLayout& layout = resources->hudTables.layout;
    std::optional<WindowPlace> place;
    switch (kind) {
    case 0: place = fixedPlace(kListPlaces, row); break;
    case 1: place = layoutPlace(layout, kFirstPlaceLayout, 4, row); break;
    case kAtOnceKind: place = fixedPlace(kChainPlaces, row); break;
    case 4: place = fixedPlace(kPairBoxPlaces, row); break;
    // Kind 2 and every kind above 4 take their place from the second layout table.
    default: place = layoutPlace(layout, kSecondPlaceLayout, 3, row); break;
    }
    if (!place) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // Only the first window makes the pointer forget; opening further rows leaves it alone.
    if (row == 0)
        menus.menuPointer.forget();
    openWindow(row, place->x, place->y, place->width, place->height, kind != kAtOnceKind);
}

void BattleHud::showEventPortrait(const Tim& picture, bool mirrored, s16 x, s16 y, s16 width)
{
    // A picture without a palette uploads its pixels alone, and the portrait's palette area is not
    // rewritten.
    if (picture.clut) {
        VramImage clut = *picture.clut;
        clut.rect.x = kPortraitClut.x;
        clut.rect.y = kPortraitClut.y;
        uploadImage(clut, SourceKind::Portrait);
    }
    // The picture is const, so a copy is redirected to the portrait's place.
    VramImage pixels = picture.image;
    pixels.rect.x = kPortraitPixels.x;
    pixels.rect.y = kPortraitPixels.y;
    uploadImage(pixels, SourceKind::Portrait);
    GpuPrimitive& quad = eventPortrait[parity];
    quad = hudBlankPrimitive();
    quad.command = gpu::kTexturedQuad | gpu::kRawTexture;
    quad.texturePage = kPortraitPage;
    quad.clut = kPortraitClutWord;
    const s32 top = y + kPortraitInset, bottom = top + kPortraitSize;
    if (mirrored) {
        // Flipped left to right against the right edge of the width.
        const s32 right = x + width - kPortraitInset;
        setCorners(quad, right, top, right - kPortraitSize, bottom);
        // The u range ends at 63 instead of 64 because a flipped quad is sampled one texel further
        // on.
        setTexels(quad, 0, 0, kPortraitSize - 1, kPortraitSize);
    } else {
        const s32 left = x + kPortraitInset;
        setCorners(quad, left, top, left + kPortraitSize, bottom);
        setTexels(quad, 0, 0, kPortraitSize, kPortraitSize);
    }
    eventPortraitParity = parity;
}

} // namespace corvath
