// The sale list, where stored parts go for half their price, and the service, where the shown gear is refuelled for
// money and repaired.
#include "menu/modules/gearshop/GearShopModule.h"

#include "kernel/state/GameState.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace shop_command;

constexpr s32 kFullScale = 4096;
constexpr u8 kSellQuestion = 149;
constexpr u8 kDropSaleQuestion = 146;

constexpr u8 kRefuelQuestion = 166;
constexpr u8 kShortOfMoneyQuestion = 169;
constexpr u8 kRepairQuestion = 181;
constexpr u8 kNothingToDoNotice = 184;
/// Each 100 of fuel costs 10.
constexpr u32 kFuelPerUnit = 100;
constexpr u32 kPricePerUnit = 10;
constexpr s32 kMoneyLineX = 170;
constexpr s32 kMoneyLineY = 174;
constexpr int kCurrencyFrame = 16;
/// The second palette of the gear shop's 32 colours, at VRAM (16, 465).
constexpr u16 kSaleValuePalette = 0x7441;

} // namespace

// Whatever ends the list, the code after the branches runs, so closing the windows and bringing
// back the shop page belongs here and not in `saleList`. A `subCursor` above 1 opens no list and
// goes straight to that restoring part.
MenuScreen GearShopModule::startSaleScreen()
{
    hideCommandLists();
    pageShown = 0;
    hideTextSlots(shop_shown::kFirstEntryCaption, 4);
    if (subCursor == 0)
        co_await saleList(InventoryKind::GearParts, ShopPartKind::Part);
    else if (subCursor == 1)
        co_await saleList(InventoryKind::GearWeapons, ShopPartKind::Weapon);
    hideShopSprites();
    closeWindow(2);
    closeWindow(3);
    listPointer.shown = 0;
    scrollThumbShown = 0;
    pageShown = 1;
    shown[3] = shown[4] = 1;
    drawTableTexts(entryCaptions, layout.saleBuyTexts, 0);
}

// `top` is the entry shown in the first row. `saleItems` has one place per store slot with zeros
// after the last used entry, so rows beyond the stored parts are cleared and then skipped.
void GearShopModule::drawSaleRows(s32 top)
{
    clearRowImages();
    for (s32 i = 0; i < kListRows; ++i) {
        const size_t row = static_cast<size_t>(i);
        rowCounts[row].clear();
        rows[row].shown = 0;
        const size_t j = static_cast<size_t>(top + i);
        if (j >= saleItems.size() || saleItems[j] == 0)
            continue;
        // The number beside the name is what would remain after the sale, since `saleOwned`
        // already excludes the pieces chosen.
        drawListRow(i, partName(saleItems[j], saleKind), saleOwned[j], shop_style::kName, shop_style::kNumber);
        if (saleQuantities[j] != 0)
            drawRowCount(i, shop_marker::kSelling, saleQuantities[j]);
    }
}

u16 GearShopModule::drawSaleDetail(u8 item, ShopPartKind kind)
{
    // Half the price, rounded down: a part priced 25 sells for 12, and one priced 1 for nothing.
    const u16 value = static_cast<u16>(partPrice(item, kind) >> 1);
    drawDescription(partName(item, kind));
    drawSalePrice(value);
    salePrice.front.clut = kSaleValuePalette;
    salePrice.copyFrontToBack();
    // Item 0 stands for an empty row: its description and price are still drawn, but both are kept
    // hidden.
    descriptionShown = salePriceShown = item != 0;

    drawPartWearers(item, kind);
    return value;
}

