// The sell screens: the menu of four categories (items, weapons, accessories, and the accessories a chosen
// character wears), the choice of that character, and the sell list, where quantities are picked as in the buy
// screen and the items leave for half their price.
#include "kernel/state/CharacterRecord.h"
#include "kernel/state/Equipment.h"
#include "kernel/state/GameState.h"
#include "menu/modules/shop/ShopModule.h"
#include "menufiles/MenuFiles.h"

#include <algorithm>

namespace corvath {

namespace {

using namespace shop_command;

// Category 0 has no inventory behind it: its list is built from one character's accessory slots.
constexpr s32 kWornAccessories = 0;
constexpr s32 kCategoryPage = 1;
constexpr u8 kSaleQuestion = 149;
constexpr u8 kStopSellingQuestion = 146;
constexpr u8 kWhoseAccessoriesQuestion = 152;
constexpr size_t kFirstDescriptionTable = 8;
constexpr u8 kCannotBeSold = 0x10;
constexpr size_t kItemFlagsAt = 6;
constexpr s32 kNoRow = 255;
constexpr s32 kCaptionImageRow = 2;
constexpr s32 kCaptionSlots = 4;
// Room for the three accessory slots of a character; the places left over hold id 0 and are
// skipped when the list is built.
constexpr size_t kWornSourceLength = 8;

/// The inventory and the kind that a category lists, by the category cursor.
ItemKind kindOfCategory(s32 category)
{
    // Category 1 is the accessory inventory. Category 0 never gets here from runSellCategory,
    // which sends it to chooseWearer.
    switch (category) {
    case 3: return ItemKind::Item;
    case 2: return ItemKind::Weapon;
    default: return ItemKind::Accessory;
    }
}

// A slot is empty by any one of these signs. sellChosen leaves kNoItem with a count of 0 in an
// inventory slot it has emptied, so such a slot is not listed again.
bool isEmptySlot(u8 id, u8 count)
{
    return id == 0 || id == kNoItem || count == 0;
}

} // namespace

// Runs the category menu until cancel. A chosen category is awaited in full, after which the loop
// carries on with the same cursor, so several sales can follow one another.
MenuScreen ShopModule::runSellMenu()
{
    categoryCursor = kCategoryCount - 1;
    // -1 matches no category, so the first pass draws the page and places the label.
    lastDrawnCategory = -1;
    categoryEntries = kCategoryCount;
    // A frame passes first, so that the confirm which opened this menu is not taken as a choice in
    // it.
    co_await suspendUntilNextFrame();
    drawTableTexts(std::span(entryCaptions).first(kCaptionSlots), layout.categoryCaptions, kCaptionImageRow);
    startSpinIn();
    revealOneByOne = 1;
    // The labels show while they come, one more each frame.
    shown[shop_shown::kPageLabels] = 1;
    co_await startCommandPageReveal(kCategoryPage);
    for (;;) {
        if (categoryCursor != lastDrawnCategory) {
            // The sell categories follow the top menu's three entries in the pointer tables, so
            // category 0 uses place 3 and category 3 uses place 6.
            placeEntryLabel(entryCaptions, layout.categoryCaptionX, static_cast<s32>(shop_shown::kFirstEntryCaption),
                            kCaptionSlots, categoryCursor, ShopLayout::kFirstCategoryPlace);
            selection = categoryCursor;
            entryCount = categoryEntries;
            drawCommandPage(kCategoryPage);
            lastDrawnCategory = categoryCursor;
        }
        switch (padCommand) {
        // Down lowers the index and wraps: from 3 it goes 2, 1, 0 and back to 3. Up runs the other
        // way.
        case kDown: categoryCursor = categoryCursor == 0 ? categoryEntries - 1 : categoryCursor - 1; break;
        case kUp: categoryCursor = categoryCursor == categoryEntries - 1 ? 0 : categoryCursor + 1; break;
        case kConfirm:
            playSoundCue(menu_cue::kConfirm);
            co_await runSellCategory(categoryCursor);
            // The category's screens took the labels away, so the page is drawn again even though
            // the cursor has not moved.
            lastDrawnCategory = -1;
            break;
        case kCancel:
            hideCommandLists();
            shown[shop_shown::kPageLabels] = 0;
            hideTextSlots(static_cast<s32>(shop_shown::kFirstEntryCaption), kCaptionSlots);
            co_return;
        default: break;
        }
        co_await suspendUntilNextFrame();
    }
}

// Clears the menu away, runs the chosen list and puts the menu's captions back. runSellMenu
// redraws the page itself afterwards.
MenuScreen ShopModule::runSellCategory(s32 category)
{
    hideCommandLists();
    shown[shop_shown::kPageLabels] = 0;
    hideTextSlots(static_cast<s32>(shop_shown::kFirstEntryCaption), kCaptionSlots);
    // Stays true for the inventory categories. chooseWearer sets it to whether a sell list was
    // run, and clearScreen is told which it was.
    bool done = true;
    if (category == kWornAccessories) {
        co_await chooseWearer(done);
    } else if (GameState* game = services.gameState) {
        const ItemKind kind = kindOfCategory(category);
        // The spans look straight into the game's inventory, so what sellChosen writes through
        // them is the sale itself.
        co_await runSellList(game->inventoryItems(inventoryOfKind(kind)), game->inventoryCounts(inventoryOfKind(kind)),
                             kind, true, 0);
    }
    clearScreen(done, false);
    shown[shop_shown::kPageLabels] = 1;
    shown[3] = shown[4] = 1;
    drawTableTexts(std::span(entryCaptions).first(kCaptionSlots), layout.categoryCaptions, kCaptionImageRow);
}

// Sets chosen to true only after a sell list has run; cancelling or having no game state leaves it
// false. The reference must outlive the coroutine, which holds because runSellCategory awaits it.
MenuScreen ShopModule::chooseWearer(bool& chosen)
{
    chosen = false;
    co_await revealFaces(layout.faceX);
    co_await showMessage(kWhoseAccessoriesQuestion);
    const std::vector<u8> characters = presentCharacters();
    const s32 faces = static_cast<s32>(characters.size());
    s32 n = 0;
    s32 boxed = -1;
    for (;;) {
        if (n != boxed) {
            faceBoxShown.fill(0);
            // The characters are not limited to the boxed faces here, so a face beyond them can be
            // chosen but shows no box.
            if (n < kBoxedFaces)
                faceBoxShown[static_cast<size_t>(n)] = 1;
            boxed = n;
        }
        // Left and right wrap around: with three faces, right from 2 gives 0 and left from 0 gives
        // 2. With no faces only cancel leads out, so characters is never indexed while empty.
        const u8 command = padCommand;
        if (command == kRight && faces > 0)
            n = n + 1 >= faces ? 0 : n + 1;
        else if (command == kLeft && faces > 0)
            n = n == 0 ? faces - 1 : n - 1;
        else if (command == kCancel || (command == kConfirm && faces > 0))
            break;
        co_await suspendUntilNextFrame();
    }
    // Read before closeMessage is awaited, since padCommand may change in the frames that pass
    // there.
    const bool confirmed = padCommand == kConfirm;
    if (confirmed)
        playSoundCue(menu_cue::kConfirm);
    co_await closeMessage();
    if (!confirmed || !services.gameState)
        co_return;
    const u8 c = characters[static_cast<size_t>(n)];
    std::array<u8, kWornSourceLength> ids{};
    std::array<u8, kWornSourceLength> counts{};
    counts.fill(1);
    size_t listed = 0;
    // Packs the worn accessories to the front: slots 5, 0 and 9 become ids 5 and 9 followed by
    // zeros. Each counts as one piece, and a doubled accessory gives two entries.
    for (const u8 id : services.gameState->character(c).accessoryIndices) {
        if (id != 0)
            ids[listed++] = id;
    }
    // The arrays live in this coroutine's frame and stay valid while the list is awaited. They are
    // only a copy: a sale of worn accessories changes the character's record instead.
    co_await runSellList(ids, counts, ItemKind::Accessory, false, c);
    chosen = true;
}

// The number on a row is what would be left, and the count beside it is what has been chosen, so
// both must be redrawn after each change.
void ShopModule::drawSellPage(s32 top)
{
    clearRowImages();
    // One list holds one kind, so the first element speaks for all of them.
    const ItemKind kind = sellList.kinds.empty() ? ItemKind::Item : static_cast<ItemKind>(sellList.kinds[0]);
    for (s32 i = 0; i < kListRows; ++i) {
        const size_t row = static_cast<size_t>(i);
        rowCounts[row].clear();
        const size_t e = static_cast<size_t>(top + i);
        if (e >= sellList.listed || sellList.ids[e] == 0) {
            rows[row].shown = 0;
            continue;
        }
        drawListRow(i, itemName(sellList.ids[e], kind), sellList.remaining[e], shop_style::kName, shop_style::kNumber);
        if (sellList.chosen[e] > 0)
            drawRowCount(i, shop_marker::kSelling, sellList.chosen[e]);
    }
}

// Returns the price of one piece, which runSellList uses until the pointer moves. Id 0, as found
// past the end of the list, switches the description and the price off.
s32 ShopModule::showSellDetails(u8 id, ItemKind kind)
{
    const ByteSpan record = itemRecord(id, kind);
    const size_t table = kFirstDescriptionTable + static_cast<size_t>(kind);
    drawDescription(menuFiles ? menuFiles->helpTexts[table].message(id) : ByteSpan{});
    const u16 price = salePriceOf(record, kind);
    drawSalePrice(price);
    descriptionShown = salePriceShown = id != 0;
    drawWearers(equipMaskOf(record, kind), equippedMask(id, kind));
    return price;
}

// newMoney is the new balance, not the gain. The spans must be the ones runSellList built its list
// from, because sourceSlots indexes into them.
void ShopModule::sellChosen(u32 newMoney, std::span<u8> sourceIds, std::span<u8> sourceCounts, bool fromInventory,
                            u8 character)
{
    playSoundCue(kShopPaidCue);
    GameState* game = services.gameState;
    if (!game)
        return;
    game->setMoney(std::min(newMoney, kMostMoney));
    for (size_t i = 0; i < sellList.listed; ++i) {
        const u8 id = sellList.ids[i];
        const u8 quantity = sellList.chosen[i];
        if (id == 0 || quantity == 0)
            continue;
        if (fromInventory) {
            // Only the slot the entry was listed from pays, so two stacks of one item never both lose it.
            const size_t slot = sellList.sourceSlots[i];
            // Taking the smaller of the two keeps the byte from wrapping below 0. A slot of 3 that
            // sells 2 keeps 1; one that sells all 3 is marked kNoItem next.
            sourceCounts[slot] = static_cast<u8>(sourceCounts[slot] - std::min(quantity, sourceCounts[slot]));
            if (sourceCounts[slot] == 0)
                sourceIds[slot] = kNoItem;
            continue;
        }
        std::array<u8, 3>& worn = game->character(character).accessoryIndices;
        // Clears one slot for each entry. With 7 worn twice and both sold, the first entry clears
        // the first slot, and the second entry then finds the other.
        if (const auto slot = std::ranges::find(worn, id); slot != worn.end())
            *slot = 0;
    }
    // Done once, after the last slot is cleared, so that it works from the final set of
    // accessories. Inventory sales leave what is worn alone and skip it.
    if (!fromInventory && services.shopFixes.shopSaleRecomputesEquipment && menuFiles)
        applyEquipmentEffects(*game, character, menuFiles->equipment);
}

// Builds a compact list from the source slots, lets quantities move between remaining and chosen,
// and touches the game state only through sellChosen. The source spans must stay valid and in the
// same order until it returns.
MenuScreen ShopModule::runSellList(std::span<u8> ids, std::span<u8> counts, ItemKind kind, bool fromInventory,
                                   u8 character)
{
    const size_t length = std::min(ids.size(), counts.size());
    sellList = {};
    // The columns are sized for the whole source, while listed counts the entries in use. The
    // places after listed keep id 0 and are not sellable.
    for (Bytes* column : {&sellList.ids, &sellList.remaining, &sellList.chosen})
        column->assign(length, 0);
    sellList.sourceSlots.assign(length, 0);
    sellList.kinds.assign(length, static_cast<u8>(kind));
    sellList.sellable.assign(length, false);
    for (size_t s = 0; s < length; ++s) {
        if (isEmptySlot(ids[s], counts[s]))
            continue;
        const ByteSpan record = itemRecord(ids[s], kind);
        // Only items are tested for the flag; weapons and accessories are listed whatever that
        // byte holds.
        if (kind == ItemKind::Item && kItemFlagsAt < record.size() && (record[kItemFlagsAt] & kCannotBeSold))
            continue;
        const size_t at = sellList.listed++;
        sellList.ids[at] = ids[s];
        sellList.remaining[at] = counts[s];
        sellList.sellable[at] = true;
        // Keeps the way back to the source. Ids 4, 0 and 9 with counts 2, 0 and 5 are listed as 4
        // and 9 with source slots 0 and 2.
        sellList.sourceSlots[at] = s;
    }
    resetListPointer();
    GameState* game = services.gameState;
    const u32 money = game ? game->money() : 0;
    const s32 listed = static_cast<s32>(sellList.listed);
    s32 row = 0;
    s32 top = 0;
    s32 previousRow = kNoRow;
    s32 previousTop = kNoRow;
    s32 price = 0;
    u32 total = 0;
    // after is always money + total. sellChosen receives it as the new balance and caps it there.
    u32 after = money;
    bool redraw = true;
    bool firstFrame = true;
    const auto hideForQuestion = [&] {
        faceRowShown = 0;
        descriptionShown = salePriceShown = 0;
        faceBoxShown.fill(0);
        equippedMarks.clear();
        windowShown[2] = windowShown[3] = 0;
        scrollThumbShown = listPointer.shown = 0;
    };
    const auto showAgain = [&] {
        windowShown[2] = windowShown[3] = 1;
        scrollThumbShown = listPointer.shown = 1;
        // An impossible position makes the next pass redraw the page and the details that
        // hideForQuestion switched off.
        previousRow = previousTop = kNoRow;
    };
    co_await suspendUntilNextFrame();
    for (;;) {
        if (top != previousTop || redraw) {
            drawSellPage(top);
            drawScrollBar(listed, top);
        }
        const size_t e = static_cast<size_t>(top + row);
        if (row != previousRow || top != previousTop) {
            // This also covers an empty list: its first place has id 0, so no description or price
            // is shown.
            price = showSellDetails(e < length ? sellList.ids[e] : 0, kind);
            faceRowShown = 1;
        }
        drawListPointer(row);
        if (firstFrame) {
            firstFrame = false;
            openWindow(2, 12, 42, 196, 116, false, true, LayerLists::kSpriteLayer, true);
            openWindow(3, 32, 14, 252, 20, false, true, LayerLists::kSpriteLayer, false);
            startSpinIn();
            // For worn accessories the faces were already revealed by chooseWearer, so they are
            // not brought in a second time.
            if (fromInventory)
                co_await revealFaces(layout.faceX);
            while (transitionState != TransitionState::Idle)
                co_await suspendUntilNextFrame();
            drawSpriteRow(layout.sellFrames, layout.sellX, layout.sellY);
        }
        if (redraw) {
            drawMoneyLines(money, total, after);
            redraw = false;
        }
        // Taken before the switch, so that a move or a reset by showAgain is noticed on the next
        // pass.
        previousRow = row;
        previousTop = top;
        const bool sellable = e < length && sellList.sellable[e];
        bool ends = false;
        switch (padCommand) {
        case kRight:
            // A press moves one piece from remaining to chosen, so their sum stays the slot's
            // count. From 5 pieces at 50 each, three presses give 2 remaining, 3 chosen and a
            // total of 150.
            if (sellable && sellList.remaining[e] > 0) {
                ++sellList.chosen[e];
                --sellList.remaining[e];
                total += static_cast<u32>(price);
                after += static_cast<u32>(price);
                redraw = true;
            }
            break;
        case kLeft:
            if (sellable && sellList.chosen[e] > 0) {
                --sellList.chosen[e];
                ++sellList.remaining[e];
                total -= static_cast<u32>(price);
                after -= static_cast<u32>(price);
                redraw = true;
            }
            break;
        case kDown:
        case kUp: moveInList(padCommand, row, top, listed); break;
        case kConfirm:
        case kCancel: {
            const bool confirming = padCommand == kConfirm;
            // Cancelling with a total of 0 leaves at once, while a confirm that confirmChosen
            // turns down stays in the list.
            if (confirming ? !confirmChosen(total) : total == 0) {
                ends = !confirming;
                break;
            }
            hideForQuestion();
            u8 answer = 0;
            co_await askAboutTotal(confirming, static_cast<u32>(total), kSaleQuestion, kStopSellingQuestion, answer);
            // Yes after confirm sells, and yes after cancel leaves with nothing sold, since the
            // choices live only in sellList.
            if (answer == 1) {
                if (confirming)
                    sellChosen(after, ids, counts, fromInventory, character);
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
            co_return;
        co_await suspendUntilNextFrame();
    }
}

} // namespace corvath
