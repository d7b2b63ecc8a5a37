/*
 * Draws an OptionsState into the Menu's options layer without changing the state. Texts are
 * rendered two at a time into rows of one image, which also sets the sprite widths, and are then
 * placed on the screen. Because the title shares its image row with the last help line, both the
 * row and the help drawing go through drawTitle. Key pictures are queued as tagged primitives
 * beside a list of names, and the two must stay in step. hideOptions turns the layer off and
 * empties those lists.
 */
#include "options/hub/OptionsView.h"

#include "options/hub/OptionsHub.h"

#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"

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
// The track's span times the seven rows in view, 116 * 7, so that dividing by the row count gives
// the thumb its share of the track.
constexpr s32 kScrollBarThumbArea = 812;
constexpr s32 kScrollBarShortest = 16;

constexpr std::array<int, 2> kArrowFrames{356, 357};

/// The cell that a bound key's glyph stands in; its entry's glyph is drawn over it.
constexpr int kGlyphCellFrame = 249;
constexpr std::array<s32, 2> kBindingColumnX{240, 284};
/// A chord's first key and its "+" stand this far left of the column.
constexpr s32 kChordFirstOffset = 28;
constexpr s32 kChordPlusOffset = 14;
constexpr s32 kCursorColumnOffset = 12;
constexpr s32 kBindingCursorY = 33;
constexpr Rgb kUnboundCellColour{0x20, 0x20, 0x20};
constexpr s32 kFullScale = 4096;

// Rows of the Options' text image, each of two texts: the title with the last help line, the seven rows, then the
// first two help lines. The image has room for no more.
constexpr s32 kTitleImageRow = 0;
// Row 0 is the title's and rows 1 to 7 are the list's, which makes this 8.
constexpr s32 kHelpImageRow = 1 + OptionsHub::kVisibleRows;

constexpr s32 kCursor = 0;

void placeSprite(MainMenu& menu, TextSprite& sprite, s32 x, s32 y)
{
    // Uses the width left by the rendering, so a text must be rendered before it is placed.
    setQuadCorners(sprite.front.corners, x, y, sprite.width, kTextHeight);
    sprite.copyFrontToBack();
    sprite.back.corners = sprite.front.corners;
    sprite.flip(menu);
}

HelpLines helpOf(const OptionsState& state)
{
    // An empty list leaves the cursor on no row, and the help is then blank.
    const bool onRow = state.cursorRow >= 0 && state.cursorRow < static_cast<s32>(state.rows.size());
    return onRow ? state.rows[static_cast<size_t>(state.cursorRow)].help : HelpLines{};
}

void drawTitle(MainMenu& menu, const OptionsState& state)
{
    OptionsQuadLayer& layer = menu.optionsLayer;
    menu.renderOptionsTextPair(kTitleImageRow, state.pageTitle, helpOf(state)[2], layer.title, layer.help[2]);
    const s32 width = layer.title.width;
    // Centred on 158: a title 60 wide starts at 128, with its arrows at 98 and 178.
    placeSprite(menu, layer.title, 158 - width / 2, kTitleY);
    const std::array<s32, 2> arrowX{128 - width / 2, width - width / 2 + 148};
    for (size_t k = 0; k < layer.arrows.size(); ++k) {
        std::vector<GpuPrimitive>& arrow = layer.arrows[k];
        // Emptied before the test below, so that hidden arrows do not linger from an earlier draw.
        arrow.clear();
        if (state.hideArrows || !menu.menuFiles)
            continue;
        menu.menuFiles->sheet.drawFrame(kArrowFrames[k], arrowX[k], kTitleY, kFullScale, arrow);
        centreLayerEntries(arrow, 0);
    }
}

void drawBindingGlyph(MainMenu& menu, s32 x, s32 y, NamedGlyph glyph)
{
    OptionsQuadLayer& layer = menu.optionsLayer;
    if (!menu.menuFiles)
        return;
    // Marks where this cell's primitives begin; those before it must keep their own tags.
    const size_t first = layer.bindingGlyphs.size();
    menu.menuFiles->sheet.drawFrame(kGlyphCellFrame, x, y, kFullScale, layer.bindingGlyphs);
    centreLayerEntries(layer.bindingGlyphs, first);
    for (GpuPrimitive& cell : std::span(layer.bindingGlyphs).subspan(first)) {
        // The tag carries the index that the name is about to get in glyphNames, so it is set
        // before the push: the third glyph gets kNamedGlyphTag + 2.
        cell.textureTag = static_cast<u16>(kNamedGlyphTag + layer.glyphNames.size());
        if (glyph.name.empty())
            cell.setColour(kUnboundCellColour);
    }
    layer.glyphNames.push_back(std::move(glyph));
}

