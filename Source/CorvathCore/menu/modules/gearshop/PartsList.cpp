// The parts list: in buy mode a cart of the stock's parts paid for at once, in fit mode one part that takes the
// place of the shown gear's part of its kind, the old one taken back at half its price.
// The money left in buy mode starts at the money at the start, so that the first rows can be had at all. How many
// sub-entries lead here is the layout's page table's; the sub-entry picks the kind modulo the five kinds.
#include "menu/modules/gearshop/GearShopModule.h"

#include "kernel/state/GameState.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace shop_command;

// Set in a row's flag when its part can be chosen; a zero flag is how the rest of the list knows
// that a row is empty or refused.
constexpr u8 kSelectable = 0x80;
constexpr s32 kFullScale = 4096;
constexpr s32 kDigitStep = 8;
/// The cart's quantity stops where the owned count and it make 99.
constexpr u32 kMostInCart = 98;
constexpr Rgb kWhite{255, 255, 255};

constexpr u8 kBuyQuestion = 143;
constexpr u8 kLowerPartNotice = 175;
constexpr u8 kLowerPartQuestion = 178;
constexpr u8 kDropCartQuestion = 140;
constexpr u16 kSecondText = 0x100;

// The mode is added to this slot: the buy heading shows through the first caption slot, the fit
// heading through the one after it.
constexpr s32 kFirstHeadingSlot = shop_shown::kFirstEntryCaption;

} // namespace

// The list is emptied before anything else, so without the Menu's files the figure vanishes
// instead of keeping old digits. Each digit's value is its frame number on the sheet, and its
// place depends on its index alone: index 8 lands at x + 64 however many blanks stand before it.
void GearShopModule::drawNumberInto(std::vector<GpuPrimitive>& list, u32 value, s32 x, s32 y)
{
    list.clear();
    setNumberDigits(value);
    for (size_t k = 0; menuFiles && k < digits.size(); ++k) {
        if (digits[k] != kBlankDigit)
            menuFiles->sheet.drawFrame(digits[k], x + kDigitStep * static_cast<s32>(k), y, kFullScale, list);
    }
}

void GearShopModule::drawTotals(u32 money, u32 total, u32 after, u32 tradeIn, bool fit)
{
    // Fit mode needs room for a fourth figure: the total rises by 16 and the trade-in takes its
    // column 8 below it, while the money left rises by only 8.
    const s32 s = fit ? 16 : 0;
    const s32 lift = fit ? 8 : 0;
    // The shop base's money figures, with the trade-in as their fourth.
    drawNumberInto(moneyFigures[0], money, layout.totalsX[0] - s, layout.totalsY[0] - s);
    drawNumberInto(moneyFigures[1], total, layout.totalsX[1] - s, layout.totalsY[1] - s);
    drawNumberInto(moneyFigures[2], after, layout.totalsX[2] - s, layout.totalsY[2] - lift);
    // Cleared in both modes, so that a buy list does not keep the trade-in of an earlier fit list.
    moneyFigures[3].clear();
    if (fit)
        drawNumberInto(moneyFigures[3], tradeIn, layout.totalsX[1] - s, layout.totalsY[1] - lift);
    for (std::vector<GpuPrimitive>& figure : moneyFigures)
        centreLayerEntries(figure, 0);
    moneyLine = {};
    moneyLine.command = gpu::kLine;
    moneyLine.setColour(kWhite);
    // A quad of height 0 yields the two ends of the line, 9 below the lowest figure of the middle
    // group: the total when buying, the trade-in when fitting.
    QuadCorners corners{};
    setQuadCorners(corners, layout.totalsX[1] - s - 8, layout.totalsY[1] - lift + 9, 86, 0);
    moneyLine.corners[0] = corners[0];
    moneyLine.corners[1] = corners[1];
    moneyShown = 1;
}

