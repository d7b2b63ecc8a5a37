// A member's Daravuvad list on the status screen: up to 13 rows, the learned ones with their button sequences, the
// others with how far the member is towards learning them once he is half way.
#include "kernel/state/Attributes.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/status/PageLayout.h"
#include "menufiles/MenuFiles.h"
#include "text/tables/KernelNameTables.h"

namespace corvath {

namespace {

using namespace main_command;

// The list's window and the play time's window, by their numbers in the menu's window arrays.
constexpr s32 kListWindow = 2;
constexpr s32 kPlayTimeWindow = 1;
constexpr s32 kFullScale = 4096;
constexpr s32 kTextHeight = 13;
constexpr s32 kRows = 13;
constexpr s32 kTitleRow = 56;
constexpr u16 kShownFrom = 50;
constexpr u16 kWhole = 100;
// Scaled by the percentage and divided by 10000: 50 percent gives a bar of 27 pixels, 99 percent
// one of 53.
constexpr s32 kBarLength = 5400;
constexpr u8 kNoButton = 255;
constexpr size_t kButtonsARow = 5;
/// The commands' bytes give each of the first seven rows its count; the byte lies 303 + 40 r into the section.
constexpr size_t kCountsAt = 303;
constexpr size_t kCountStride = 40;
constexpr s32 kCountedRows = 7;
constexpr u16 kBlankGlyph = 195;
constexpr u16 kFirstDigitGlyph = 16;
constexpr u16 kNoCountGlyph = 15;
constexpr u16 kHundredGlyph = 17;

/// The two who have no Daravuvads.
bool hasNoList(u8 character)
{
    return character == 7 || character == 8;
}

} // namespace

// Runs until Cancel. A pass rebuilds the rows if the wanted slot is not the built one, handles one
// pad command and then waits a frame, so the member that L1 or R1 picks is built at the top of the
// next pass.
MenuScreen MainMenu::runDaravuvadList(s32 slot)
{
    if (hasNoList(partySlots[static_cast<size_t>(slot)])) {
        playSoundCue(menu_cue::kRefused);
        co_return;
    }
    openDaravuvadList();
    daravuvadWantedSlot = slot;
    // No list is built yet, so the first pass builds the one of the slot just given.
    s32 built = kEmptySlot;
    for (;;) {
        if (daravuvadWantedSlot != built) {
            buildDaravuvadList(daravuvadWantedSlot);
            built = daravuvadWantedSlot;
        }
        switch (padCommand) {
        case kR1:
        case kL1: {
            s32 next = daravuvadWantedSlot;
            // The walk passes over members without a list; its bound ends it even when no slot
            // with one turns up.
            for (s32 step = 0; step < kSlotCount; ++step) {
                next = nextPartySlot(next, padCommand == kL1, false);
                if (!hasNoList(partySlots[static_cast<size_t>(next)]))
                    break;
            }
            // The loop can also end by running out of steps, so the slot is tested again; if it
            // has no list, the shown member stays.
            if (!hasNoList(partySlots[static_cast<size_t>(next)]))
                daravuvadWantedSlot = next;
            break;
        }
        case kCancel: co_await closeDaravuvadList(); co_return;
        default: break;
        }
        co_await suspendUntilNextFrame();
    }
}

void MainMenu::openDaravuvadList()
{
    if (menuFiles) {
        drawTableTexts(daravuvadTitles, menuFiles->mainTables.block152932.bytes, kTitleRow);
        setQuadVertices(daravuvadTitles[0].front, 76, 18, daravuvadTitles[0].width, kTextHeight);
        shown[main_shown::kDaravuvadTitle] = 1;
    }
    openWindow(kListWindow, 68, 10, 228, 196, false, true, LayerLists::kSpriteLayer, false);
    shown[main_shown::kPlayTime] = 0;
    windowShown[kPlayTimeWindow] = 0;
    // With fewer than two listed members there is nobody to change to, and the arrows stay hidden.
    s32 withList = 0;
    for (s32 s = 0; s < kSlotCount; ++s)
        withList += occupied(s) && !hasNoList(partySlots[static_cast<size_t>(s)]) ? 1 : 0;
    if (withList < 2)
        memberArrowsShown = 0;
    else
        showMemberArrows(3, 0);
    for (DaravuvadRow& row : daravuvadRows) {
        row.bar.vertices[0].colour = row.bar.vertices[1].colour = {0, 255, 0};
        row.bar.vertices[2].colour = row.bar.vertices[3].colour = {};
    }
}

// Rebuilds the 13 rows for one slot. The early return leaves rows and name as they were.
void MainMenu::buildDaravuvadList(s32 slot)
{
    const u8 character = partySlots[static_cast<size_t>(slot)];
    GameState* game = services.gameState;
    if (!game || !menuFiles || !services.text.nameTables || character >= kCharacterCount)
        return;
    const MainModuleTables& tables = menuFiles->mainTables;
    // A learned bit that the mask clears counts as not learned, and its row then goes by its
    // progress.
    const u16 learned = static_cast<u16>(game->sideRecord(character).learned(Learned::Daravuvads) &
                                         listLengthMask(character, menuFiles->growthTable));
    const ByteSpan commands = menuFiles->characterCommands(character);
    for (s32 r = 0; r < kRows; ++r) {
        DaravuvadRow& row = daravuvadRows[static_cast<size_t>(r)];
        const bool isLearned = (learned & tables.etherEntryBits[static_cast<size_t>(r)]) != 0;
        const u16 progress =
            isLearned ? 0 : commandProgressPercent(*game, character, static_cast<u32>(r), menuFiles->growthTable);
        // Cleared before the row can be skipped; otherwise a row that the previous member had
        // would stay on screen for one who lacks it.
        row.shown = 0;
        row.barShown = 0;
        row.buttons.clear();
        // A row at 49 percent is left out and one at 50 is shown. Learned rows carry progress 0,
        // so they have to be let through by their flag.
        if (!isLearned && progress < kShownFrom)
            continue;
        // The rows share one image, so the previous row's pixels have to go first. Name and value
        // are then rendered into the same image, as 0 and 1, and are told apart by the palettes
        // 0x81 and 0x82 below.
        std::fill(textImageMedium.pixels.begin(), textImageMedium.pixels.end(), u16{0});
        row.name.width = static_cast<u8>(renderTextImage(
            textLineMedium, textImageMedium, services.text.nameTables->message(baseCharacterOf(character), r), 0));
        std::array<u16, 3> codes{kNoCountGlyph, 0, 0};
        size_t codeCount = 1;
        // Row 3's count is byte 303 + 40 * 3 = 423, and a count of 4 there gives glyph 16 + 4 =
        // 20. A learned row from 7 on, or one whose byte lies past the section, keeps
        // kNoCountGlyph.
        const size_t countAt = kCountsAt + kCountStride * static_cast<size_t>(r);
        if (isLearned && r < kCountedRows && countAt < commands.size())
            codes[0] = static_cast<u16>(kFirstDigitGlyph + commands[countAt]);
        // 73 percent becomes the glyphs 195, 23 and 19: a blank, 7 and 3. From 100 on the first
        // glyph is 17 and the rest show what exceeds 100, so 120 becomes 17, 18 and 16.
        if (!isLearned) {
            codes =
                progress < kWhole
                    ? std::array<u16, 3>{kBlankGlyph, static_cast<u16>(kFirstDigitGlyph + progress / 10),
                                         static_cast<u16>(kFirstDigitGlyph + progress % 10)}
                    : std::array<u16, 3>{kHundredGlyph, static_cast<u16>(kFirstDigitGlyph + (progress - kWhole) / 10),
                                         static_cast<u16>(kFirstDigitGlyph + (progress - kWhole) % 10)};
            codeCount = 3;
        }
        codeBuffer.clear();
        encodeTextCodes(services.text, std::span(codes).first(codeCount), codeBuffer);
        codeBuffer.push_back(0);
        row.value.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, codeBuffer, 1));
        // Two rows share a line of VRAM: row 5 goes to x 408, y 128 + 13 * 2 = 154. An even row's
        // 40 columns reach past 408, so the odd row has to be loaded after it, as the rising r
        // ensures.
        textImageMedium.rect = VramRect::of(r % 2 == 0 ? 384 : 408, 128 + kTextHeight * (r / 2), 40, kTextHeight);
        loadImage(textImageMedium, SourceKind::Text);
        row.name.setCellShaded(r, 128, 0x81);
        row.value.setCellShaded(r, 128, 0x82);
        const s32 y = 31 + kTextHeight * r;
        setQuadCorners(row.name.front.corners, 92, y, row.name.width, kTextHeight);
        // This is the place of a learned row's count; drawDaravuvadRowValue moves an unlearned
        // row's percentage to 266, right of its bar.
        setQuadCorners(row.value.front.corners, 200, y, row.value.width, kTextHeight);
        row.name.flip(*this);
        row.value.flip(*this);
        row.shown = 1;
        drawDaravuvadRowValue(r, isLearned, progress);
    }
    const ScreenPoint nameAt = pointAt(tables.block149372, 0);
    // Taking off half of the 72 pixels centres the name on its place.
    setNameQuad(daravuvadNameQuad, slot, character, nameAt.x - 36, nameAt.y, 72);
    daravuvadNameShown = 1;
}

