// The animated list cursors that the lists of the main Menu's screens point with, and the scroll bar, which is the
// third cursor's quad.
#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

// The phase is added to this number, so phases 0 to 4 pick frames 347 to 351.
constexpr int kFirstCursorFrame = 347;
constexpr s32 kRestPhase = 4;
/// The phase steps on every sixth draw.
constexpr u8 kFramesPerPhase = 5;
constexpr int kScrollBarFrame = 263;
constexpr s32 kScrollBarWidth = 8;
constexpr s32 kFullScale = 4096;
constexpr size_t kScrollBarCursor = 2;

} // namespace

// The shown flags of the three cursors are 80, 81 and 73, which is no unbroken run, so a table
// maps them. The index is not checked: `n` must be 0, 1 or 2.
size_t MainMenu::listCursorSlot(s32 n)
{
    constexpr std::array<size_t, kListCursorCount> kSlots{main_shown::kListCursor0, main_shown::kListCursor1,
                                                          main_shown::kScrollBar};
    return kSlots[static_cast<size_t>(n)];
}

void MainMenu::resetListCursor(s32 n)
{
    ListCursor& cursor = listCursors[static_cast<size_t>(n)];
    cursor = {};
    // The colour is set after the assignment, which replaces the whole quad and also restarts the
    // phase at 4 and the counter at 0.
    cursor.quad.setColour(kNeutralColour);
    shown[listCursorSlot(n)] = 0;
}

void MainMenu::drawListCursorAt(s32 x, s32 y, s32 n)
{
    ListCursor& cursor = listCursors[static_cast<size_t>(n)];
    // The counter passes 5 on the sixth draw and starts again from 0. The phase counts down 4, 3,
    // 2, 1, 0 and wraps to 4, so a full cycle takes 30 draws. A cursor that is not drawn keeps its
    // phase.
    if (++cursor.frameCounter > kFramesPerPhase) {
        cursor.phase = cursor.phase == 0 ? kRestPhase : cursor.phase - 1;
        cursor.frameCounter = 0;
    }
    if (menuFiles) {
        // The scratch list is emptied first so that its front is this frame's quad. If the sheet
        // yields nothing, the cursor keeps its previous quad.
        scratchList.clear();
        menuFiles->sheet.drawFrame(kFirstCursorFrame + cursor.phase, x, y, kFullScale, scratchList);
        if (!scratchList.empty()) {
            cursor.quad = scratchList.front();
            centreLayerEntries(std::span(&cursor.quad, 1), 0);
        }
    }
    shown[listCursorSlot(n)] = 1;
}

void MainMenu::drawListCursor(s32 index, s32 scroll, s32 layout, s32 n)
{
    const s32 known = menuFiles && menuFiles->isKnownMainModule ? 1 : 0;
    const s32 column = 24 + 136 * (index % 2);
    switch (layout) {
    case 0: drawListCursorAt(column + 4, (known ? 15 : 17) + 16 * (index / 2), n); break;
    case 1:
        // `scroll` counts rows of two cells, and 16 cells are in view. With scroll 3 the view
        // holds cells 6 to 21, so index 9 lands in its second row, at y 33 (31 with the known
        // module). A cell outside the view hides the cursor.
        if (index < 2 * scroll || index >= 2 * scroll + 16) {
            shown[listCursorSlot(n)] = 0;
            return;
        }
        drawListCursorAt(column, (known ? 15 : 17) + 16 * ((index - 2 * scroll) / 2), n);
        break;
    case 2: drawListCursorAt(column, 20 - known + 16 * (index / 2), n); break;
    default: drawListCursorAt(160, 20 - known + 13 * index, n); break;
    }
}

void MainMenu::drawScrollBar(s32 x, s32 y, s32 height)
{
    ListCursor& bar = listCursors[kScrollBarCursor];
    // The first draw after the bar was hidden starts from a fresh quad. The reset clears the shown
    // flag, which the end of this method sets again.
    if (!shown[main_shown::kScrollBar])
        resetListCursor(static_cast<s32>(kScrollBarCursor));
    if (menuFiles) {
        scratchList.clear();
        menuFiles->sheet.drawFrame(kScrollBarFrame, x, y, kFullScale, scratchList);
        if (!scratchList.empty())
            bar.quad = scratchList.front();
    }
    // The sheet's quad is kept for its look only; its corners are replaced here, so this must
    // follow the copy for the bar to take the asked height.
    setQuadVertices(bar.quad, x, y, kScrollBarWidth, height);
    centreLayerEntries(std::span(&bar.quad, 1), 0);
    shown[main_shown::kScrollBar] = 1;
}

void MainMenu::submitListCursors()
{
    // Cursor 2 is left out because `submitScrollBar` queues it, which lets the frame step place
    // the bar later in its order than the cursors.
    for (s32 n : {0, 1})
        if (shown[listCursorSlot(n)])
            transformEntry(listCursors[static_cast<size_t>(n)].quad, true, LayerLists::kSpriteLayer);
}

void MainMenu::submitScrollBar()
{
    if (shown[main_shown::kScrollBar])
        transformEntry(listCursors[kScrollBarCursor].quad, true, LayerLists::kSpriteLayer);
}

} // namespace corvath
