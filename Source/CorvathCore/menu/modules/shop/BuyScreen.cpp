// The buy screen: the stock eight rows at a time with prices, a cart filled with right and emptied with left while
// the money lasts, the entry's description, owned count, wearers and how their figures would change, and the
// question whether to pay the cart's total.
#include "base/ByteReader.h"
#include "kernel/state/CharacterRecord.h"
#include "kernel/state/GameState.h"
#include "menu/modules/shop/ShopModule.h"
#include "menufiles/MenuFiles.h"

#include <algorithm>

namespace corvath {

namespace {

using namespace shop_command;

// Readers test only for non-zero: this marks a row whose price the remaining money covers, and 0
// marks one it does not.
constexpr u8 kAffordable = 128;
constexpr u8 kPurchaseQuestion = 143;
constexpr u8 kStopBuyingQuestion = 140;
/// The first of the Menu's description tables: weapons, then accessories, then items.
constexpr size_t kFirstDescriptionTable = 8;
// Rows stay below kListRows, so this never equals a real row, and storing it forces the details to
// be drawn on the next pass.
constexpr s32 kNoRow = 255;
constexpr s32 kCaptionX = 236;
constexpr s32 kCaptionY = 126;
constexpr s32 kTextHeight = 13;

// The figures the comparison reads: a weapon's type and figure, an accessory's figure and group.
constexpr size_t kWeaponTypeAt = 6;
constexpr size_t kWeaponFigureAt = 12;
constexpr size_t kAccessoryFigureAt = 8;
constexpr size_t kAccessoryGroupAt = 14;
constexpr size_t kWholeRecord = 16;
/// A weapon type that never shares a slot's figure.
constexpr u8 kUnsharedWeaponType = 5;
constexpr u8 kPairedWeaponsCharacter = 4;

// A record too short for the field reads as 0, so a missing weapon or accessory adds nothing to a
// total.
u8 byteOf(ByteSpan record, size_t at)
{
    return at < record.size() ? record[at] : 0;
}

// A record too short to hold the group gives 0, which compareEquipment takes as belonging to no
// group.
u16 groupOf(ByteSpan record)
{
    return record.size() >= kAccessoryGroupAt + 2 ? ByteReader(record, kAccessoryGroupAt).read<u16>() : 0;
}

/// |new - current| in 16 bits, and whether it falls.
std::pair<u32, bool> difference(s32 current, s32 next)
{
    // Both totals are cut to 16 bits before they are compared. 300 against 280 gives {20, true},
    // 280 against 300 gives {20, false}, and equal totals give {0, false}, for which
    // showBuyDetails draws nothing.
    const u16 from = static_cast<u16>(current);
    const u16 to = static_cast<u16>(next);
    return to < from ? std::pair{u32{static_cast<u16>(from - to)}, true}
                     : std::pair{u32{static_cast<u16>(to - from)}, false};
}

} // namespace

// Totals the character's figure twice, as worn now and as it would be with the entry bought, and
// puts the difference in the pair of fields that fits the kind; the other pair keeps its defaults.
// Items, characters out of range and absent data give a default result. The character's record is
// only read.
EquipmentComparison ShopModule::compareEquipment(u8 id, ItemKind kind, u8 character) const
{
    EquipmentComparison result;
    if (!services.gameState || !menuFiles || character >= kCharacterCount || kind == ItemKind::Item)
        return result;
    const CharacterRecord& r = services.gameState->character(character);
    const EquipmentTables& tables = menuFiles->equipment;
    s32 current = 0;
    s32 next = 0;
    if (kind == ItemKind::Weapon) {
        const ByteSpan bought = tables.weapon(id);
        // This character's total is the sum of four weapon slots, so one purchase can change
        // several of them at once. The array holds five slots, and the fifth is left out.
        if (character == kPairedWeaponsCharacter) {
            const std::array<u8, 5> slots = weaponSlotsFrom50(r);
            for (size_t s = 0; s < 4; ++s) {
                const ByteSpan worn = tables.weapon(slots[s]);
                const u8 type = byteOf(worn, kWeaponTypeAt);
                current += byteOf(worn, kWeaponFigureAt);
                // Worn weapons of the bought type take the bought figure and the others keep their
                // own. With worn figures 10, 12, 8 and 6, the first two sharing the type, and a
                // bought figure of 15, the sum goes from 36 to 44.
                const bool shares = type == byteOf(bought, kWeaponTypeAt) && type != kUnsharedWeaponType;
                next += byteOf(shares ? bought : worn, kWeaponFigureAt);
            }
        } else {
            // With attack 20, a worn figure of 15 and a bought one of 18, the totals are 35 and 38
            // and the change is a rise of 3.
            current = r.attack + byteOf(tables.weapon(r.weaponIndex), kWeaponFigureAt);
            next = r.attack + byteOf(bought, kWeaponFigureAt);
        }
        std::tie(result.weapon, result.weaponDecreases) = difference(current, next);
        return result;
    }
    const ByteSpan bought = tables.accessory(id);
    std::array<ByteSpan, 3> worn{};
    std::array<s32, 3> figures{};
    bool anyMatch = false;
    std::array<bool, 3> matches{};
    current = r.defence;
    for (size_t s = 0; s < worn.size(); ++s) {
        worn[s] = tables.accessory(r.accessoryIndices[s]);
        figures[s] = byteOf(worn[s], kAccessoryFigureAt);
        current += figures[s];
        // A match needs two full 16-byte records and a non-zero group, so an empty slot or an
        // accessory without a group is never matched.
        matches[s] = bought.size() == kWholeRecord && worn[s].size() == kWholeRecord && groupOf(worn[s]) != 0 &&
                     groupOf(worn[s]) == groupOf(bought);
        anyMatch = anyMatch || matches[s];
    }
    const s32 boughtFigure = byteOf(bought, kAccessoryFigureAt);
    next = r.defence;
    // A matching slot is replaced where it stands, even if another slot is weaker. Worn figures 5,
    // 3 and 4 with the first matching and a bought figure of 8 go from 12 to 15, before defence is
    // added to both.
    if (anyMatch) {
        for (size_t s = 0; s < worn.size(); ++s)
            next += matches[s] ? boughtFigure : figures[s];
    } else {
        // The new one takes the weakest slot's place.
        const size_t weakest = figures[2] <= std::min(figures[0], figures[1]) ? 2 : figures[0] < figures[1] ? 0 : 1;
        // Ties go to slot 2 first and then to slot 1: figures 4, 4 and 6 give up slot 1, while 4,
        // 4 and 4 give up slot 2. In the first case a bought figure of 7 turns 14 into 17.
        next += boughtFigure;
        for (size_t s = 0; s < worn.size(); ++s)
            next += s == weakest ? 0 : figures[s];
    }
    std::tie(result.accessory, result.accessoryDecreases) = difference(current, next);
    return result;
}

// Besides drawing, this rewrites affordable for each visible row, and runBuyScreen relies on that
// when right is pressed. It therefore has to run again after each scroll and each change of the
// cart.
void ShopModule::drawBuyPage(s32 top, s32 remaining, std::span<u8, kListRows> affordable)
{
    clearRowImages();
    for (s32 i = 0; i < kListRows; ++i) {
        const size_t row = static_cast<size_t>(i);
        rowCounts[row].clear();
        const size_t e = static_cast<size_t>(top + i);
        // Past the end of the stock, or at an entry with id 0, the row is switched off and marked
        // as not affordable, so a short list leaves no stale rows behind.
        if (e >= kStockEntries || stock[e].id == 0) {
            rows[row].shown = 0;
            affordable[row] = 0;
            continue;
        }
        const StockEntry& entry = stock[e];
        const s32 price = priceOf(itemRecord(entry.id, entry.kind), entry.kind);
        // The test is for one more piece on top of the cart. With 100 left and a price of 30 the
        // row stays bright; after three are added 10 is left and it dims, though its cart count is
        // still drawn.
        affordable[row] = remaining >= price ? kAffordable : 0;
        const bool full = affordable[row] != 0;
        drawListRow(i, itemName(entry.id, entry.kind), static_cast<u32>(price),
                    full ? shop_style::kName : shop_style::kDimmedName,
                    full ? shop_style::kNumber : shop_style::kDimmedNumber);
        if (cart[e] > 0)
            drawRowCount(i, shop_marker::kBuying, cart[e]);
    }
}

// Fills everything that depends on the entry under the pointer and returns its price, which
// runBuyScreen keeps for its cart arithmetic until the pointer moves.
s32 ShopModule::showBuyDetails(s32 row, s32 top)
{
    const size_t e = static_cast<size_t>(top + row);
    const StockEntry entry = e < kStockEntries ? stock[e] : StockEntry{};
    const ByteSpan record = itemRecord(entry.id, entry.kind);
    // The kind's numeric value is the offset into the tables, so kind 2 reads table 10. Reordering
    // ItemKind would show the wrong descriptions.
    const size_t table = kFirstDescriptionTable + static_cast<size_t>(entry.kind);
    drawDescription(menuFiles ? menuFiles->helpTexts[table].message(entry.id) : ByteSpan{});
    descriptionShown = entry.id != 0;
    const u16 mask = equipMaskOf(record, entry.kind);
    drawWearers(mask, equippedMask(entry.id, entry.kind));
    const std::vector<u8> characters = presentCharacters(kBoxedFaces);
    for (size_t n = 0; n < characters.size(); ++n) {
        // n counts faces, not character ids. A face whose box is not shown gets no figures, and
        // characters[n] supplies the id for the comparison.
        if (!faceBoxShown[n])
            continue;
        const EquipmentComparison change = compareEquipment(entry.id, entry.kind, characters[n]);
        if (change.weapon != 0)
            drawStatDifference(static_cast<s32>(n), 0, change.weapon, change.weaponDecreases);
        if (change.accessory != 0)
            drawStatDifference(static_cast<s32>(n), 1, change.accessory, change.accessoryDecreases);
    }
    showOwnedCount(entry.kind, entry.id);
    return priceOf(record, entry.kind);
}

// ownedCount is more than a figure on the screen: runBuyScreen adds the cart to it to enforce
// kMostOwned. An entry that is not held, or an absent game state, counts as 0.
void ShopModule::showOwnedCount(ItemKind kind, u8 id)
{
    u32 count = 0;
    if (const GameState* game = services.gameState) {
        const ByteSpan ids = game->inventoryItems(inventoryOfKind(kind));
        const ByteSpan counts = game->inventoryCounts(inventoryOfKind(kind));
        const auto slot = std::ranges::find(ids, id);
        if (slot != ids.end())
            count = counts[static_cast<size_t>(slot - ids.begin())];
    }
    ownedCount = static_cast<u16>(count);
    drawOwnedCount(count);
}

// Takes the money left after the purchase, not the cost, so nothing is subtracted here. The cart
// itself is not emptied; runBuyScreen does that when it is next entered.
void ShopModule::buyCart(s32 remaining)
{
    playSoundCue(kShopPaidCue);
    GameState* game = services.gameState;
    if (!game)
        return;
    game->setMoney(std::min(static_cast<u32>(std::max(remaining, 0)), kMostMoney));
    for (size_t i = 0; i < kStockEntries; ++i) {
        const StockEntry& entry = stock[i];
        const u8 quantity = cart[i];
        if (entry.id == 0 || quantity == 0)
            continue;
        const InventoryKind inventory = inventoryOfKind(entry.kind);
        const std::span<u8> ids = game->inventoryItems(inventory);
        const std::span<u8> counts = game->inventoryCounts(inventory);
        bool held = false;
        for (size_t s = 0; s < ids.size(); ++s) {
            if (ids[s] == entry.id) {
                // The sum is an int, so 250 + 10 is still 260 when it meets the cap and cannot
                // wrap in a byte. The cap matters when one id stands in two stock entries, since
                // each was limited on its own while choosing.
                counts[s] = static_cast<u8>(std::min(counts[s] + quantity, static_cast<s32>(kMostOwned)));
                held = true;
            }
        }
        // Runs only for an entry that topped up no slot, and held stops it at the first free one.
        for (size_t s = 0; !held && s < ids.size(); ++s) {
            if (game->isFreeSlot(inventory, s)) {
                ids[s] = entry.id;
                counts[s] = quantity;
                held = true;
            }
        }
    }
}

// Each pass draws what changed, then acts on one pad command and waits a frame. The cart is
// provisional: the game state is written only by buyCart, after a confirmed yes, so every other
// way out costs nothing.
MenuScreen ShopModule::runBuyScreen()
{
    GameState* game = services.gameState;
    const s32 money = game ? static_cast<s32>(game->money()) : 0;
    cart.fill(0);
    resetListPointer();
    s32 row = 0;
    s32 top = 0;
    s32 previousRow = kNoRow;
    s32 previousTop = kNoRow;
    s32 price = 0;
    s32 total = 0;
    // total + remaining always equals money. With 500 and two pieces at 120 they are 240 and 260.
    s32 remaining = money;
    std::array<u8, kListRows> affordable{};
    bool redraw = true;
    bool firstFrame = true;
    // The details are the face row's group: while it is hidden nothing of the list, the faces or the figures is
    // queued, only the total under the question.
    const auto hideForQuestion = [&] {
        faceRowShown = 0;
        descriptionShown = ownedCountShown = 0;
        faceBoxShown.fill(0);
        equippedMarks.clear();
        for (auto& pair : statDifferences) {
            pair[0].clear();
            pair[1].clear();
        }
        windowShown[2] = windowShown[3] = windowShown[5] = 0;
        scrollThumbShown = listPointer.shown = 0;
        shown[shop_shown::kFirstScreenCaption] = 0;
    };
    // Only the frame of the screen is switched back on here. Resetting the previous position makes
    // the next pass call drawBuyPage and showBuyDetails, which bring back the rest with the cart
    // unchanged.
    const auto showAgain = [&] {
        windowShown[2] = windowShown[3] = windowShown[5] = 1;
        scrollThumbShown = listPointer.shown = 1;
        shown[shop_shown::kFirstScreenCaption] = 1;
        previousRow = previousTop = kNoRow;
    };
    co_await suspendUntilNextFrame();
    for (;;) {
        // This has to come before the pad command is handled, because it refreshes affordable for
        // the rows now in view.
        if (top != previousTop || redraw) {
            drawBuyPage(top, remaining, affordable);
            drawScrollBar(stockCount, top);
        }
        if (row != previousRow || top != previousTop) {
            // Left and right use this price, so it must belong to the entry under the pointer
            // before either is handled.
            price = showBuyDetails(row, top);
            faceRowShown = 1;
        }
        drawListPointer(row);
        // The opening runs inside the loop so that the list and the details are already filled in
        // when the windows open. No pad command is acted on until the transition is idle.
        if (firstFrame) {
            firstFrame = false;
            if (menuFiles)
                drawTableTexts(std::span(screenCaptions).first(2), layout.listCaptions, 0);
            // The corners use the caption's width, so they are set after its text has been drawn.
            setQuadCorners(screenCaptions[0].front.corners, kCaptionX, kCaptionY, screenCaptions[0].width, kTextHeight);
            // The caption stays hidden while the windows spin in and is switched on once they
            // stand still.
            shown[shop_shown::kFirstScreenCaption] = 0;
            openWindow(2, 12, 42, 196, 116, false, true, LayerLists::kSpriteLayer, true);
            openWindow(3, 32, 14, 252, 20, false, true, LayerLists::kSpriteLayer, false);
            openWindow(5, 224, 122, 64, 36, false, true, LayerLists::kSpriteLayer, false);
            startSpinIn();
            co_await revealFaces(layout.faceX);
            drawSpriteRow(layout.buyFrames, layout.buyX, layout.buyY);
            while (transitionState != TransitionState::Idle)
                co_await suspendUntilNextFrame();
            shown[shop_shown::kFirstScreenCaption] = 1;
        }
        if (redraw) {
            drawMoneyLines(static_cast<u32>(money), static_cast<u32>(total), static_cast<u32>(remaining));
            // Cleared only here because the list above and the money lines both depend on it.
            redraw = false;
        }
        // Recorded before the command is handled; afterwards a move, or the reset in showAgain,
        // would be overwritten and the details would stay as they were.
        previousRow = row;
        previousTop = top;
        const size_t e = static_cast<size_t>(top + row);
        const bool inStock = e < kStockEntries && stock[e].id != 0;
        // A break inside the switch leaves only the switch, so this carries the wish to leave out
        // to the loop.
        bool ends = false;
        switch (padCommand) {
        case kRight:
            // Owned pieces and those in the cart count together against kMostOwned: 3 owned and 2
            // chosen count as 5.
            if (inStock && affordable[static_cast<size_t>(row)] && ownedCount + cart[e] < kMostOwned) {
                ++cart[e];
                total += price;
                remaining -= price;
                redraw = true;
            }
            break;
        case kLeft:
            if (e < kStockEntries && cart[e] > 0) {
                --cart[e];
                total -= price;
                remaining += price;
                redraw = true;
            }
            break;
        case kDown:
        case kUp: moveInList(padCommand, row, top, stockCount); break;
        case kConfirm:
        case kCancel: {
            const bool confirming = padCommand == kConfirm;
            // Confirming goes on to the question only if confirmChosen accepts the total.
            // Cancelling with a total of 0 leaves without asking, and with anything chosen it asks
            // first.
            if (confirming ? !confirmChosen(static_cast<u32>(total)) : total == 0) {
                if (!confirming) {
                    co_await suspendUntilNextFrame();
                    ends = true;
                }
                break;
            }
            hideForQuestion();
            u8 answer = 0;
            co_await askAboutTotal(confirming, static_cast<u32>(total), kPurchaseQuestion, kStopBuyingQuestion, answer);
            // 1 means yes to either question: after confirm it pays, after cancel it leaves and
            // the cart is dropped. Any other answer returns to the list.
            if (answer == 1) {
                if (confirming)
                    buyCart(remaining);
                ends = true;
            } else {
                showAgain();
            }
            co_await hideChoiceCursors();
            break;
        }
        default: break;
        }
        if (ends)
            break;
        co_await suspendUntilNextFrame();
    }
    ownedCountShown = 0;
}

} // namespace corvath
