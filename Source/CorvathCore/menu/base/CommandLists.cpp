// Command lists: labels that are frames of the Menu's sheet, their shadows, the cursor, and the reveals that show a
// list growing frame by frame.
#include "menu/base/MenuModule.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

constexpr int kCursorFrame = 264;
constexpr s32 kLabelsX = 160;
constexpr s32 kLabelsY = 150;
constexpr s32 kFullScale = 4096;
constexpr size_t kLabelsSlot = 3;
constexpr size_t kCursorSlot = 4;
constexpr size_t kRevealSlot = 9;
constexpr size_t kEntriesPerRow = 4;

constexpr u8 kLabelCommand = gpu::kTexturedQuad;
constexpr u8 kTranslucentLabelCommand = gpu::kTexturedQuad | gpu::kSemiTransparent;
/// Semi-transparency mode 1 in a page word.
constexpr u16 kAdditiveBlend = 0x20;

/// The entries of a row before its end marker.
size_t rowLength(const std::array<CommandEntry, kEntriesPerRow>& row)
{
    size_t length = 0;
    // The size test comes first because a full row has no marker: label frames 5, 6, 0xFFFF give
    // 2, and four real labels give 4 without reading a fifth.
    while (length < row.size() && row[length].labelFrame != CommandEntry::kEndOfRow)
        ++length;
    return length;
}

} // namespace

// Every label is drawn at the same point, so what sets the entries apart on the screen has to come
// from their sheet frames. Without the menu files, the old sprites and shown flags stay as they
// were.
void MenuModule::drawCommandList(std::span<const CommandEntry> entries, s32 selected, s32 cursorAt)
{
    if (!menuFiles)
        return;
    const SpriteSheet& sheet = menuFiles->sheet;
    commandLabels.labels.clear();
    commandLabels.shadows.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        // With entry 2 selected, its label frame 100 is drawn as 113. A `selected` of -1
        // highlights nothing, and shadows have no highlighted form.
        const u32 highlight = static_cast<s32>(i) == selected ? CommandEntry::kHighlightStep : 0;
        sheet.drawFrame(static_cast<int>(entries[i].labelFrame + highlight), kLabelsX, kLabelsY, kFullScale,
                        commandLabels.labels);
        sheet.drawFrame(static_cast<int>(entries[i].shadowFrame), kLabelsX, kLabelsY, kFullScale,
                        commandLabels.shadows);
    }
    moveCommandCursor(cursorAt < 0 ? selected : cursorAt);
    // `moveCommandCursor` shows the labels but leaves the cursor's flag alone, so the flag is set
    // here.
    shown[kLabelsSlot] = shown[kCursorSlot] = 1;
}

void MenuModule::moveCommandCursor(s32 entry)
{
    // Clearing comes first, so an entry without a position leaves no cursor sprite behind.
    cursorSprites.clear();
    // An entry of -1 becomes a huge index, which the size tests below turn away.
    const size_t at = static_cast<size_t>(entry);
    if (menuFiles && at < cursorX.size() && at < cursorY.size())
        menuFiles->sheet.drawFrame(kCursorFrame, cursorX[at], cursorY[at], kFullScale, cursorSprites);
    shown[kLabelsSlot] = 1;
}

void MenuModule::drawCommandPage(s32 page)
{
    // The old page is cleared before the row is checked, so a page outside the table ends with no
    // labels. In that case the cursor sprites and the shown flags are not touched.
    pageLabels.labels.clear();
    pageLabels.shadows.clear();
    // Page 2 with a `rowBase` of 3 is row 5. A negative sum becomes a huge index and fails the
    // test below.
    const size_t rowIndex = static_cast<size_t>(page + rowBase);
    if (!menuFiles || rowIndex >= commandTable.size())
        return;
    const auto& row = commandTable[rowIndex];
    // The smaller count wins: an `entryCount` of 3 on a row with two labels draws two. A negative
    // `entryCount` is raised to 0 before the cast, which would otherwise make it huge.
    const size_t count = std::min(static_cast<size_t>(std::max(entryCount, 0)), rowLength(row));
    for (size_t k = 0; k < count; ++k) {
        const u32 highlight = static_cast<s32>(k) == selection ? CommandEntry::kHighlightStep : 0;
        menuFiles->sheet.drawFrame(static_cast<int>(row[k].labelFrame + highlight), kLabelsX, kLabelsY, kFullScale,
                                   pageLabels.labels);
        menuFiles->sheet.drawFrame(static_cast<int>(row[k].shadowFrame), kLabelsX, kLabelsY, kFullScale,
                                   pageLabels.shadows);
    }
    cursorSprites.clear();
    // Pages can share one table of cursor positions: selection 1 with a `cursorBase` of 4 takes
    // position 5.
    const size_t at = static_cast<size_t>(selection + cursorBase);
    if (at < cursorX.size() && at < cursorY.size())
        menuFiles->sheet.drawFrame(kCursorFrame, cursorX[at], cursorY[at], kFullScale, cursorSprites);
    shown[kLabelsSlot] = shown[kCursorSlot] = 1;
}

