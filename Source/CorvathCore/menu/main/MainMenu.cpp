// The main Menu's construction, its party view and preparation, and its frame step.
#include "menu/main/MainMenu.h"

#include "base/Random.h"
#include "kernel/state/GameState.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

// Directions, L1 and R1 also answer to a held button's repeats, so a list keeps moving; the other
// commands need a new press, so holding confirm does not confirm again.
constexpr std::array kPadTable{
    PadCommandRow{0x2000, PadCommandRow::PressedOrRepeating, main_command::kRight, menu_cue::kMove},
    PadCommandRow{0x4000, PadCommandRow::PressedOrRepeating, main_command::kDown, menu_cue::kMove},
    PadCommandRow{0x8000, PadCommandRow::PressedOrRepeating, main_command::kLeft, menu_cue::kMove},
    PadCommandRow{0x1000, PadCommandRow::PressedOrRepeating, main_command::kUp, menu_cue::kMove},
    PadCommandRow{0x0020, PadCommandRow::Pressed, main_command::kConfirm, menu_cue::kConfirm},
    PadCommandRow{0x0040, PadCommandRow::Pressed, main_command::kCancel, menu_cue::kCancel},
    PadCommandRow{0x0080, PadCommandRow::Pressed, main_command::kTriangle, 0},
    PadCommandRow{0x0010, PadCommandRow::Pressed, main_command::kSquare, 0},
    PadCommandRow{0x0004, PadCommandRow::PressedOrRepeating, main_command::kL1, menu_cue::kMove},
    PadCommandRow{0x0008, PadCommandRow::PressedOrRepeating, main_command::kR1, menu_cue::kMove},
    PadCommandRow{0x0100, PadCommandRow::Pressed, main_command::kSelect, 0},
};

/// Where the fonts' 32 colours go, and the palette row of the 4-bit pictures.
constexpr s16 kFontColoursY = 465;
constexpr s16 kPaletteRowY = 448;
constexpr u16 kWhite = 0x7FFF;
constexpr s32 kPlayTimeX = 208;
constexpr s32 kPlayTimeY = 202;

// At 60 frames a second, 100 hours are 100 * 3600 * 60 frames. The units after it are ten hours,
// one hour, ten minutes, one minute, ten seconds and one second.
constexpr u32 kFramesPerHundredHours = 21600000;
constexpr std::array<u32, 7> kPlayTimeUnits{kFramesPerHundredHours, 2160000, 216000, 36000, 3600, 600, 60};

// The pixels are sized to the whole rectangle and zeroed, so a caller can copy into them directly
// and whatever it leaves unwritten stays 0.
VramImage blankImage(s16 x, s16 y, s16 width, s16 height)
{
    VramImage image;
    image.rect = {x, y, width, height};
    image.pixels.assign(image.rect.area(), 0);
    return image;
}

} // namespace

MainMenu::MainMenu(const MenuServices& services, const MenuRequest& request)
    : MenuModule(services, request), helpImage(blankImage(0, 0, 60, 13))
{
    // Without menu files the gear tables keep their defaults, and `modFilesFlag` answers from
    // those.
    if (menuFiles)
        gearParts = menuFiles->gearParts;
    buildCommandLists();
    loadSavesTables();
}

MenuScreen MainMenu::start()
{
    return runMenuMode();
}

// Fills the display slots from the game state. Without one, both counts end at 0, the slots keep
// what they held and no image is loaded.
void MainMenu::setUpParty()
{
    GameState* game = services.gameState;
    // The saved header kind is taken only for mode 0 with parameter 0; in other cases the cursor
    // starts at 1. The test for `game` comes before the read that needs it.
    listCursor = request.mode != 0 || request.parameter != 0 || !game ? 1 : game->headerKind;
    lastDrawnCursor = kEmptySlot;
    memberCount = 0;
    gearMemberCount = 0;
    if (!game)
        return;
    // A character counts as present only if his bit is set in both masks: 0b101 and 0b110 leave
    // just character 2. Entries from 11 up are always 0.
    const u16 present = game->joinedCharacters() & game->availableCharacters();
    for (size_t i = 0; i < characterPresent.size(); ++i)
        characterPresent[i] = i < kCharacterCount ? (present >> i) & 1 : 0;
    const PartySlots party = game->party();
    // The order holds positions in the party, not characters. Party {4, 255, 2} with order {2, 0,
    // 1} shows characters 2 and 4 and leaves the third slot empty, provided both are present.
    const PartySlots order = partyOrderFor(services.switchB == 1 ? game->partyOrder : PartyOrder{}, party);
    bool anyOccupied = false;
    for (size_t k = 0; k < kSlotCount; ++k) {
        const u8 o = order[k];
        // Stored before the checks below, so a slot left empty has its home position too.
        homeOrder[k] = o;
        hasGear[k] = 0;
        partySlots[k] = kEmptySlot;
        // The order of these tests matters: `o` is checked before it indexes the party, and the
        // character before he indexes `characterPresent`.
        if (o == kNoSlot || o >= party.size() || party[o] == kEmptySlot || party[o] >= kCharacterCount ||
            !characterPresent[party[o]])
            continue;
        partySlots[k] = party[o];
        ++memberCount;
        const std::optional<u8> gear = game->gearOfCharacter(party[o]);
        if (gear && *gear != kEmptySlot) {
            hasGear[k] = 1;
            ++gearMemberCount;
        }
        // The first occupied slot becomes the selected one; with no member at all the earlier
        // selection stays.
        if (!anyOccupied)
            selectedSlot = static_cast<s32>(k);
        anyOccupied = true;
    }
    loadMenuImages();
    for (s32 k = 0; k < kSlotCount; ++k) {
        if (occupied(k))
            loadPortrait(k, partySlots[static_cast<size_t>(k)]);
    }
}

