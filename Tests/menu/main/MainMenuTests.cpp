// The main Menu's frame step, party view, panels, message window, command lists, modes and disc check.
#include "base/Random.h"
#include "base/Strings.h"
#include "kernel/ProgramRequest.h"
#include "menu/main/MenuRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvath::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

// One frame step both translates the button into padCommand and plays its cue. Triangle, Square
// and Select give a command without a sound, and Start gives no command at all. A new rig for each
// case keeps the recorded cues apart.
TEST(MainMenuTest, PadTableGivesTheCommandsAndCues)
{
    struct Case {
        PadButton button;
        u8 command;
        std::vector<u16> cues;
    };
    const std::vector<Case> cases{
        {PadButton::Right, main_command::kRight, {menu_cue::kMove}},
        {PadButton::Down, main_command::kDown, {menu_cue::kMove}},
        {PadButton::Left, main_command::kLeft, {menu_cue::kMove}},
        {PadButton::Up, main_command::kUp, {menu_cue::kMove}},
        {PadButton::Cross, main_command::kConfirm, {menu_cue::kConfirm}},
        {PadButton::Circle, main_command::kCancel, {menu_cue::kCancel}},
        {PadButton::Triangle, main_command::kTriangle, {}},
        {PadButton::Square, main_command::kSquare, {}},
        {PadButton::L1, main_command::kL1, {menu_cue::kMove}},
        {PadButton::R1, main_command::kR1, {menu_cue::kMove}},
        {PadButton::Select, main_command::kSelect, {}},
        {PadButton::Start, kNoPadCommand, {}},
    };
    for (const Case& c : cases) {
        MenuRig rig;
        // Without this no cue would be recorded, and the cases that expect one would fail.
        rig.menu->soundCuesOn = 1;
        rig.parts.press(c.button);
        rig.menu->finishFrame();
        EXPECT_EQ(rig.menu->padCommand, c.command) << static_cast<int>(c.button);
        EXPECT_EQ(rig.parts.sound.cues, c.cues) << static_cast<int>(c.button);
    }
}

// The held buttons must match the combination exactly: one more button, here Cross, prevents the
// restart, and so does a cleared resetAllowed.
TEST(MainMenuTest, ExactlyTheResetButtonsRestartWhileAllowed)
{
    const PadButtons reset{PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start};
    struct Case {
        PadButtons held;
        u8 allowed;
        u8 restart;
    };
    for (const Case& c : {Case{reset, 1, 1}, Case{reset | PadButton::Cross, 1, 0}, Case{reset, 0, 0}}) {
        MenuRig rig;
        rig.menu->resetAllowed = c.allowed;
        rig.parts.press(c.held);
        rig.menu->finishFrame();
        EXPECT_EQ(rig.menu->restartAsked, c.restart);
        // A restarting frame draws nothing and is not counted.
        EXPECT_EQ(rig.menu->frameOutput.frameNumber, c.restart ? 0u : 1u);
    }
}

TEST(MainMenuTest, PreparingLoadsThePicturesPaletteRowWithWhiteAsItsSecondColour)
{
    MenuRig rig;
    rig.menu->prepare();
    // 0x7FFF is white in 15-bit colour, 31 in each channel. The pixel in row 447 guards against
    // the palette being written one row too high.
    EXPECT_EQ(rig.menu->vram.pixel(1, 448), 0x7FFF);
    EXPECT_EQ(rig.menu->vram.pixel(0, 448), 0);
    EXPECT_EQ(rig.menu->vram.pixel(1, 447), 0);
}