// Fills the row flags that the pad handling later relies on, so it must run before they are read
// for a new position or a new sum. The result is half the fitted part's price, rounded down (1001
// gives 500), and stays 0 for the kinds Part and Weapon or when no row holds an item.
u32 GearShopModule::drawPartRows(s32 top, u32 funds)
{
    clearRowImages();
    u32 tradeIn = 0;
    for (s32 i = 0; i < kListRows; ++i) {
        const size_t row = static_cast<size_t>(i);
        partRowFlags[row] = 0;
        rows[row].shown = 0;
        rowCounts[row].clear();
        // The cast turns a negative position into a huge one, so the one bound below covers both
        // ends. Item 0 marks an empty place, and its row has already been cleared.
        const size_t pos = static_cast<size_t>(top + i);
        if (pos >= kCartSize || cartItems[pos] == 0)
            continue;
        const u8 item = cartItems[pos];
        const bool fitsAny = listKind > ShopPartKind::Engine;
        if (!fitsAny)
            tradeIn = partPrice(fittedPart(shownGear, listKind), listKind) >> 1;
        const u16 price = partPrice(item, listKind);
        // The trade-in does not count towards the funds: with 900 in hand, a part at 1000 is
        // refused even if the old one would bring 400. The test for 32 comes before the shift,
        // which would be undefined for a larger gear number.
        const bool selectable =
            funds >= price && shownGear < 32 && (fitsAny || (partFitMask(item, listKind) >> shownGear & 1) != 0);
        const u8 flag = selectable ? kSelectable : 0;
        partRowFlags[row] = flag;
        drawListRow(i, partName(item, listKind), price, flag | 1, flag | 2);
        if (cartQuantities[pos] != 0)
            drawRowCount(i, shop_marker::kBuying, cartQuantities[pos]);
    }
    return tradeIn;
}

// Turns masks by gear number into masks by character number. If character 2 has gear 5, bit 5 of
// the fit mask becomes bit 2 of `fits`. Gear numbers from 32 up, among them 255 for no gear, are
// skipped because they cannot be shifted by.
void GearShopModule::drawPartWearers(u8 item, ShopPartKind kind)
{
    const u32 fitMask = partFitMask(item, kind);
    const u32 holding = gearsHoldingPart(item, kind);
    u16 fits = 0;
    u16 holds = 0;
    for (u8 c = 0; c < kCharacterCount; ++c) {
        const u8 g = gearOfCharacter(c);
        if (!present[c] || g >= 32)
            continue;
        fits = static_cast<u16>(fits | ((fitMask >> g & 1) << c));
        holds = static_cast<u16>(holds | ((holding >> g & 1) << c));
    }
    drawWearers(fits, holds);
    faceRowShown = 1;
}

u16 GearShopModule::drawPartDetail(s32 pos)
{
    // A position outside the cart is treated as item 0 of kind Part, which hides the description.
    const bool inside = pos >= 0 && static_cast<size_t>(pos) < kCartSize;
    const u8 item = inside ? cartItems[static_cast<size_t>(pos)] : 0;
    const ShopPartKind kind = inside ? listKind : ShopPartKind::Part;
    // Indexed by ShopPartKind, so the order must follow that enumeration: Armor takes table 13,
    // Weapon table 11.
    static constexpr std::array<size_t, kGearPartKindCount> kHelpTables{13, 14, 15, 12, 11};
    if (menuFiles)
        drawDescription(menuFiles->helpTexts[kHelpTables[static_cast<size_t>(kind)]].message(item));
    descriptionShown = item != 0;

    const u16 price = partPrice(item, kind);
    drawPartWearers(item, kind);
    if (kind >= ShopPartKind::Part) {
        const std::vector<u8> characters = presentCharacters(kBoxedFaces);
        // The index j names both a face box and the character in it, so the two lists must keep
        // the same order.
        for (size_t j = 0; j < characters.size(); ++j) {
            if (!faceBoxShown[j])
                continue;
            const std::array<GearValueChange, 2> changes = trialFit(item, kind, characters[j]);
            for (s32 line = 0; line < 2; ++line) {
                const GearValueChange& change = changes[static_cast<size_t>(line)];
                if (change.difference == 0)
                    continue;
                drawStatDifference(static_cast<s32>(j), line, change.difference, change.lower);
                // The sheet's digits are raw; these take their tint.
                for (GpuPrimitive& digit : statDifferences[j][static_cast<size_t>(line)])
                    digit.command = static_cast<u8>(digit.command & ~gpu::kRawTexture);
            }
        }
    }
    drawOwnedPartCount(kind, item);
    return price;
}

void GearShopModule::drawOwnedPartCount(ShopPartKind kind, u8 item)
{
    const GameState* game = services.gameState;
    if (kind < ShopPartKind::Part || !game)
        return;
    // Armor, Frame and Engine have returned above, so whatever is not a Part here is a Weapon. A
    // part without a slot in its store counts as 0.
    const InventoryKind store = kind == ShopPartKind::Part ? InventoryKind::GearParts : InventoryKind::GearWeapons;
    const std::optional<size_t> slot = game->findItem(store, item);
    ownedPartCount = slot ? game->inventoryCounts(store)[*slot] : 0;
    drawOwnedCount(ownedPartCount);
}