void MainMenu::drawDaravuvadRowValue(s32 r, bool learned, u16 value)
{
    DaravuvadRow& row = daravuvadRows[static_cast<size_t>(r)];
    const s32 y = 31 + kTextHeight * r;
    if (learned) {
        for (size_t k = 0; k < kButtonsARow; ++k) {
            // Row 2 reads entries 10 to 14. An entry of 255 draws nothing but keeps its 16 pixels,
            // since x goes by k.
            const u8 frame = menuFiles->mainTables.abilityButtonFrames[kButtonsARow * static_cast<size_t>(r) + k];
            if (frame != kNoButton)
                menuFiles->sheet.drawFrame(frame, 212 + 16 * static_cast<s32>(k), y, kFullScale, row.buttons);
        }
        centreLayerEntries(row.buttons, 0);
        return;
    }
    setQuadCorners(row.value.front.corners, 266, y, row.value.width, kTextHeight);
    // Without daravuvadBarWhole the bar starts over at 100: 120 percent is drawn as 20, which is
    // 10 pixels long. With it the bar is 64 pixels long.
    const u16 length = services.menuFixes.daravuvadBarWhole ? value : value % kWhole;
    const Rgb green{0, 255, 0};
    row.bar.command = gpu::kFlatQuad | gpu::kGouraud;
    setQuadVertices(row.bar, 212, y + 4, length * kBarLength / 10000, 8);
    row.bar.vertices[0].colour = row.bar.vertices[1].colour = green;
    row.bar.vertices[2].colour = row.bar.vertices[3].colour = {};
    centreLayerEntries(std::span(&row.bar, 1), 0);
    row.barShown = 1;
}

// Clearing daravuvadNameShown stops queueDaravuvadList at once; the title texts are hidden a frame
// after the window is told to close.
MenuScreen MainMenu::closeDaravuvadList()
{
    hideMemberArrows();
    daravuvadNameShown = 0;
    closeWindow(kListWindow);
    co_await suspendUntilNextFrame();
    hideTextSlots(main_shown::kDaravuvadTitle, 2);
}

void MainMenu::queueDaravuvadList()
{
    if (!daravuvadNameShown)
        return;
    for (DaravuvadRow& row : daravuvadRows) {
        if (!row.shown)
            continue;
        transformEntry(row.name.front, true, LayerLists::kSpriteLayer);
        transformEntry(row.value.front, true, LayerLists::kSpriteLayer);
    }
    transformEntry(daravuvadNameQuad, true, LayerLists::kSpriteLayer);
    // No test of row.shown is needed here, because the build empties a skipped row's buttons and
    // clears its barShown.
    for (DaravuvadRow& row : daravuvadRows) {
        transformEntries(row.buttons);
        if (row.barShown)
            transformEntry(row.bar, true, LayerLists::kSpriteLayer);
    }
}

} // namespace corvath