TEST(MainMenuTest, FrameStepSplitsThePlayTimeAndDrawsOneRandomNumber)
{
    struct Case {
        u32 frames;
        std::array<s32, 7> digits;
    };
    // At 60 frames a second 216000 frames are one hour. 21599999 is one frame short of 100 hours
    // and shows 99:59:59; the next frame needs the third digit of the hours.
    for (const Case& c : {Case{216000, {0, 0, 1, 0, 0, 0, 0}}, Case{21599999, {0, 9, 9, 5, 9, 5, 9}},
                          Case{21600000, {1, 0, 0, 0, 0, 0, 0}}}) {
        MenuRig rig;
        rig.parts.game.frameCounter = c.frames;
        u32 expectedSeed = rig.seed;
        // Only the step of the seed matters, so the number itself is dropped. A frame step that
        // drew no number, or two, would leave the rig's seed different from this copy.
        static_cast<void>(randomInRange(expectedSeed, 0, 255));
        rig.menu->finishFrame();
        EXPECT_THAT(rig.menu->playTimeDigits, ElementsAreArray(c.digits));
        EXPECT_EQ(rig.seed, expectedSeed);
        EXPECT_EQ(rig.menu->idleFrameCounter, 1u);
    }
}

TEST(MainMenuTest, PartyViewSkipsLeftMembersAndCountsGears)
{
    MenuRig rig;
    // 255 marks the empty middle slot. It stays where it is and the members do not close up, so
    // character 5 remains in slot 2 and its gear is flagged there, while the two counts skip the
    // gap.
    rig.parts.game.setParty({3, 255, 5});
    rig.parts.game.setJoinedCharacters(0xFF);
    rig.parts.game.setAvailableCharacters(0xFF);
    rig.parts.game.setGearOfCharacter(5, 4);
    rig.menu->setUpParty();
    EXPECT_THAT(rig.menu->partySlots, ElementsAre(3, 255, 5));
    EXPECT_THAT(rig.menu->homeOrder, ElementsAre(0, 1, 2));
    EXPECT_THAT(rig.menu->hasGear, ElementsAre(0, 0, 1));
    EXPECT_EQ(rig.menu->memberCount, 2);
    EXPECT_EQ(rig.menu->gearMemberCount, 1);
    EXPECT_EQ(rig.menu->selectedSlot, 0);
}

TEST(MainMenuTest, PartyViewStartsOnTheRememberedCursorOnlyInPlay)
{
    // The remembered cursor 4 is taken only in mode 0 without a parameter. Any other pair here
    // starts on entry 1.
    for (const auto& [mode, parameter, cursor] : {std::tuple{0, 0, 4}, std::tuple{0, 1, 1}, std::tuple{16, 0, 1}}) {
        MenuRig rig({.mode = static_cast<u8>(mode), .parameter = static_cast<u8>(parameter)});
        rig.parts.game.headerKind = 4;
        rig.menu->setUpParty();
        EXPECT_EQ(rig.menu->listCursor, cursor);
    }
}

TEST(MainMenuTest, PanelsSlideIn21StepsAndSnapHome)
{
    MenuRig rig;
    rig.menu->setUpParty();
    rig.menu->soundCuesOn = 1;
    // The first step is taken inside this call, which is why 21 steps leave only 20 frames to wait
    // for.
    rig.run(rig.menu->slidePartyPanels(true, false));
    // Twenty steps of 8 pixels reach the home x; the 21st passes it and ends the slide in the same frame.
    EXPECT_EQ(rig.framesUntilDone(), 20);
    // Each slot's home lies 8 pixels right of and 56 below the one before.
    const std::array<std::array<s32, 2>, 3> home{{{96, 6}, {104, 62}, {112, 118}}};
    for (size_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(rig.menu->panelMotion[slot].x(), home[slot][0]);
        EXPECT_EQ(rig.menu->panelMotion[slot].y(), home[slot][1]);
        EXPECT_EQ(rig.menu->shown[main_shown::kFirstPanel + slot], 1);
    }
    // One cue serves the whole slide, not one for each panel.
    EXPECT_THAT(rig.parts.sound.cues, ElementsAre(93));
    EXPECT_EQ(rig.menu->shown[main_shown::kPlayTime], 1);
    EXPECT_EQ(rig.menu->windowShown[0], 1);
}