void GearShopModule::drawCurrentPartName(ShopPartKind kind)
{
    if (kind > ShopPartKind::Engine)
        return;
    // The medium text image is shared and reused, so it is blanked before rendering; the upload
    // must follow the rendering.
    std::fill(textImageMedium.pixels.begin(), textImageMedium.pixels.end(), u16{0});
    currentPartName.width = static_cast<u8>(
        renderTextImage(textLineMedium, textImageMedium, partName(fittedPart(shownGear, kind), kind), 0));
    textImageMedium.rect = VramRect::of(408, 180, 40, 13);
    loadImage(textImageMedium, SourceKind::Text);
    currentPartName.setCellShaded(1, 180, shop_style::kName);
    setQuadCorners(currentPartName.front.corners, 212, 142, currentPartName.width, 13);
    currentPartName.flip(*this);
    currentPartShown = 1;
}

// Each pass of the loop redraws what the last command changed, handles one pad command and waits a
// frame. The cart lives in the module's arrays and its sums in locals; `buyCart` is called only
// after a yes.
MenuScreen GearShopModule::startPartsList(u8 mode)
{
    GameState* game = services.gameState;
    if (!game)
        co_return;
    const bool fit = mode == 1;
    const u32 moneyStart = game->money();
    partRowFlags.fill(0);
    // Takes each gear's two compared values before anything is bought or fitted. Characters
    // without a valid gear record are left out.
    for (u8 c = 0; c < kCharacterCount; ++c) {
        const u8 g = gearOfCharacter(c);
        if (g >= kGearCount)
            continue;
        recomputeShopGear(g);
        std::tie(firstBefore[c], secondBefore[c]) = gearCompareValues(g);
    }
    // Buying starts at kind 3 and wraps: sub-entry 0 is Part, 1 is Weapon, 2 is Armor. Fitting
    // starts at 0: Armor, Frame, Engine.
    listKind = static_cast<ShopPartKind>((3 * (1 - mode) + subCursor) % kGearPartKindCount);
    const size_t kindIndex = static_cast<size_t>(listKind);
    cartItems.fill(0);
    cartKinds.fill(0);
    cartQuantities.fill(0);
    for (size_t i = 0; i < kStockLength; ++i) {
        cartItems[i] = stock[kindIndex][i];
        cartKinds[i] = static_cast<u8>(listKind);
    }
    const s32 count = stockCounts[kindIndex];
    resetListPointer();
    s32 top = 0;
    s32 row = 0;
    // 255 matches no starting position, so the first pass draws the rows and the detail.
    s32 previousTop = 255;
    s32 previousRow = 255;
    u32 tradeIn = 0;
    u32 shownTradeIn = 0;
    u16 price = 0;
    u32 total = 0;
    u32 after = moneyStart;
    bool dirty = true;
    co_await suspendUntilNextFrame();

    for (bool first = true;; first = false) {
        // A changed quantity changes the money left and so which rows can be chosen, hence the
        // redraw on `dirty`. The rows come before the detail because the fit sums below read their
        // flags and the trade-in.
        if (top != previousTop || dirty) {
            tradeIn = drawPartRows(top, fit ? moneyStart : after);
            drawScrollBar(count, top);
        }
        if (top != previousTop || row != previousRow) {
            price = drawPartDetail(top + row);
            if (fit) {
                const bool can = partRowFlags[static_cast<size_t>(row)] != 0;
                total = can ? price : 0;
                shownTradeIn = can ? tradeIn : 0;
                // With 1000 in hand, a price of 600 and a trade-in of 200, 600 is left. A refused
                // row leaves the money as it was.
                after = can ? moneyStart + tradeIn - price : moneyStart;
                drawTotals(moneyStart, total, after, shownTradeIn, true);
            }
            previousTop = top;
            previousRow = row;
        }
        drawListPointer(row);
        if (first) {
            openWindow(2, 12, 42, fit ? 176 : 196, 116, true, true, kListWindowLayer, false);
            openWindow(3, 32, 14, 252, 20, true, true, kListWindowLayer, false);
            openWindow(5, fit ? 200 : 224, 122, fit ? 112 : 64, 36, true, true, kListWindowLayer, false);
            drawTableTexts(std::span(entryCaptions).first(2), layout.listHeadTexts, 0);
            TextSprite& heading = entryCaptions[mode];
            const u8 width =
                fit && menuFiles && menuFiles->layoutShift != 0 ? entryCaptions[1].width : entryCaptions[0].width;
            heading.flip(*this);
            // Queued as it stands, as the entries' captions are whose sprites it shares.
            setQuadVertices(heading.front, fit ? 206 : 236, 126, width, 13);
            shown[kFirstHeadingSlot + mode] = 1;
            if (fit)
                drawCurrentPartName(listKind);
            co_await revealFaces(layout.faceX);
            const GearShopSprites<4>& sprites = fit ? layout.fitSprites : layout.buySprites;
            drawSpriteRow(sprites.frames, sprites.x, sprites.y);
        }
        // Cleared only here, after the rows above have also seen it. It starts true, which gives
        // buy mode its first totals.
        if (dirty) {
            drawTotals(moneyStart, total, after, shownTradeIn, fit);
            dirty = false;
        }

        const size_t pos = static_cast<size_t>(top + row);
        bool ends = false;
        switch (padCommand) {
        case kRight:
            // A set flag means that the money left covers the price and that `pos` is inside the
            // cart, so `after` cannot wrap below 0. With 500 and a price of 200, two parts leave
            // 100, the redraw clears the flag and a third press does nothing. With 90 owned, the
            // quantity stops at 9.
            if (!fit && partRowFlags[static_cast<size_t>(row)] != 0 &&
                u32{ownedPartCount} + cartQuantities[pos] <= kMostInCart) {
                ++cartQuantities[pos];
                total += price;
                after -= price;
                dirty = true;
            }
            break;
        case kLeft:
            // The flag is not asked here: a row that has become too dear must still give back what
            // was chosen from it.
            if (!fit && pos < kCartSize && cartQuantities[pos] > 0) {
                --cartQuantities[pos];
                total -= price;
                after += price;
                dirty = true;
            }
            break;
        case kDown:
        case kUp: moveInList(padCommand, row, top, count); break;
        case kConfirm: {
            if (!confirmChosen(total))
                break;
            faceRowShown = 0;
            shown[kFirstHeadingSlot + mode] = 0;
            u8 text = kBuyQuestion;
            u16 second = 0;
            // Compares item numbers, not values: with part 7 fitted, choosing 5 or 7 brings the
            // notice and its second question, choosing 9 the plain one.
            if (fit && listKind <= ShopPartKind::Engine && fittedPart(shownGear, listKind) >= cartItems[pos]) {
                text = kLowerPartNotice;
                second = kSecondText | kLowerPartQuestion;
            }
            if (!fit)
                drawNumber9(total, 104, 84 - (menuFiles ? menuFiles->layoutShift : 0));
            showChoiceCursors();
            u8 answer = 0;
            co_await startConfirm(text, second, 1, answer);
            if (answer == 1) {
                // Left and Right do nothing in fit mode, so the single part enters the cart only
                // now, before `buyCart` runs.
                if (fit)
                    cartQuantities[pos] = 1;
                buyCart(after);
                ends = true;
            } else {
                shown[kFirstHeadingSlot + mode] = 1;
                listPointer.shown = 1;
                scrollThumbShown = 1;
                // Forces a full redraw on the next pass, which also shows the face row again
                // through `drawPartWearers`.
                previousTop = previousRow = 255;
            }
            co_await hideChoiceCursors();
            break;
        }
        case kCancel: {
            shown[kFirstHeadingSlot + mode] = 0;
            // With nothing in the cart there is nothing to drop, so no question is asked.
            if (fit || total == 0) {
                ends = true;
                break;
            }
            faceRowShown = 0;
            listPointer.shown = 0;
            scrollThumbShown = 0;
            showChoiceCursors();
            u8 answer = 0;
            co_await startConfirm(kDropCartQuestion, 0, 1, answer);
            ends = answer == 1;
            // No redraw is forced on this path, so the face row has to be shown again by hand.
            if (!ends) {
                shown[kFirstHeadingSlot + mode] = 1;
                faceRowShown = 1;
                listPointer.shown = 1;
                scrollThumbShown = 1;
            }
            co_await hideChoiceCursors();
            break;
        }
        default: break;
        }
        // A break inside the switch leaves only the switch, so `ends` carries the decision out of
        // the loop.
        if (ends)
            break;
        co_await suspendUntilNextFrame();
    }

    ownedCountShown = 0;
    closeWindow(5);
    // Covers the headings of both modes, whichever was open.
    hideTextSlots(kFirstHeadingSlot, 2);
    closeShopLists(true);
}

} // namespace corvath