void MenuModule::hideCommandLists()
{
    shown[kLabelsSlot] = shown[kCursorSlot] = 0;
}

void MenuModule::hideCommandCursor()
{
    shown[kCursorSlot] = 0;
}

void MenuModule::queueCursorSprites()
{
    // The highlight does not depend on the cursor's shown flag, so hiding the cursor leaves it on
    // the screen.
    if (highlight.command != gpu::kEmpty)
        layers.append(LayerLists::kSpriteLayer, highlight);
    if (shown[kCursorSlot] && !cursorSprites.empty() && cursorSprites.front().command != gpu::kEmpty)
        layers.append(LayerLists::kSpriteLayer, cursorSprites.front());
}

void MenuModule::queueSpriteListPair(SpriteListPair& pair, bool refresh)
{
    // The primitives are restyled only when the wanted state differs from the one last applied,
    // not at every refresh.
    if (refresh && pair.translucent != pair.translucentApplied) {
        for (std::vector<GpuPrimitive>* list : {&pair.labels, &pair.shadows}) {
            for (GpuPrimitive& primitive : *list) {
                primitive.command = pair.translucent ? kTranslucentLabelCommand : kLabelCommand;
                // The blend bit is set in both directions and never taken away. It does no harm on
                // opaque labels, because the GPU blends only when the command has the
                // semi-transparent bit.
                primitive.texturePage |= kAdditiveBlend;
                primitive.vertices[0].colour = pair.translucent ? Rgb::grey(0x20) : kNeutralColour;
            }
        }
        pair.translucentApplied = pair.translucent;
    }
    queueLayerEntries(pair.shadows);
    queueLayerEntries(pair.labels);
}

// The labels run one step ahead of the shadows, and each step stays for two frames. Three entries
// give the label and shadow counts (1, 0), (2, 1), (3, 2) and (4, 3), which is eight waits in all.
// `entries` is a view that is read again after each wait, so its array has to outlive the reveal.
MenuScreen MenuModule::startCommandListReveal(std::span<const CommandEntry> entries)
{
    // Setting both to 0 keeps them equal, so `queueSpriteListPair` does not restyle the growing
    // list.
    commandLabels.translucent = commandLabels.translucentApplied = 0;
    // The flag is still set when the reveal returns; taking it down is left to the caller.
    shown[kRevealSlot] = 1;
    const size_t count = entries.size();
    const auto draw = [&](size_t labels, size_t shadows) {
        if (!menuFiles)
            return;
        // In the last step only a shadow is still to come, so the labels of the step before stand.
        if (labels != count + 1) {
            commandLabels.labels.clear();
            for (size_t i = 0; i < labels && i < count; ++i)
                menuFiles->sheet.drawFrame(static_cast<int>(entries[i].labelFrame), kLabelsX, kLabelsY, kFullScale,
                                           commandLabels.labels);
        }
        commandLabels.shadows.clear();
        if (labels >= 2) {
            for (size_t i = 0; i < shadows && i < count; ++i)
                menuFiles->sheet.drawFrame(static_cast<int>(entries[i].shadowFrame), kLabelsX, kLabelsY, kFullScale,
                                           commandLabels.shadows);
        }
    };
    size_t labels = 1;
    size_t shadows = 0;
    draw(labels, shadows);
    co_await suspendUntilNextFrame();
    for (;;) {
        co_await suspendUntilNextFrame();
        ++labels;
        if (++shadows == count + 1)
            co_return;
        draw(labels, shadows);
        co_await suspendUntilNextFrame();
    }
}

// A label and its shadow appear together here, one entry a frame: a row of three is drawn in three
// passes with two waits between them. Without `revealOneByOne` the whole row is drawn at once and
// the coroutine ends without waiting. The shown flags are not touched.
MenuScreen MenuModule::startCommandPageReveal(s32 page)
{
    const size_t rowIndex = static_cast<size_t>(page + rowBase);
    if (!menuFiles || rowIndex >= commandTable.size())
        co_return;
    const auto& row = commandTable[rowIndex];
    const size_t length = std::min(rowLength(row), kEntriesPerRow);
    for (size_t shownCount = revealOneByOne ? 1 : length;; ++shownCount) {
        pageLabels.labels.clear();
        pageLabels.shadows.clear();
        for (size_t k = 0; k < shownCount && k < length; ++k) {
            menuFiles->sheet.drawFrame(static_cast<int>(row[k].labelFrame), kLabelsX, kLabelsY, kFullScale,
                                       pageLabels.labels);
            menuFiles->sheet.drawFrame(static_cast<int>(row[k].shadowFrame), kLabelsX, kLabelsY, kFullScale,
                                       pageLabels.shadows);
        }
        // An empty row ends here in its first pass, with both lists cleared.
        if (!revealOneByOne || shownCount >= length)
            co_return;
        co_await suspendUntilNextFrame();
    }
}

} // namespace corvath