TEST(MainMenuTest, SlideEndsWithOnlyTheLastSlotAndAtOnceWithNobody)
{
    struct Case {
        u16 present;
        s32 frames;
    };
    // Bit 2 alone leaves only the last slot filled, and the slide still takes its full length, so
    // its end cannot hang on slot 0. With nobody present it finishes inside run(), before any
    // frame.
    for (const Case c : {Case{0x4, 20}, Case{0, 0}}) {
        MenuRig rig({}, c.present);
        rig.menu->setUpParty();
        rig.run(rig.menu->slidePartyPanels(false, false));
        EXPECT_EQ(rig.framesUntilDone(100), c.frames) << c.present;
        EXPECT_TRUE(rig.top.done());
    }
}

// The longer axis steps by 256, one whole pixel in fixed point, and the other by its share,
// rounded down. Going 160 by 128 gives 128 * 256 / 160 = 204; going 10 by 40 gives 10 * 256 / 40 =
// 64. The steps carry no sign, although the first motion runs towards smaller coordinates, and the
// speeds 8 and 1 do not enter them.
TEST(MainMenuTest, PanelMotionStepsFollowTheMajorAxis)
{
    MenuRig rig;
    rig.menu->startPanelMotion(256, 134, 96, 6, 8, 0);
    EXPECT_EQ(rig.menu->panelMotion[0].stepX, 256);
    EXPECT_EQ(rig.menu->panelMotion[0].stepY, 204);
    rig.menu->startPanelMotion(100, 0, 110, 40, 1, 1);
    EXPECT_EQ(rig.menu->panelMotion[1].stepX, 64);
    EXPECT_EQ(rig.menu->panelMotion[1].stepY, 256);
}

TEST(MainMenuTest, TimedMessageEnds179FramesAfterItStarted)
{
    MenuRig rig;
    // 9 is no valid answer, so the 0 expected later proves that the timed message writes its
    // result.
    u8 answer = 9;
    rig.run(rig.menu->awaitAnswer(0, answer));
    EXPECT_EQ(rig.framesUntilDone(), 179);
    EXPECT_EQ(answer, 0);
}

TEST(MainMenuTest, TimedMessageEndsAtOnceOnACommandOfItsFirstFrame)
{
    MenuRig rig;
    rig.parts.press(PadButton::Left);
    // This frame step reads the press before the message starts, so awaitAnswer finds a command
    // waiting in its first step and needs no frame. Left would choose 1 in a question, but a timed
    // message still answers 0.
    rig.menu->finishFrame();
    u8 answer = 9;
    rig.run(rig.menu->awaitAnswer(0, answer));
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(answer, 0);
}

TEST(MainMenuTest, AnswersFollowLeftRightConfirmAndCancel)
{
    struct Case {
        std::vector<PadButton> presses;
        u8 answer;
        u8 cancelled;
    };
    // Left chooses 1 and Right goes back to 0, while Up changes nothing. Cancel answers 0 even
    // after Left, so a caller has to read questionCancelled to tell it from a confirmed 0.
    const std::vector<Case> cases{
        {{PadButton::Left, PadButton::Up, PadButton::Cross}, 1, 0},
        {{PadButton::Left, PadButton::Right, PadButton::Cross}, 0, 0},
        {{PadButton::Left, PadButton::Circle}, 0, 1},
    };
    for (const Case& c : cases) {
        MenuRig rig;
        rig.menu->commandRunning = 1;
        u8 answer = 9;
        rig.run(rig.menu->awaitAnswer(1, answer));
        // The state is 2 while the question is up and must be 0 again after either ending, as must
        // the corner markers.
        EXPECT_EQ(rig.menu->cardListState, 2);
        for (const PadButton press : c.presses)
            rig.frame(press);
        // A frame step reads the command that the next frame acts on.
        rig.frame();
        EXPECT_TRUE(rig.top.done());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(rig.menu->questionCancelled, c.cancelled);
        EXPECT_EQ(rig.menu->cardListState, 0);
        EXPECT_THAT(rig.menu->cornerMarkerShown, ElementsAre(0, 0, 0, 0));
    }
}