// The party and the card state are set up even without menu files. Everything after the early
// return, including the fade overlay and the text pages' draw mode, is done only with them.
void MainMenu::prepare()
{
    setUpParty();
    // The saves screens' card lists start empty, on the pair of cards that holds the last save.
    cardListsShown = 0;
    resetCardLists(cardLists);
    cardListState = 0;
    cardPage = cardPageOfLastSaved(services.saveStore);
    frameParity = 0;
    if (!menuFiles)
        return;
    VramImage colours = blankImage(0, kFontColoursY, kFontColourCount, 1);
    std::copy(menuFiles->fontColours.begin(), menuFiles->fontColours.end(), colours.pixels.begin());
    loadImage(colours, SourceKind::Text);
    drawTableTexts(commonTexts, menuFiles->mainTables.commonTextNumbers.span(), 0);
    VramImage palette = blankImage(0, kPaletteRowY, 16, 1);
    // A known module's palette row is the first 16 font colours. Otherwise only entry 1 is set, to
    // white with all three 5-bit channels full, and the rest stay 0.
    if (menuFiles->isKnownMainModule)
        std::copy_n(menuFiles->fontColours.begin(), 16, palette.pixels.begin());
    else
        palette.pixels[1] = kWhite;
    loadImage(palette, SourceKind::Text);
    // The old labels and both label flags are cleared, so the frame step queues no command or page
    // labels until a screen sets them again.
    commandLabels.labels.clear();
    commandLabels.shadows.clear();
    shown[main_shown::kCommandLabels] = shown[main_shown::kPageLabels] = 0;
    initFadeOverlay();
    buildTextPagesDrawMode();
}

// Takes the largest unit first and passes the remainder on. 5000000 frames give 0, 2, 3, 0, 8, 5,
// 3, that is 23:08:53, and the last 20 frames are dropped. The first entry is not limited to one
// digit: a full 32-bit counter gives 198. Without a game state all entries are 0.
void MainMenu::splitPlayTime()
{
    u32 rest = services.gameState ? services.gameState->frameCounter : 0;
    playTimeDigits[0] = static_cast<s32>(rest / kFramesPerHundredHours);
    rest %= kFramesPerHundredHours;
    for (size_t k = 1; k < kPlayTimeUnits.size(); ++k) {
        playTimeDigits[k] = static_cast<s32>(rest / kPlayTimeUnits[k]);
        rest %= kPlayTimeUnits[k];
    }
}

void MainMenu::finishFrame()
{
    readPadCommand(kPadTable);
    // When the reset check answers true, the frame ends here: nothing is stepped, queued or
    // published.
    if (resetAllowed && checkResetButtons())
        return;
    frameParity ^= 1;
    // The number is thrown away, so the call matters only through the seed it is handed.
    if (services.randomSeed)
        static_cast<void>(randomInRange(*services.randomSeed, 0, 255));
    stepTransition();
    rebuildTransitionContext();
    ++idleFrameCounter;
    // The digits are split on every frame, shown or not, and before `drawPlayTime`, so the time
    // drawn is this frame's.
    splitPlayTime();
    if (shown[main_shown::kPlayTime])
        drawPlayTime(kPlayTimeX, kPlayTimeY);
    // With the windows off no screen element is queued, but the fade overlay still is and the
    // frame is still published.
    if (windowsOn) {
        switch (request.mode) {
        case main_mode::kInPlay: queueMainMenuFrame(); break;
        case main_mode::kStartScreen: drawStartMenuFrame(); break;
        case main_mode::kDiscChangePrompt:
        case main_mode::kSavePrompt: drawSavePromptFrame(); break;
        default: break;
        }
    }
    queueFadeOverlay();
    publishFrame();
    frameOutput.pageIndicator = {.shown = cardListsShown && savesPanelState != 0, .current = cardPage, .count = 8};
    // Labels and glyph names are emptied on every frame, so a list that was switched off leaves
    // nothing behind from the frame before.
    frameOutput.labels.clear();
    if (labelList.on)
        frameOutput.labels.insert(frameOutput.labels.end(), labelList.labels.begin(), labelList.labels.end());
    frameOutput.namedGlyphs.clear();
    if (optionsLayer.on)
        frameOutput.namedGlyphs = optionsLayer.glyphNames;
    // This runs after publishing, so what it reads can show in the next frame at the earliest.
    readCardsIfDue(cardLists, services.saveStore, cardPage, cardListState);
}

} // namespace corvath