// Packs the occupied store slots into consecutive entries, then lets the player move pieces
// between `saleOwned` and `saleQuantities`. The store and the money are only read here;
// `sellChosen` writes both once the player agrees, so leaving needs no undo.
MenuScreen GearShopModule::saleList(InventoryKind inventory, ShopPartKind kind)
{
    GameState* game = services.gameState;
    if (!game)
        co_return;
    const ByteSpan items = game->inventoryItems(inventory);
    const ByteSpan counts = game->inventoryCounts(inventory);
    const size_t slots = items.size();
    // `saleSlots` grows by one for each occupied slot, while the other arrays take the full slot
    // count at once, so an index from the cursor can be tested against `slots` alone.
    saleSlots.clear();
    saleItems.assign(slots, 0);
    saleOwned.assign(slots, 0);
    saleQuantities.assign(slots, 0);
    saleSellable.assign(slots, false);
    saleCount = 0;
    for (size_t slot = 0; slot < slots; ++slot) {
        if (game->isFreeSlot(inventory, slot))
            continue;
        const size_t entry = static_cast<size_t>(saleCount++);
        // Remembers which slot the entry came from, because free slots are skipped: with slots 0
        // and 3 occupied, entry 1 refers to slot 3. The slot number is kept in one byte.
        saleSlots.push_back(static_cast<u8>(slot));
        saleItems[entry] = items[slot];
        saleOwned[entry] = counts[slot];
        saleSellable[entry] = true;
    }
    saleKind = kind;
    resetListPointer();
    const u32 moneyStart = game->money();
    // `after` always equals `moneyStart` plus `total`. The money limit is not applied to it until
    // the sale is written.
    u32 after = moneyStart;
    u32 total = 0;
    u16 value = 0;
    s32 top = 0;
    s32 row = 0;
    // 255 differs from the starting position of 0, so the first pass draws the detail and sets
    // `value` before a command can use it.
    s32 previousTop = 255;
    s32 previousRow = 255;
    bool dirty = true;
    co_await suspendUntilNextFrame();

    for (bool first = true;; first = false) {
        if (top != previousTop || dirty) {
            drawSaleRows(top);
            drawScrollBar(saleCount, top);
        }
        // `value` belongs to the part under the cursor, so it must be refreshed after a move and
        // before the next Right or Left, or the total would change by another part's price.
        if (top != previousTop || row != previousRow) {
            const size_t at = static_cast<size_t>(top + row);
            value = drawSaleDetail(at < slots ? saleItems[at] : 0, kind);
            previousTop = top;
            previousRow = row;
        }
        drawListPointer(row);
        // The windows open on the first pass only, after the rows and the detail have been
        // prepared for them.
        if (first) {
            openWindow(2, 12, 42, 196, 116, true, true, kListWindowLayer, false);
            openWindow(3, 32, 14, 252, 20, true, true, kListWindowLayer, false);
            co_await revealFaces(layout.faceX);
            drawSpriteRow(layout.saleSprites.frames, layout.saleSprites.x, layout.saleSprites.y);
        }
        if (dirty) {
            drawTotals(moneyStart, total, after, 0, false);
            dirty = false;
        }

        const size_t pos = static_cast<size_t>(top + row);
        const bool sellable = pos < slots && saleSellable[pos];
        bool ends = false;
        switch (padCommand) {
        case kRight:
            // Each press moves one piece, so owned plus chosen stays equal to the stored count.
            // With 3 owned at 50 each, two presses leave 1 owned, 2 chosen and a total of 100.
            if (sellable && saleOwned[pos] != 0) {
                --saleOwned[pos];
                ++saleQuantities[pos];
                total += value;
                after += value;
                dirty = true;
            }
            break;
        case kLeft:
            // Only pieces chosen earlier can be taken back, at the same value they were added for,
            // so `total` can't fall below zero.
            if (sellable && saleQuantities[pos] != 0) {
                --saleQuantities[pos];
                ++saleOwned[pos];
                total -= value;
                after -= value;
                dirty = true;
            }
            break;
        case kDown:
        case kUp: moveInList(padCommand, row, top, saleCount); break;
        case kConfirm: {
            if (!confirmChosen(total))
                break;
            faceRowShown = 0;
            showChoiceCursors();
            drawNumber9(total, 104, 84 - (menuFiles ? menuFiles->layoutShift : 0));
            u8 answer = 0;
            co_await startConfirm(kSellQuestion, 0, 1, answer);
            co_await hideChoiceCursors();
            if (answer == 1) {
                sellChosen(inventory, after);
                ends = true;
            } else {
                listPointer.shown = 1;
                scrollThumbShown = 1;
                // A refusal keeps the chosen quantities and returns to the list; the reset
                // positions make the next pass redraw the rows and the detail.
                previousTop = previousRow = 255;
            }
            break;
        }
        case kCancel: {
            // The total decides, not the number of pieces: if everything chosen has a value of 0,
            // Cancel leaves without asking.
            if (total == 0) {
                ends = true;
                break;
            }
            faceRowShown = 0;
            listPointer.shown = 0;
            scrollThumbShown = 0;
            showChoiceCursors();
            u8 answer = 0;
            co_await startConfirm(kDropSaleQuestion, 0, 1, answer);
            co_await hideChoiceCursors();
            ends = answer == 1;
            if (!ends) {
                faceRowShown = 1;
                listPointer.shown = 1;
                scrollThumbShown = 1;
            }
            break;
        }
        default: break;
        }
        // A `break` inside the switch leaves only the switch, so `ends` carries the decision out
        // to the loop.
        if (ends)
            break;
        co_await suspendUntilNextFrame();
    }
}