TEST(MainMenuTest, FollowUpIsAskedOnlyAfterALeftAnswer)
{
    for (const auto& [firstPress, questions] : {std::pair{PadButton::Left, 2}, std::pair{PadButton::Right, 1}}) {
        MenuRig rig;
        u8 answer = 9;
        rig.run(rig.menu->askQuestion(125, 128, 1, answer));
        s32 opened = 0;
        // Each round answers one message with the same first press; while none is up, the loop
        // only lets frames pass. The limit of 60 frames stops a question that never ends from
        // hanging the test.
        for (s32 f = 0; f < 60 && !rig.top.done(); ++f) {
            if (!rig.menu->messageShown) {
                rig.frame();
                continue;
            }
            // Counting is right only because an answered message is taken down before the loop
            // looks again; one left up would be counted twice.
            ++opened;
            rig.frame();
            rig.frame(firstPress);
            rig.act(PadButton::Cross);
        }
        EXPECT_TRUE(rig.top.done());
        EXPECT_EQ(opened, questions);
    }
}

TEST(MainMenuTest, OtherModesStopWithTheirSentenceAtTheFirstFrame)
{
    for (const u8 mode : {7, 8, 255}) {
        MenuRig rig({.mode = mode});
        rig.run(rig.menu->start());
        EXPECT_EQ(rig.menu->failed, 1);
        // The mode is widened to u32 so that it is joined as a number and not as a character.
        EXPECT_EQ(rig.menu->errorText, concat("the Menu's mode ", u32{mode}, " is not built yet"));
        // The failure comes before the first frame step, so nothing has been drawn or counted.
        EXPECT_EQ(rig.menu->frameOutput.frameNumber, 0u);
    }
}

TEST(MainMenuTest, StartListIdlesOutAfter601FramesOnTheFirstDiscOnly)
{
    for (const u32 disc : {1u, 2u}) {
        MenuRig rig({.mode = main_mode::kStartScreen});
        rig.menu->services.discNumber = disc;
        rig.menu->prepare();
        rig.run(rig.menu->runStartCommandList());
        // The count starts again once the list has been revealed.
        for (u32 previous = 0; rig.menu->idleFrameCounter >= previous;) {
            previous = rig.menu->idleFrameCounter;
            rig.frame();
        }
        ASSERT_EQ(rig.menu->idleFrameCounter, 1u);
        // The limit of 700 is above 601, so on the second disc reaching it means that the list
        // does not time out.
        const s32 idle = rig.framesUntilDone(700);
        if (disc == 1) {
            EXPECT_EQ(idle, 601);
            EXPECT_EQ(rig.parts.game.entryMode, EntryMode::AtStart);
        } else {
            EXPECT_FALSE(rig.top.done());
        }
    }
}

TEST(MainMenuTest, StartListDoesNotIdleOutUnderACommandsScreenAndCountsAfreshAfterIt)
{
    MenuRig rig({.mode = main_mode::kStartScreen});
    rig.menu->services.discNumber = 1;
    rig.menu->prepare();
    rig.run(rig.menu->runStartCommandList());
    // A low counter alone is not enough, since it is also low before the reveal; the cursor must
    // have been drawn at its present entry too.
    while (rig.menu->idleFrameCounter > 1 || rig.menu->lastDrawnCursor != rig.menu->listCursor)
        rig.frame();
    // With three entries the first is command 7, which without the Options pages is the sound setting.
    rig.act(PadButton::Down);
    rig.act(PadButton::Cross);
    ASSERT_EQ(rig.menu->commandRunning, 1);
    // 700 frames are more than the 601 that end an idle list, so a count that kept running under
    // the screen would have ended it here.
    for (s32 f = 0; f < 700; ++f)
        rig.frame();
    ASSERT_FALSE(rig.top.done()) << "the list idled out under the screen";
    rig.act(PadButton::Circle);
    ASSERT_EQ(rig.menu->commandRunning, 0);
    // The full 601 frames pass again after the screen closes, so no earlier waiting is carried
    // over.
    EXPECT_EQ(rig.framesUntilDone(700), 601);
    EXPECT_EQ(rig.parts.game.entryMode, EntryMode::AtStart);
}