/// The row's first two keys, one in each column; a chord shows both its keys with a "+" between them.
void drawBindingGlyphs(MainMenu& menu, s32 y, const OptionRow& row)
{
    for (size_t column = 0; column < std::min<size_t>(row.bindings.size(), kBindingColumnX.size()); ++column) {
        const BindingEntry& entry = row.bindings[column];
        const s32 x = kBindingColumnX[column];
        const auto style = static_cast<ButtonIconStyle>(entry.kind);
        if (const std::optional<KeyChord> chord = splitKeyChord(entry.key)) {
            // In the first column the chord's parts stand at 212, 226 and 240.
            drawBindingGlyph(menu, x - kChordFirstOffset, y, {style, keyDisplayName(style, chord->first)});
            drawBindingGlyph(menu, x - kChordPlusOffset, y, {ButtonIconStyle::KeyboardAndMouse, "+"});
            drawBindingGlyph(menu, x, y, {style, keyDisplayName(style, chord->second)});
        } else {
            drawBindingGlyph(menu, x, y, {style, entry.label});
        }
    }
}

/// The label at the left, the value right-aligned, in row slot `slot` of the seven.
void drawOptionRowText(MainMenu& menu, s32 slot, const OptionRow& row)
{
    OptionsQuadLayer::RowPair& pair = menu.optionsLayer.rows[static_cast<size_t>(slot)];
    // Slot 0 uses image row 1, since row 0 belongs to the title.
    menu.renderOptionsTextPair(slot + 1, row.label, row.value, pair.label, pair.value);
    const s32 y = kFirstRowY + kRowStep * slot;
    placeSprite(menu, pair.label, row.isHeader ? kHeaderX : kLabelX, y);
    // A value 50 wide starts at 246 and ends at 296.
    placeSprite(menu, pair.value, kValueRight - pair.value.width, y);
    drawBindingGlyphs(menu, y, row);
}

} // namespace

ScrollBarPlace scrollBarPlace(s32 rows, s32 scrollTop)
{
    // A list that fits fills the track. This also keeps the divisor below above zero.
    if (rows <= OptionsHub::kVisibleRows)
        return {kScrollBarTop, kScrollBarSpan};
    // 14 rows give a thumb of 58; 60 rows would give 13, so the shortest height of 16 is used.
    const s32 height = std::max(kScrollBarThumbArea / rows, kScrollBarShortest);
    // At the last scroll top the thumb meets the track's end: with 14 rows and top 7 it starts at
    // 76, and 76 + 58 is 134, the same as 18 + 116.
    return {kScrollBarTop + (kScrollBarSpan - height) * scrollTop / (rows - OptionsHub::kVisibleRows), height};
}

void drawOptionRows(MainMenu& menu, const OptionsState& state)
{
    OptionsQuadLayer& layer = menu.optionsLayer;
    drawTitle(menu, state);
    // Emptied together with the names, because each glyph's tag is an index into them.
    layer.bindingGlyphs.clear();
    layer.glyphNames.clear();
    for (s32 slot = 0; slot < OptionsHub::kVisibleRows; ++slot) {
        const s32 row = state.scrollTop + slot;
        const bool shown = row >= 0 && row < static_cast<s32>(state.rows.size());
        // A slot past the end of the list is only marked as not shown; its sprites are left as
        // they were.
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
    // Renders the third help line along with the title, so it must run before the loop places that
    // line.
    drawTitle(menu, state);
    for (size_t k = 0; k < layer.help.size(); ++k)
        placeSprite(menu, layer.help[k], kHelpX, kHelpY[k]);
}

void drawOptionCursor(MainMenu& menu, const OptionsState& state)
{
    const bool onRow = state.cursorRow >= 0 && state.cursorRow < static_cast<s32>(state.rows.size());
    const OptionRow* row = onRow ? &state.rows[static_cast<size_t>(state.cursorRow)] : nullptr;
    if (row && state.controlsPage && !row->bindings.empty()) {
        const auto column = static_cast<size_t>(std::clamp(state.controlsPage->column(), 0, 1));
        // A chord begins 28 further left, and the cursor moves with it: in the first column to 200
        // instead of 228.
        const bool chord = column < row->bindings.size() && splitKeyChord(row->bindings[column].key);
        const s32 x = kBindingColumnX[column] - kCursorColumnOffset - (chord ? kChordFirstOffset : 0);
        menu.drawListCursorAt(x, kBindingCursorY + kRowStep * (state.cursorRow - state.scrollTop), kCursor);
        return;
    }
    // Each row counts two steps and the first starts at 2, so the fourth row in view gives 8.
    menu.drawListCursor(2 * (state.cursorRow - state.scrollTop) + 2, 0, 0, kCursor);
}

void hideOptions(MainMenu& menu)
{
    OptionsQuadLayer& layer = menu.optionsLayer;
    layer.on = false;
    for (OptionsQuadLayer::RowPair& pair : layer.rows)
        pair.shown = 0;
    layer.bindingGlyphs.clear();
    layer.glyphNames.clear();
    menu.shown[main_shown::kScrollBar] = 0;
    menu.shown[MainMenu::listCursorSlot(kCursor)] = 0;
    // Windows 3 and 4 are the list and the help that openOptionsWindows opened.
    menu.closeWindow(3);
    menu.closeWindow(4);
}

} // namespace corvath
