// The items screen: the inventory's items sixteen at a time in two scrolling columns, the highlighted one's name,
// count, help and category labels, and reordering by picking one entry and confirming on another. Confirming on the
// picked entry again uses the item.
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/items/MenuRecords.h"
#include "menufiles/MenuFiles.h"
#include "text/tables/KernelNameTables.h"

namespace corvath {

namespace {

using namespace main_command;

constexpr s32 kItemNamesTable = 22;
// The cap is written back to the inventory, so it bounds the stored count as well as the drawn
// one. Two digit codes are all a count gets.
constexpr u8 kMostCount = 99;
// Stands for "none" in three variables of runItemsScreen: the picked entry, the scroll last drawn
// and the cell last drawn.
constexpr u8 kNoPick = 255;
constexpr u16 kBlankCode = 195;
// Digit d has the code 16 + d, so 7 is drawn with code 23.
constexpr u16 kFirstDigitCode = 16;
constexpr s32 kTextHeight = 13;
constexpr s32 kShadedRows = 128;
constexpr u8 kFullColourStyle = 0x80;
// dimItemsView compares a name's vertex colour with this to tell the cells that were drawn dimmed,
// so it has to stay equal to the grey those cells are given.
constexpr Rgb kDimmedColour = Rgb::grey(32);

constexpr s32 kListWindow = 3;
constexpr s32 kDetailsWindow = 4;
constexpr s32 kLabelRow = 4;
constexpr s32 kLabelCount = 8;
/// Scroll bar units: a hundredth of a pixel per scroll row.
constexpr u32 kScrollTravel = 4200;
// The thumb's 74 pixels and the 42 pixels it can travel (4200 hundredths) add up to the 116 of
// kWholeThumb, so at the last scroll row its lower end lies where the unscrollable thumb ends.
constexpr s32 kScrollingThumb = 74;
constexpr s32 kWholeThumb = 116;
constexpr s32 kHelpImageX = 320;
constexpr s32 kHelpImageY = 78;

// The low part of the style given to setCellShaded; kFullColourStyle is added on top, which gives
// 0x81 and 0x82 for a usable item and 1 and 2 for a dimmed one.
enum class NameStyle : u8 { Name = 1, Count = 2 };

// A scroll step is one row, which is two entries: at scroll 3, cell 5 shows entry 11. Even cells
// are the left column, odd ones the right.
s32 entryOf(s32 scroll, s32 cell)
{
    return 2 * scroll + cell;
}

// Undoes a cell's dimmed look on a copied sprite: both the blending bit and the colour have to go,
// since either alone would still change how the text is drawn.
void makeOpaque(GpuPrimitive& quad)
{
    quad.command &= static_cast<u8>(~gpu::kSemiTransparent);
    quad.setColour(kNeutralColour);
}

} // namespace

// Without menu files the span is empty, which readMenuRecord turns into no record: the item then
// counts as unusable and gets no labels.
ByteSpan MainMenu::itemRecord(u8 id) const
{
    return menuFiles ? menuFiles->item(id) : ByteSpan{};
}

// Has to run before runItemsScreen measures the list: a list that fits in the window sets no
// largestScroll there and relies on the value that the cleared view gives it.
void MainMenu::resetItemsView()
{
    placeCornerMarkers(2);
    if (menuFiles)
        drawTableTexts(labelSprites, menuFiles->mainTables.etherLabelTexts.span().first(kLabelCount), kLabelRow);
    itemsView = {};
}

// Draws the visible cells and tidies the inventory on the way. The spans are writable views, so
// clearing half-empty entries and capping counts changes the game's own data, but only for entries
// that come into view.
void MainMenu::drawItemCells(s32 scroll)
{
    GameState* game = services.gameState;
    if (!game || !menuFiles)
        return;
    const std::span<u8> ids = game->inventoryItems(InventoryKind::Items);
    const std::span<u8> counts = game->inventoryCounts(InventoryKind::Items);
    const KernelNameTables* names = services.text.nameTables;
    for (s32 i = 0; i < ItemsView::kCellCount; ++i) {
        const size_t cell = static_cast<size_t>(i);
        const size_t e = static_cast<size_t>(entryOf(scroll, i));
        // Cleared before the checks below, since each of them skips the rest of the pass and the
        // cell would otherwise keep showing the item from the previous scroll.
        itemsView.cellShown[cell] = 0;
        if (e >= ids.size() || e >= counts.size())
            continue;
        // An entry is either wholly filled or wholly empty: an id of 0 clears the count here, and
        // a count of 0 clears the id below. The gap stays where it is; later entries do not move
        // up.
        if (ids[e] == 0) {
            counts[e] = 0;
            continue;
        }
        if (counts[e] == 0) {
            ids[e] = 0;
            continue;
        }
        // A count of 120 would give a tens value of 12 and the code 28, which is no digit's code;
        // capped first, it becomes 99.
        counts[e] = std::min(counts[e], kMostCount);
        // Each cell's image is its own: an image kept from the cell before would show that cell's glyphs too.
        std::fill(textImageMedium.pixels.begin(), textImageMedium.pixels.end(), u16{0});
        TextSprite& name = itemsView.names[cell];
        TextSprite& count = itemsView.counts[cell];
        // Name and count are rendered into the same image, which is why the single upload comes
        // after both.
        name.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium,
                                                     names ? names->message(kItemNamesTable, ids[e]) : ByteSpan{}, 0));
        // A count below ten keeps its place with a blank in front: 7 becomes 195, 23, while 47
        // becomes 20, 23.
        const std::array<u16, 2> digits{counts[e] < 10 ? kBlankCode
                                                       : static_cast<u16>(kFirstDigitCode + counts[e] / 10),
                                        static_cast<u16>(kFirstDigitCode + counts[e] % 10)};
        // The buffer is shared from cell to cell; without the clear, the digits of the earlier
        // cells would come before this one's.
        codeBuffer.clear();
        encodeTextCodes(services.text, digits, codeBuffer);
        codeBuffer.push_back(0);
        count.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, codeBuffer, 1));
        const bool right = i % 2 != 0;
        // The place in video memory follows the cell, not the entry, so scrolling overwrites the
        // same sixteen places. Cell 5 is in the right column of row 2: x 408, y 128 + 26 = 154.
        textImageMedium.rect = VramRect::of(right ? 408 : 384, 128 + kTextHeight * (i / 2), 40, kTextHeight);
        loadImage(textImageMedium, SourceKind::Text);

        // Flags 0xA0 with parameter 0 give a dimmed item, with any other parameter one in full
        // colour; without the 0x80 bit, or without a record, it is dimmed whatever the parameter.
        const std::optional<ItemTableRecord> record = readMenuRecord<ItemTableRecord>(itemRecord(ids[e]));
        const bool full = record && record->usable(request.parameter);
        const u8 style = full ? kFullColourStyle : 0;
        name.setCellShaded(i, kShadedRows, static_cast<u8>(style + static_cast<u8>(NameStyle::Name)));
        count.setCellShaded(i, kShadedRows, static_cast<u8>(style + static_cast<u8>(NameStyle::Count)));
        // Rows are 16 pixels apart on screen but 13 in video memory. Cell 5 is drawn at y 46, with
        // its name at x 176 and its count at x 280.
        const s32 y = 14 + 16 * (i / 2);
        setQuadCorners(name.front.corners, right ? 176 : 40, y, name.width, kTextHeight);
        setQuadCorners(count.front.corners, right ? 280 : 144, y, count.width, kTextHeight);
        name.flip(*this);
        count.flip(*this);
        itemsView.cellShown[cell] = 1;
    }
    // Reached only with a game and the menu files present; until then queueItemsView draws
    // nothing.
    shown[main_shown::kItemsList] = 1;
}