TEST(MainMenuTest, StartListWithQuitFirstMovesThroughItsCommands)
{
    MenuRig rig({.mode = main_mode::kStartScreen});
    s32 quits = 0;
    rig.parts.services.quitGame = [&] { ++quits; };
    // The menu is made again after quitGame is set, so that it is constructed with quitting
    // available and the list gets its fourth entry.
    rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{.mode = main_mode::kStartScreen});
    rig.menu->prepare();
    EXPECT_EQ(rig.menu->listCursor, 1);
    rig.run(rig.menu->runStartCommandList());
    for (s32 f = 0; f < 20; ++f)
        rig.frame();
    // Quit has index 3. Down lowers the index to 2, and Up goes round the end of the list to 0.
    // The cursor is put back on 3 before each press, so the moves do not build on each other.
    rig.menu->listCursor = 3;
    rig.act(PadButton::Down);
    EXPECT_EQ(rig.menu->listCursor, 2); // command 9
    rig.menu->listCursor = 3;
    rig.act(PadButton::Up);
    EXPECT_EQ(rig.menu->listCursor, 0); // command 7
    rig.menu->listCursor = 3;
    rig.menu->soundCuesOn = 1;
    rig.parts.sound.cues.clear();
    rig.act(PadButton::Cross);
    // The extra frames show that the confirm calls quitGame once and not again in each frame that
    // follows.
    for (s32 f = 0; f < 10; ++f)
        rig.frame();
    EXPECT_EQ(quits, 1);
    // Quitting takes no return path: the list stays as it stands, with no spin-out.
    EXPECT_THAT(rig.parts.sound.cues, Not(Contains(menu_cue::kSpinOut)));
    EXPECT_FALSE(rig.top.done());
    EXPECT_EQ(rig.menu->resetAllowed, 0);
}

TEST(MainMenuTest, GearCommandWithoutGearsIsRefusedAndCancelCloses)
{
    MenuRig rig;
    // The remembered cursor opens the list on command 2, so Cross reaches it without any moves.
    rig.parts.game.headerKind = 2;
    rig.run(rig.menu->start());
    // The opening needs time to finish before the list takes commands, and clearing the cues
    // afterwards leaves only those of the press.
    for (s32 f = 0; f < 60; ++f)
        rig.frame();
    rig.parts.sound.cues.clear();
    rig.act(PadButton::Cross);
    // Confirm sounds first, as the button is read, and the refusal follows when the command finds
    // no gears.
    EXPECT_THAT(rig.parts.sound.cues, ElementsAre(menu_cue::kConfirm, menu_cue::kRefused));
    EXPECT_FALSE(rig.top.done());
    rig.act(PadButton::Down);
    rig.act(PadButton::Circle);
    EXPECT_LT(rig.framesUntilDone(), 60);
    // Down moved the cursor from 2 to 1 before Circle, and closing stores that new place.
    EXPECT_EQ(rig.parts.game.headerKind, 1);
    EXPECT_EQ(rig.menu->windowsOn, 0);
    EXPECT_EQ(rig.menu->frameParity, 0u);
    EXPECT_EQ(rig.menu->failed, 0);
}

