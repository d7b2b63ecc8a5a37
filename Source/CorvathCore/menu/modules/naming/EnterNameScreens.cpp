// Enter Name's screens: the main flow, the entry in window 2 with its opening and closing, and the help's close.
#include "menu/modules/TextPalettes.h"
#include "menu/modules/naming/EnterNameModule.h"
#include "menu/modules/shopbase/ShopBase.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

constexpr s32 kHelpWindow = 3;
constexpr s32 kGridWindow = 2;
constexpr u8 kFirstHelpText = 29;
constexpr s32 kHelpLines = 3;
/// The name's box is the first part of the first portrait's frame.
constexpr int kNameBoxFrame = 331;
constexpr std::array<int, 3> kEntryFrames{249, 252, 240};
constexpr std::array<std::array<s32, 2>, 3> kEntryFramePlaces{{{232, 182}, {224, 198}, {244, 110}}};
constexpr s32 kLabelHeight = 13;
/// The spin out has gone far enough for the name to go.
constexpr s32 kNameGoneDepth = 1536;

// Front and back get the same place, at the label's own width, so the label's text must be drawn
// first.
void placeLabel(TextSprite& label, s32 x, s32 y)
{
    setQuadVertices(label.front, x, y, label.width, kLabelHeight);
    setQuadVertices(label.back, x, y, label.width, kLabelHeight);
}

} // namespace

// prepareName goes first because runEntry depends on the slot's data. The label texts are drawn
// before runOpening places them, since placeLabel reads their widths.
MenuScreen EnterNameModule::runMain()
{
    prepareName();
    frameParity = 0;
    loadTextPalettes(*this);
    drawTableTexts(labels, data.labelTexts, 0);
    initFadeOverlay();
    windowsOn = 1;
    soundCuesOn = 1;
    co_await runEntry();
    co_await closeModuleScreens(*this);
}

MenuScreen EnterNameModule::runOpening()
{
    openWindow(kHelpWindow, 16, 154, 192, 60, true, true, LayerLists::kSpriteLayer, false);
    drawTextColumn(helpTexts, kHelpLines, kFirstHelpText, 72, 160, {});
    helpShown = 1;
    co_await suspendUntilNextFrame();
    co_await suspendUntilNextFrame();
    if (menuFiles) {
        std::vector<GpuPrimitive> box;
        menuFiles->sheet.drawFrame(kNameBoxFrame, 0, 0, 4096, box);
        if (!box.empty()) {
            // Drawn at the origin, the part is then moved by 24 and 158. Its size is the
            // difference between corner 0 and the opposite corner 3.
            nameBox = box.front();
            const GpuVertex& first = nameBox.vertices[0];
            setQuadVertices(nameBox, first.x + 24, first.y + 158, nameBox.vertices[3].x - first.x,
                            nameBox.vertices[3].y - first.y);
            centreLayerEntries(std::span(&nameBox, 1), 0);
        }
        for (size_t k = 0; k < entryFrames.size(); ++k) {
            entryFrames[k].clear();
            menuFiles->sheet.drawFrame(kEntryFrames[k], kEntryFramePlaces[k][0], kEntryFramePlaces[k][1], 4096,
                                       entryFrames[k]);
        }
    }
    placeLabel(labels[0], 248, 182);
    placeLabel(labels[3], 240, 198);
    buildGrid();
    // Set only now, when the box, frames and row images are ready; until then queueEntry queues
    // nothing.
    nameAreaShown = 1;
    nameShown = 1;
}

MenuScreen EnterNameModule::runEntry()
{
    setUpName();
    co_await runOpening();
    // Fills the image that nameQuad samples, so the old name is already there when the spin in
    // starts.
    renderName();
    startSpinIn();
    // A frame passes before the first test, and no entry command is acted on until the spin has
    // ended.
    do
        co_await suspendUntilNextFrame();
    while (transitionState != TransitionState::Idle);
    openWindow(kGridWindow, 56, 38, 208, 96, true, false, LayerLists::kSpriteLayer, false);
    while (!windowTargets[kGridWindow].grown)
        co_await suspendUntilNextFrame();
    entryShown = 1;
    labelShown[0] = labelShown[3] = 1;
    gridRow = kStartRow;
    gridColumn = kStartColumn;
    drawGridCursor(gridColumn, gridRow);
    gridCursorShown = 1;
    for (bool finished = false; !finished;) {
        // The flags are cleared for each pass, so the cursor and the name's image are made again
        // only when a command changed them. The finishing pass skips the wait and starts closing
        // at once.
        cursorMoved = nameChanged = false;
        finished = actOnCommand(padCommand);
        if (cursorMoved)
            drawGridCursor(gridColumn, gridRow);
        if (nameChanged)
            renderName();
        if (!finished)
            co_await suspendUntilNextFrame();
    }
    entryShown = 0;
    closeWindow(kGridWindow);
    startSpinOut();
    // The name is dropped part-way through the spin out, once the depth reaches 1536. The help
    // texts and their window follow.
    while (transition.depth < kNameGoneDepth)
        co_await suspendUntilNextFrame();
    nameAreaShown = 0;
    co_await hideHelp();
    closeWindow(kHelpWindow);
}

MenuScreen EnterNameModule::hideHelp()
{
    // One frame passes without the help texts before runEntry closes their window.
    helpShown = 0;
    co_await suspendUntilNextFrame();
}

} // namespace corvath