// Copies the cell's sprites from the list, so drawItemCells must already have run for the same
// scroll; otherwise the name and count would be those of another entry.
void MainMenu::drawItemDetails(s32 cell, s32 scroll)
{
    GameState* game = services.gameState;
    const ByteSpan ids = game ? game->inventoryItems(InventoryKind::Items) : ByteSpan{};
    const size_t e = static_cast<size_t>(entryOf(scroll, cell));
    // An entry past the end of the inventory is treated like an empty one, so the cursor may rest
    // on a cell without an item.
    const u8 id = e < ids.size() ? ids[e] : 0;
    if (id == 0 || !menuFiles) {
        hideTextSlots(main_shown::kFirstLabelSprite, kLabelCount);
        itemsView.detailsShown = 0;
        return;
    }
    std::fill(helpImage.pixels.begin(), helpImage.pixels.end(), u16{0});
    TextSprite& help = itemsView.details[2];
    help.width = static_cast<u8>(renderTextImage(helpLine, helpImage, menuFiles->helpTexts[0].message(id), 0));
    helpImage.rect = VramRect::of(kHelpImageX, kHelpImageY, 60, kTextHeight);
    loadImage(helpImage, SourceKind::Text);
    help.setCell(0, 0);
    help.flip(*this);
    setQuadTextureRect(help.front, 0, kHelpImageY, help.width, kTextHeight);
    setQuadCorners(help.front.corners, 28, 161, help.width, kTextHeight);

    const size_t c = static_cast<size_t>(cell);
    TextSprite& name = itemsView.details[0];
    TextSprite& count = itemsView.details[1];
    // The whole sprite is copied, so the details reuse the glyphs already uploaded for the cell;
    // only the corners and the colour are changed afterwards.
    name = itemsView.names[c];
    count = itemsView.counts[c];
    name.flip(*this);
    count.flip(*this);
    setQuadCorners(name.front.corners, 16, 147, name.width, kTextHeight);
    setQuadCorners(count.front.corners, count.width == 16 ? 124 : 120, 147, count.width, kTextHeight);
    // A dimmed item's details are shown undimmed.
    makeOpaque(name.front);
    makeOpaque(count.front);

    // Only the labels of this item are switched on below, so those of the item before have to be
    // hidden first.
    hideTextSlots(main_shown::kFirstLabelSprite, kLabelCount);
    const std::optional<ItemTableRecord> record = readMenuRecord<ItemTableRecord>(itemRecord(id));
    if (record && record->flags >= ItemTableRecord::kFirstLabelledFlags) {
        // The entries are the x of each of the eight labels, followed at index 8 by the y they
        // share. The first category gives label 0 to 2 and the second 3 to 6, so the two never
        // fall on the same sprite: attributes 0x4002 show labels 2 and 5.
        const auto& places = menuFiles->mainTables.block151236;
        for (const s32 label : {firstCategoryLabel(record->attributes), secondCategoryLabel(record->attributes)}) {
            TextSprite& sprite = labelSprites[static_cast<size_t>(label)];
            sprite.flip(*this);
            setQuadCorners(sprite.front.corners, places.at<s32>(static_cast<size_t>(label)), places.at<s32>(8),
                           sprite.width, kTextHeight);
            makeOpaque(sprite.front);
            shown[main_shown::kFirstLabelSprite + static_cast<size_t>(label)] = 1;
        }
    }
    itemsView.detailsShown = 1;
}