TEST(MainMenuTest, CommandZeroClosesTheMenu)
{
    MenuRig rig;
    rig.parts.game.headerKind = 0;
    rig.run(rig.menu->start());
    for (s32 f = 0; f < 60; ++f)
        rig.frame();
    // The preparation set the module's draw-mode packet on the text pages.
    EXPECT_EQ(rig.menu->drawModePacket.command, gpu::kDrawMode);
    EXPECT_EQ(rig.menu->drawModePacket.drawMode, 0xE1000005u);
    rig.parts.sound.cues.clear();
    rig.act(PadButton::Cross);
    EXPECT_LT(rig.framesUntilDone(), 60);
    EXPECT_EQ(rig.parts.game.headerKind, 0);
    EXPECT_THAT(rig.parts.sound.cues, Not(Contains(menu_cue::kSpinOut))) << "command 0 takes no return path";
}

TEST(MainMenuTest, ClosingHidesTheListsAndSlidesThePanelsOutUnlessASaveWasLoaded)
{
    using namespace main_shown;
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        MenuRig rig;
        // Starting from 0 proves that start() turns the windows on by itself.
        rig.menu->windowsOn = 0;
        rig.run(rig.menu->start());
        for (s32 f = 0; f < 60; ++f)
            rig.frame();
        EXPECT_EQ(rig.menu->windowsOn, 1) << "the mode's screens draw nothing";
        ASSERT_EQ(rig.menu->shown[kCommandLabels], 1);
        ASSERT_EQ(rig.menu->shown[kFirstPanel], 1);
        // The flag is set only after the opening, so both runs reach the same screen and differ
        // only in how they close.
        rig.menu->saveLoaded = loaded;
        rig.menu->services.discNumber = u32{rig.parts.game.byte6612()} + 1;
        rig.act(PadButton::Circle);
        // The slide out takes 21 steps, a frame each; after a load the closing only waits for its frames.
        const s32 frames = rig.framesUntilDone(60);
        EXPECT_TRUE(rig.top.done());
        if (loaded)
            EXPECT_LT(frames, 21);
        else
            EXPECT_GT(frames, 21);
        // After a load the panels are not slid out and stay flagged as shown, while the lists, the
        // money and the play time are hidden in both cases.
        EXPECT_EQ(rig.menu->shown[kFirstPanel], loaded ? 1 : 0);
        for (const size_t slot : {size_t{3}, size_t{4}, kCommandLabels, kPageLabels, kMoney, kPlayTime})
            EXPECT_EQ(rig.menu->shown[slot], 0) << "shown flag " << slot;
    }
}

TEST(MainMenuTest, SoundSettingListsTheModesAsZeroTwoOne)
{
    class ModeSound final : public MenuSoundService {
    public:
        void playCue(u16) override {}
        void pause() override {}
        void resume() override {}
        u8 outputMode() const override { return mode; }
        void setOutputMode(u8 m) override { mode = m; }
        // Starting on mode 1 makes the order visible: it is the last entry, so the selection
        // begins at 2 and not at 1.
        u8 mode = 1;
    };
    MenuRig rig;
    ModeSound sound;
    rig.menu->services.sound = &sound;
    rig.run(rig.menu->runSoundSetting());
    rig.frame();
    EXPECT_EQ(rig.menu->selection, 2);
    // Down lowers the selection here as well. Entry 1 stands for mode 2, so the confirm must store
    // 2 and not the entry's own number.
    rig.act(PadButton::Down);
    EXPECT_EQ(rig.menu->selection, 1);
    rig.act(PadButton::Cross);
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(sound.mode, 2);
}

TEST(MainMenuTest, DiscCheckForTheCurrentDiscAsksNothing)
{
    for (const bool forced : {false, true}) {
        MenuRig rig;
        RecordingDiscs discs;
        rig.menu->services.discSource = &discs;
        // The disc number counts from 1 and the argument of runDiscCheck from 0, so disc 2 is
        // index 1 and already in place. Even a forced check then asks nothing, but it still writes
        // the index into the program request.
        rig.menu->services.discNumber = 2;
        rig.run(rig.menu->runDiscCheck(1, forced));
        rig.framesUntilDone(100);
        EXPECT_TRUE(rig.top.done());
        EXPECT_TRUE(discs.asked.empty());
        EXPECT_EQ(rig.menu->messageShown, 0);
        EXPECT_EQ(rig.programRequest.discIndex, 1u);
    }
}