// Relies on the arrays `saleList` filled and on its check that the game state exists. The payment
// is limited to `kMostMoney`, while the parts are removed in full.
void GearShopModule::sellChosen(InventoryKind inventory, u32 moneyAfter)
{
    GameState* game = services.gameState;
    playSoundCue(kShopPaidCue);
    game->setMoney(std::min(moneyAfter, kMostMoney));
    std::span<u8> items = game->inventoryItems(inventory);
    std::span<u8> counts = game->inventoryCounts(inventory);
    // Each entry is one slot of the store, so a part kept in two stacks loses only what was sold from each.
    for (size_t entry = 0; entry < saleSlots.size(); ++entry) {
        const size_t slot = saleSlots[entry];
        // Limiting the quantity to the stored count keeps the byte subtraction below from wrapping
        // around.
        const u8 quantity = std::min(saleQuantities[entry], counts[slot]);
        if (saleItems[entry] == 0 || quantity == 0)
            continue;
        counts[slot] = static_cast<u8>(counts[slot] - quantity);
        // The item is cleared together with its last piece, so the slot doesn't keep a part with a
        // count of zero.
        if (counts[slot] == 0)
            items[slot] = kNoItem;
    }
}

void GearShopModule::drawMoneyLine(u32 money)
{
    moneyLineSprites.clear();
    setNumberDigits(money);
    // Digit k stands 8 pixels further right than the one before it, so the third is at x 186.
    // Blank digits are skipped but keep their place, which leaves the figures aligned.
    for (size_t k = 0; menuFiles && k < digits.size(); ++k) {
        if (digits[k] != kBlankDigit)
            menuFiles->sheet.drawFrame(digits[k], kMoneyLineX + 8 * static_cast<s32>(k), kMoneyLineY, kFullScale,
                                       moneyLineSprites);
    }
    if (menuFiles)
        menuFiles->sheet.drawFrame(kCurrencyFrame, 242, kMoneyLineY, kFullScale, moneyLineSprites);
    centreLayerEntries(moneyLineSprites, 0);
    moneyLineShown = 1;
}

// Refuelling takes precedence and includes the repair, while a repair alone costs nothing. An
// answer other than 1 changes neither the gear nor the money.
MenuScreen GearShopModule::startServiceScreen()
{
    GameState* game = services.gameState;
    if (!game || shownGear >= kGearCount)
        co_return;
    GearRecord& gear = game->gear(shownGear);
    const bool fuelFull = gear.fuel >= gear.maxFuel;
    // The hit points compare as signed figures, so a count below zero is short of the maximum.
    const bool hpFull = static_cast<s32>(gear.hp) >= static_cast<s32>(gear.maxHp);
    // Missing fuel is charged in whole hundreds, rounded down but at least one: 550 missing makes
    // 5 units and a price of 50, 40 missing makes 1 unit and 10. Paying the price fills the tank
    // completely in both cases.
    const u16 units = std::max<u16>(static_cast<u16>((s32{gear.maxFuel} - s32{gear.fuel}) / s32{kFuelPerUnit}), 1);
    const u32 price = u32{units} * kPricePerUnit;

    openWindow(5, 162, 166, 96, 20, true, true, kListWindowLayer, false);
    drawMoneyLine(game->money());
    if (!fuelFull || !hpFull)
        drawNumber9(price, 80, 100 - (menuFiles ? menuFiles->layoutShift : 0));
    co_await suspendUntilNextFrame();

    showChoiceCursors();
    const u8 text = !fuelFull ? kRefuelQuestion : !hpFull ? kRepairQuestion : kNothingToDoNotice;
    u8 answer = 0;
    co_await startConfirm(text, 0, !fuelFull || !hpFull ? 1 : 0, answer);
    if (answer == 1) {
        totalCostState = 0;
        const auto repair = [&] {
            gear.hp = gear.maxHp;
            playSoundCue(kShopPaidCue);
        };
        const u32 money = game->money();
        // If nothing is missing, none of the three branches applies, so even an answer of 1 has no
        // effect.
        if (fuelFull && !hpFull) {
            repair();
        } else if (!fuelFull && money >= price) {
            game->setMoney(money - price);
            gear.fuel = gear.maxFuel;
            repair();
        } else if (!fuelFull) {
            u8 partly = 0;
            co_await startConfirm(kShortOfMoneyQuestion, 0, 1, partly);
            if (partly == 1) {
                // All whole units the money covers are bought and the remainder is kept: 37 buys
                // 300 fuel and leaves 7.
                gear.fuel =
                    static_cast<u16>(std::min<u32>(gear.fuel + money / kPricePerUnit * kFuelPerUnit, gear.maxFuel));
                game->setMoney(money % kPricePerUnit);
                // Any money at all brings the repair, even an amount too small for one unit of
                // fuel; with none, the hit points stay as they are.
                if (money != 0)
                    repair();
            }
        }
    }
    co_await hideChoiceCursors();
    moneyLineShown = 0;
    closeWindow(5);
}

} // namespace corvath