// Tints the front and the back of every sprite, so the look does not change back when a sprite
// flips. Passing false takes the tint off again.
void MainMenu::dimItemsView(bool dim)
{
    const s32 mode = dim ? 1 : 0;
    tintWindowFrame(kListWindow, dim);
    tintWindowFrame(kDetailsWindow, dim);
    const auto tint = [&](TextSprite& sprite) {
        tintPrimitive(sprite.front, mode);
        tintPrimitive(sprite.back, mode);
    };
    tintPrimitive(listCursors[2].quad, mode);
    for (size_t cell = 0; cell < ItemsView::kCellCount; ++cell) {
        // A cell drawn dimmed stays as it is.
        if (itemsView.names[cell].front.vertices[0].colour == kDimmedColour)
            continue;
        tint(itemsView.names[cell]);
        tint(itemsView.counts[cell]);
    }
    tintPrimitive(listCursors[0].quad, mode);
    tintPrimitive(listCursors[1].quad, mode);
    for (TextSprite& sprite : itemsView.details)
        tint(sprite);
    for (TextSprite& sprite : labelSprites)
        tint(sprite);
}

// Queues only what the last drawing marked as shown; sprites of skipped cells still hold old
// contents and must not reach the layer.
void MainMenu::queueItemsView()
{
    if (!shown[main_shown::kItemsList])
        return;
    for (size_t cell = 0; cell < ItemsView::kCellCount; ++cell) {
        if (itemsView.cellShown[cell] != 1)
            continue;
        transformEntry(itemsView.names[cell].front, true, LayerLists::kSpriteLayer);
        transformEntry(itemsView.counts[cell].front, true, LayerLists::kSpriteLayer);
    }
    if (itemsView.detailsShown == 1) {
        for (TextSprite& sprite : itemsView.details)
            transformEntry(sprite.front, true, LayerLists::kSpriteLayer);
    }
}