TEST(MainMenuTest, ForcedDiscCheckWithoutASourceEndsOnTheFirstConfirm)
{
    // With no disc source there is nobody to ask, so the first confirm counts as the change and
    // moves the disc number from 1 to 2. Until then the forced check keeps its message up.
    MenuRig rig;
    rig.run(rig.menu->runDiscCheck(1, true));
    for (s32 f = 0; f < 60; ++f)
        rig.frame();
    EXPECT_EQ(rig.menu->messageShown, 1);
    EXPECT_FALSE(rig.top.done());
    rig.act(PadButton::Cross);
    rig.framesUntilDone(10);
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(rig.menu->services.discNumber, 2u);
    EXPECT_EQ(rig.programRequest.discIndex, 1u);
}

TEST(MainMenuTest, RefusedDiscKeepsTheMessageUp)
{
    MenuRig rig;
    RecordingDiscs discs;
    rig.menu->services.discSource = &discs;
    rig.run(rig.menu->runDiscCheck(1, false));
    for (s32 f = 0; f < 60; ++f)
        rig.frame();
    rig.act(PadButton::Cross);
    EXPECT_FALSE(rig.top.done());
    // An unforced check asks once by itself before it shows the message, and again at each
    // confirm. Both requests are refused here, so the message stays until the answer changes.
    EXPECT_THAT(discs.asked, ElementsAre(1, 1));
    discs.answer = true;
    rig.act(PadButton::Cross);
    rig.framesUntilDone(10);
    EXPECT_TRUE(rig.top.done());
}

TEST(MainMenuTest, DiscCheckForADiscTheGameLacksEndsWithoutChangingDiscs)
{
    MenuRig rig;
    RecordingDiscs discs;
    rig.menu->services.discSource = &discs;
    // Index 2 would be a third disc. The check ends by itself without asking the source, and both
    // the disc number and the request keep their old values.
    rig.run(rig.menu->runDiscCheck(2, true));
    EXPECT_LT(rig.framesUntilDone(100), 100);
    EXPECT_TRUE(discs.asked.empty());
    EXPECT_EQ(rig.menu->services.discNumber, 1u);
    EXPECT_EQ(rig.programRequest.discIndex, 0u);
}

TEST(MainMenuTest, WantedDiscCheckIsForcedOnlyAtTheDiscChange)
{
    // The map is the same in both cases and only the story value differs. At 249 the check is
    // forced, so the source is not asked before a confirm. At 248 it is asked at once, accepts,
    // and the check ends without a message.
    for (const auto& [story, asked] : {std::pair{249, 0}, std::pair{248, 1}}) {
        MenuRig rig;
        RecordingDiscs discs;
        discs.answer = true;
        rig.menu->services.discSource = &discs;
        // The wanted disc has to differ from the rig's disc 1, index 0, or the check would end
        // without asking in both cases.
        rig.parts.game.setVariable(kDiscIndexVariable, 1);
        rig.parts.game.setPlaceMap(612 | 0x4000);
        rig.parts.game.setVariable(kStoryVariable, static_cast<u16>(story));
        rig.run(rig.menu->runWantedDiscCheck());
        rig.framesUntilDone(100);
        EXPECT_EQ(discs.asked.size(), static_cast<size_t>(asked));
        // The forced check waits for the player's confirm under its message.
        EXPECT_EQ(rig.menu->messageShown, asked == 0 ? 1 : 0);
        EXPECT_EQ(rig.top.done(), asked == 1);
    }
}

} // namespace
} // namespace corvath::test
