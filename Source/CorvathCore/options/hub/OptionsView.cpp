#include "options/hub/OptionsView.h"

#include "options/hub/OptionsHub.h"

#include "menu/files/MenuFiles.h"
#include "menu/main/MainMenu.h"

namespace corvath {
namespace {

constexpr s32 kTextHeight = 13;
constexpr s32 kTitleY = 14;
constexpr s32 kFirstRowY = 30;
constexpr s32 kRowStep = 16;
constexpr s32 kHeaderX = 28;
constexpr s32 kLabelX = 40;
constexpr s32 kValueRight = 296;
constexpr s32 kHelpX = 20;
constexpr std::array<s32, 3> kHelpY{147, 161, 175};

constexpr s32 kScrollBarX = 12;
constexpr s32 kScrollBarTop = 18;
constexpr s32 kScrollBarSpan = 116;
constexpr s32 kScrollBarThumbArea = 812;
constexpr s32 kScrollBarShortest = 16;

constexpr std::array<int, 2> kArrowFrames{356, 357};
constexpr s32 kFullScale = 4096;

// Rows of the Options' text image, each of two texts: the title with the last help line, the seven rows, then the
// first two help lines. The image has room for no more.
constexpr s32 kTitleImageRow = 0;
constexpr s32 kHelpImageRow = 1 + OptionsHub::kVisibleRows;

constexpr s32 kCursor = 0;

void placeSprite(MainMenu& menu, TextSprite& sprite, s32 x, s32 y)
{
    setQuadCorners(sprite.front.corners, x, y, sprite.width, kTextHeight);
    sprite.copyFrontToBack();
    sprite.back.corners = sprite.front.corners;
    sprite.flip(menu);
}

HelpLines helpOf(const OptionsState& state)
{
    const bool onRow = state.cursorRow >= 0 && state.cursorRow < static_cast<s32>(state.rows.size());
    return onRow ? state.rows[static_cast<size_t>(state.cursorRow)].help : HelpLines{};
}

void drawTitle(MainMenu& menu, const OptionsState& state)
{
    OptionsQuadLayer& layer = menu.optionsLayer;
    menu.renderOptionsTextPair(kTitleImageRow, state.pageTitle, helpOf(state)[2], layer.title, layer.help[2]);
    const s32 width = layer.title.width;
    placeSprite(menu, layer.title, 158 - width / 2, kTitleY);
    const std::array<s32, 2> arrowX{128 - width / 2, width - width / 2 + 148};
    for (size_t k = 0; k < layer.arrows.size(); ++k) {
        std::vector<GpuPrimitive>& arrow = layer.arrows[k];
        arrow.clear();
        if (state.hideArrows || !menu.menuFiles)
            continue;
        menu.menuFiles->sheet.drawFrame(kArrowFrames[k], arrowX[k], kTitleY, kFullScale, arrow);
        centreLayerEntries(arrow, 0);
    }
}

/// The label at the left, the value right-aligned, in row slot `slot` of the seven.
void drawOptionRowText(MainMenu& menu, s32 slot, const OptionRow& row)
{
    OptionsQuadLayer::RowPair& pair = menu.optionsLayer.rows[static_cast<size_t>(slot)];
    menu.renderOptionsTextPair(slot + 1, row.label, row.value, pair.label, pair.value);
    const s32 y = kFirstRowY + kRowStep * slot;
    placeSprite(menu, pair.label, row.isHeader ? kHeaderX : kLabelX, y);
    placeSprite(menu, pair.value, kValueRight - pair.value.width, y);
}

} // namespace

ScrollBarPlace scrollBarPlace(s32 rows, s32 scrollTop)
{
    if (rows <= OptionsHub::kVisibleRows)
        return {kScrollBarTop, kScrollBarSpan};
    const s32 height = std::max(kScrollBarThumbArea / rows, kScrollBarShortest);
    return {kScrollBarTop + (kScrollBarSpan - height) * scrollTop / (rows - OptionsHub::kVisibleRows), height};
}

void drawOptionRows(MainMenu& menu, const OptionsState& state)
{
    OptionsQuadLayer& layer = menu.optionsLayer;
    drawTitle(menu, state);
    for (s32 slot = 0; slot < OptionsHub::kVisibleRows; ++slot) {
        const s32 row = state.scrollTop + slot;
        const bool shown = row >= 0 && row < static_cast<s32>(state.rows.size());
        layer.rows[static_cast<size_t>(slot)].shown = shown;
        if (shown)
            drawOptionRowText(menu, slot, state.rows[static_cast<size_t>(row)]);
    }
    const ScrollBarPlace bar = scrollBarPlace(static_cast<s32>(state.rows.size()), state.scrollTop);
    menu.drawScrollBar(kScrollBarX, bar.y, bar.height);
    layer.on = true;
}

void drawOptionHelp(MainMenu& menu, const OptionsState& state)
{
    OptionsQuadLayer& layer = menu.optionsLayer;
    const HelpLines help = helpOf(state);
    menu.renderOptionsTextPair(kHelpImageRow, help[0], help[1], layer.help[0], layer.help[1]);
    drawTitle(menu, state);
    for (size_t k = 0; k < layer.help.size(); ++k)
        placeSprite(menu, layer.help[k], kHelpX, kHelpY[k]);
}

void drawOptionCursor(MainMenu& menu, const OptionsState& state)
{
    menu.drawListCursor(2 * (state.cursorRow - state.scrollTop) + 2, 0, 0, kCursor);
}

void hideOptions(MainMenu& menu)
{
    OptionsQuadLayer& layer = menu.optionsLayer;
    layer.on = false;
    for (OptionsQuadLayer::RowPair& pair : layer.rows)
        pair.shown = 0;
    menu.shown[main_shown::kScrollBar] = 0;
    menu.shown[MainMenu::listCursorSlot(kCursor)] = 0;
    menu.closeWindow(3);
    menu.closeWindow(4);
}

} // namespace corvath