// Needed after runItemsScreen, which returns with both windows, the list and the scroll bar still
// up and has hidden only its cursors and labels.
void MainMenu::closeItemsScreen()
{
    shown[main_shown::kScrollBar] = 0;
    closeWindow(kListWindow);
    closeWindow(kDetailsWindow);
    shown[main_shown::kItemsList] = 0;
}

// Runs one pass per frame until cancel is pressed with nothing picked, and writes `result` only
// then. The caller's variable therefore has to outlive the suspended screen.
MenuScreen MainMenu::runItemsScreen(u8& result)
{
    resetItemsView();
    GameState* game = services.gameState;
    // These views are taken once and used across all the frames that follow, so the inventory's
    // storage must stay in place while the screen is open.
    const std::span<u8> ids = game ? game->inventoryItems(InventoryKind::Items) : std::span<u8>{};
    const std::span<u8> counts = game ? game->inventoryCounts(InventoryKind::Items) : std::span<u8>{};
    // The index of the last filled entry rather than a count of items: gaps before it take up
    // cells too, and have to be reachable by scrolling.
    s32 last = 0;
    for (size_t e = 0; e < ids.size(); ++e) {
        if (ids[e] != 0)
            last = static_cast<s32>(e);
    }
    if (last >= ItemsView::kCellCount) {
        // Enough rows to bring the last entry into view: with 16 cells, a last entry of 16 or 17
        // gives 1 and 18 gives 2. It is at least 1, so the division below is never by zero. It is
        // worked out once, and using or moving items does not change it.
        itemsView.largestScroll = (last - ItemsView::kCellCount) / 2 + 1;
        itemsView.scrollStep = static_cast<u16>(kScrollTravel / static_cast<u32>(itemsView.largestScroll));
        itemsView.thumbHeight = kScrollingThumb;
    } else {
        itemsView.thumbHeight = kWholeThumb;
    }
    const s32 largest = itemsView.largestScroll;
    resetListCursor(0);
    resetListCursor(1);
    s32 cell = 0;
    s32 scroll = 0;
    // An index into the whole list, unlike `cell`, which is a place in the window; the pick
    // therefore stays on its item while the list scrolls.
    s32 picked = kNoPick;
    s32 drawnScroll = kNoPick;
    s32 drawnCell = kNoPick;
    bool firstFrame = true;
    co_await suspendUntilNextFrame();
    for (;;) {
        // Cells are drawn before the details, which copy from them.
        if (scroll != drawnScroll) {
            drawItemCells(scroll);
            // With 4 scroll rows the step is 1050, so scroll 2 puts the thumb 21 pixels down, at y
            // 39.
            drawScrollBar(12, 18 + scroll * itemsView.scrollStep / 100, itemsView.thumbHeight);
            drawnScroll = scroll;
        }
        drawListCursor(cell, scroll, 0, 0);
        if (cell != drawnCell) {
            drawItemDetails(cell, scroll);
            drawnCell = cell;
        }
        // The windows open only after the first cells and details are drawn, and the loop waits
        // here until the panels have slid away before it handles a command.
        if (firstFrame) {
            openWindow(kListWindow, 12, 10, 292, 132, false, true, 4, true);
            openWindow(kDetailsWindow, 8, 143, 304, 34, false, true, 4, false);
            startSpinIn();
            co_await slidePartyPanels(false, false);
            firstFrame = false;
        }
        drawListCursor(picked, scroll, 1, 1);
        // Relies on the directions being numbered up to kUp in main_command. It is taken before
        // the switch because using an item can suspend for many frames, after which padCommand may
        // be another.
        const bool moves = padCommand <= kUp || padCommand == kR1 || padCommand == kL1;
        switch (padCommand) {
        case kRight:
            if (cell < ItemsView::kCellCount - 1)
                ++cell;
            else if (scroll < largest) {
                ++scroll;
                // The next entry after cell 15 is the left cell of the new bottom row: at scroll 0
                // that is entry 16, which at scroll 1 is cell 14.
                cell = ItemsView::kCellCount - 2;
            }
            break;
        case kDown:
            if (cell < ItemsView::kCellCount - 2)
                cell += 2;
            else if (scroll < largest)
                ++scroll;
            break;
        case kLeft:
            if (cell > 0)
                --cell;
            else if (scroll > 0) {
                --scroll;
                // The mirror case: the entry before cell 0 is the right cell of the new top row,
                // so from scroll 1 the cursor goes to entry 1.
                cell = 1;
            }
            break;
        case kUp:
            if (cell > 1)
                cell -= 2;
            else if (scroll > 0)
                --scroll;
            break;
        // Eight rows are a full window; the cursor keeps its cell, and a shorter remainder stops
        // at the last row.
        case kR1: scroll = std::min(scroll + 8, largest); break;
        case kL1: scroll = std::max(scroll - 8, 0); break;
        case kConfirm: {
            const s32 e = entryOf(scroll, cell);
            if (picked == kNoPick) {
                picked = e;
            } else if (e == picked) {
                u8 used = 0;
                co_await startItemUse(scroll, cell, used);
                if (used) {
                    // Neither scroll nor cell has changed, so the loop would not redraw by itself
                    // and the list would keep the old count.
                    drawItemCells(scroll);
                    drawItemDetails(cell, scroll);
                }
                picked = kNoPick;
            } else {
                const size_t a = static_cast<size_t>(e);
                const size_t b = static_cast<size_t>(picked);
                // The cursor can stand on a cell past the end of the inventory, where a swap would
                // write outside the spans; the pick is then just dropped. Swapping with an empty
                // entry inside it moves the item there.
                if (a < ids.size() && b < ids.size() && a < counts.size() && b < counts.size()) {
                    std::swap(ids[a], ids[b]);
                    std::swap(counts[a], counts[b]);
                }
                picked = kNoPick;
                drawItemCells(scroll);
                drawItemDetails(cell, scroll);
            }
            break;
        }
        case kCancel:
            // The first cancel only lets go of the picked entry; leaving takes another.
            if (picked != kNoPick) {
                picked = kNoPick;
                break;
            }
            shown[main_shown::kCursorLists] = 0;
            shown[main_shown::kListCursor0] = shown[main_shown::kListCursor1] = 0;
            hideTextSlots(main_shown::kFirstLabelSprite, kLabelCount);
            result = 1;
            co_return;
        default: break;
        }
        // A scroll can leave the cursor on the same cell over another entry, as down does from the
        // bottom row, so the details are redrawn after every move and not only when the cell
        // changes.
        if (moves)
            drawnCell = kNoPick;
        co_await suspendUntilNextFrame();
    }
}

} // namespace corvath
