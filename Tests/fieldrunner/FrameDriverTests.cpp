/*
 * Steps the field's runner frame by frame and checks which frame state it reaches, how many frames
 * that takes and what it asks of its host. Tests set flags in the field's state, as a script or
 * the player would bring about, then step until a wanted state. Where the runner waits for a movie
 * or the Menu, the test plays the host by setting movieFrame or calling resumeAfterMenu. Counters
 * that actor 0's scripts keep in the field's variables show whether the world ticked meanwhile.
 */
#include "field/FieldLights.h"
#include "field/sprites/FieldSpriteSystem.h"
#include "field/support/RunningField.h"
#include "gears/model/ModelParts.h"

#include <gtest/gtest.h>
#include <numeric>

namespace corvath::test {
namespace {

using enum FrameState;

constexpr PadButtons kResetKeys{PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start};

/// Actor 0 counts its ticks in variable 400 and the returns from the Menu in 402.
const std::string kCounting = kLeaderScript + R"(
actor 0 script 1:
    IncVar var[400]
    End
actor 0 script 3:
    IncVar var[402]
    End
)";

// GoogleTest builds a new fixture for each test, so no test sees another's field. Tests that
// change a setting start or enter the field again afterwards.
class FrameDriver : public testing::Test {
protected:
    // A fatal failure here keeps the test's body from running on a field that never started.
    void SetUp() override { ASSERT_OK(field.start()); }

    FieldRunner& runner() { return *field.runner; }
    // Gives the number of frames stepped, which most tests compare with a state's length. Called
    // for its effect alone, it still fails the test if the state is not reached.
    int framesUntil(FrameState wanted, PadButtons held = {}) { return sample::require(field.stepUntil(wanted, held)); }

    // Takes a movie from its request to its first playing frame, through the start states in their
    // order. The movie then stands wherever the test puts movieFrame, as no host is there to
    // advance it.
    void askForMovie(MovieMode mode, FieldMovieRequest request)
    {
        // The mode also settles how the movie ends: full screen in a cross-fade, in the scene
        // without a dissolve.
        field.state().movie = {.moviePending = true, .movieRequest = request, .onlyFirstActor = mode};
        framesUntil(MovieStart);
        framesUntil(MovieStartSecond);
        framesUntil(MovieWait);
        EXPECT_EQ(runner().request.kind, FieldRequestKind::Movie);
        EXPECT_EQ(runner().frameLength(), 1);
        EXPECT_EQ(framesUntil(MoviePlaying), 1);
    }

    RunningField field{TestMap{.script = kCounting, .number = 240}};
};

TEST_F(FrameDriver, EntriesFadeInByTheirKind)
{
    ASSERT_OK(field.enter());
    EXPECT_FALSE(field.state().departures.mapSettled);
    EXPECT_EQ(framesUntil(Running), 32);
    // The scale ends at 5120: 4096 plus 32 for each of the fade's 32 frames.
    EXPECT_EQ(field.state().vramRequests.pictureHold.scale, 4096 + 32 * 32);
    EXPECT_TRUE(field.state().departures.mapSettled);
    EXPECT_FALSE(field.state().departures.transitionPicture) << "message windows may open";
    EXPECT_FALSE(field.state().vramRequests.fade.active);

    ASSERT_OK(field.enter({.entryLoadedFromSave = true}));
    EXPECT_EQ(framesUntil(Running), 8);

    // This entry takes 33 frames, one more than the 32 that the fade itself counts.
    ASSERT_OK(field.enter({.entryFade = true}));
    EXPECT_EQ(runner().frameState, EntryFromPicture);
    EXPECT_EQ(framesUntil(Running), 33);
    EXPECT_EQ(field.state().vramRequests.fade.frames, 32);
}

TEST_F(FrameDriver, AfterASaveThePadIsIgnoredUntilItIsLetGo)
{
    ASSERT_OK(field.enter({.entryLoadedFromSave = true, .entryBlockInput = true}));
    ASSERT_OK(field.step(119));
    // The key goes down before the hold has run out and is never let go, so it is still ignored 30
    // frames later.
    ASSERT_OK(field.step(30, kRunKey));
    EXPECT_TRUE(field.state().input.padHeld.none());
    // One frame with nothing held counts as the release. The same key then works in the very next
    // frame.
    ASSERT_OK(field.step());
    ASSERT_OK(field.step(1, kRunKey));
    EXPECT_TRUE(field.state().input.padHeld.has(kRunButton));
}

TEST_F(FrameDriver, ReadsTheFirstPortAloneAndCountsTheVibrationDown)
{
    const PadSample second[] = {{PadButton::Cross}, {PadButton::Cross}};
    field.kernel.queuePadSamples(second);
    // The countdown loses one per blank: 5 less the frame's 2 leaves 3.
    field.kernel.vibration.setVibrationTimer(1, 5);
    ASSERT_OK(field.step(1, PadButton::Up));
    EXPECT_EQ(field.kernel.pad.ports[0].previous, GameButton::Up);
    EXPECT_EQ(field.kernel.pad.ports[1].previous, GameButtons{}) << "the field hands the pad a neutral second port";
    EXPECT_EQ(field.kernel.vibration.countdowns[1], 3) << "a blank for each of the frame's two samples";
}

TEST_F(FrameDriver, RefusesAFrameOfAnotherLength)
{
    const std::vector<PadSample> three(3);
    EXPECT_EQ(runFieldFrame(runner(), three, nullptr).error(), "the field's frame lasts 2 vertical blanks, not 3");
    // One extra blank makes the frame 3 long, so the samples refused a moment ago now fit.
    field.state().clock.extraFrameLength = 1;
    EXPECT_OK(runFieldFrame(runner(), three, nullptr));
}

TEST_F(FrameDriver, GearsBuiltLaterAreLitByTheLightsOfTheirTick)
{
    FieldLights& lights = runner().lights;
    // A reference to the field's own pointer, so the checks below see it being filled by the step
    // and emptied later.
    const std::unique_ptr<GearLighting>& settings = field.state().gearModels.gearModuleSettings;
    lights.gearLight.backColour = {1, 2, 3};
    lights.gearLightValid = true;
    ASSERT_OK(field.step());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->light, lights.lightRecord);
    EXPECT_EQ(settings->backColor, (std::array<s32, 3>{1, 2, 3}));

    // A record handed back unchanged keeps the lighting; any other leaves none until the lights are known again.
    runner().takeLightRecord(lights.lightRecord);
    EXPECT_TRUE(settings);
    Matrix other = lights.lightRecord;
    // One element off by 1 is enough: the record is compared exactly, and both validity marks fall
    // with the settings.
    other.m[0][0] += 1;
    runner().takeLightRecord(other);
    EXPECT_FALSE(settings);
    EXPECT_FALSE(lights.lightValid || lights.gearLightValid);
}

TEST_F(FrameDriver, APauseStopsTheWorldAndTheFrameCounter)
{
    ASSERT_OK(field.press(PadButton::Start));
    ASSERT_EQ(runner().frameState, Paused);
    // Taken once the pause is on, so both counts must stand still for the 10 frames that follow.
    const u16 ticks = field.variable(0x400);
    const u32 counter = field.kernel.gameState.frameCounter;
    ASSERT_OK(field.step(10));
    EXPECT_EQ(field.variable(0x400), ticks);

    // The frame that ends the pause already runs a tick, so the variable gains 1, while the frame
    // counter still has its paused value.
    ASSERT_OK(field.step(1, PadButton::Start));
    EXPECT_EQ(runner().frameState, Running);
    EXPECT_EQ(field.variable(0x400), ticks + 1);
    EXPECT_EQ(field.kernel.gameState.frameCounter, counter);
}

TEST_F(FrameDriver, RunningOrAScriptForbidsThePause)
{
    ASSERT_OK(field.press({PadButton::Start, kRunKey}));
    EXPECT_EQ(runner().frameState, Running);
    // The run key is no longer held here, so the script's ban alone stops the pause.
    field.state().control.pauseDisabled = true;
    ASSERT_OK(field.press(PadButton::Start));
    EXPECT_EQ(runner().frameState, Running);
}

TEST_F(FrameDriver, WaitsForAMissingController)
{
    field.kernel.pad.ports[0].connected = false;
    ASSERT_OK(field.step(5));
    EXPECT_EQ(runner().frameState, ControllerWait);
    field.kernel.pad.ports[0].connected = true;
    EXPECT_EQ(framesUntil(Running), 1);
}

TEST_F(FrameDriver, TheResetButtonsAskForARestartAndNothingRunsUntilItIsTaken)
{
    ASSERT_OK(field.step(1, kResetKeys));
    EXPECT_EQ(runner().request.kind, FieldRequestKind::RestartConsole);
    // An untaken request blocks every further step. As it is no menu request, resumeAfterMenu is
    // refused too.
    EXPECT_EQ(field.step().error(), "the field waits for its request (7) to be taken");
    EXPECT_EQ(runner().resumeAfterMenu(EntryMode::Ordinary).error(), "the field has no menu to go on after");
}

TEST_F(FrameDriver, SelectShowsTheFloorPlanToAPartyThatHasIt)
{
    // Without the item the button does nothing, and the field stays in Running.
    ASSERT_OK(field.press(PadButton::Select));
    EXPECT_EQ(runner().frameState, Running);

    field.kernel.gameState.inventoryItems(InventoryKind::Items)[9] = 97;
    // The item is entered with a count of 1 in the same slot, here the tenth.
    field.kernel.gameState.inventoryCounts(InventoryKind::Items)[9] = 1;
    EXPECT_EQ(framesUntil(MapPictureIn, PadButton::Select), 1);
    EXPECT_EQ(framesUntil(MapPictureShown), 16);
    const ScenePicture& picture = field.state().vramRequests.mapPicture;
    EXPECT_EQ(std::tuple(picture.file, picture.markerX, picture.markerY, picture.level),
              std::tuple(2047, 164, 123, 120));
    // Three frames without the button show that the picture stays up by itself, and make the next
    // Select a new press.
    ASSERT_OK(field.step(3));
    EXPECT_EQ(framesUntil(MapPictureOut, PadButton::Select), 1);
    EXPECT_EQ(framesUntil(Running), 16);
}

TEST_F(FrameDriver, TheMenuButtonFadesOutAndBack)
{
    // Comes out again as the parameter of the menu order.
    field.state().menu.mainMenuArg = 3;
    ASSERT_OK(field.step(1, kMenuKey));
    framesUntil(MenuFadeOut);
    EXPECT_EQ(runner().frameLength(), 1);
    // The fade's level counts up a step a frame, 0 to 31, and the Menu is asked for on the 32nd frame.
    std::vector<int> levels;
    // The limit of 40 ends the loop if the fade never does; the comparison with 32 levels then
    // fails.
    while (runner().frameState == MenuFadeOut && levels.size() < 40) {
        ASSERT_OK(field.step());
        EXPECT_TRUE(field.state().vramRequests.menuFade.shown);
        levels.push_back(field.state().vramRequests.menuFade.level);
    }
    std::vector<int> counted(32);
    std::iota(counted.begin(), counted.end(), 0);
    EXPECT_EQ(levels, counted);
    EXPECT_EQ(runner().frameState, WaitingForHost);
    const MenuOrder order = runner().request.menu;
    EXPECT_EQ(std::tuple(order.mode, order.parameter, order.byPlayersButton), std::tuple(0, 3, true));

    ASSERT_OK(runner().resumeAfterMenu(EntryMode::Ordinary));
    EXPECT_EQ(runner().frameState, MenuReturnFade);
    // The way back takes 35 frames against 32 on the way out. Script 3 of actor 0 has run exactly
    // once by its end.
    EXPECT_EQ(framesUntil(Running), 35);
    EXPECT_EQ(field.state().vramRequests.menuFade.level, 0);
    EXPECT_EQ(field.variable(0x402), 1);
    EXPECT_FALSE(field.state().menu.requested());
}

TEST_F(FrameDriver, L2MakesItMemberChangeOnlyWithTheSetting)
{
    for (const bool anywhere : {false, true}) {
        field.settings.game.partyChangeAnywhere = anywhere;
        // A new start also drops the request left by the round before, on which the field would
        // refuse to step.
        ASSERT_OK(field.start());
        framesUntil(WaitingForHost, {kMenuKey, PadButton::L2});
        EXPECT_EQ(runner().request.menu.mode, anywhere ? 1 : 0);
    }
}

TEST_F(FrameDriver, ADirectionHeldThroughADoorWaitsOutTheDoorPause)
{
    for (const s32 pause : {0, 5, 10}) {
        SCOPED_TRACE(pause);
        field.settings.controls.doorPause = pause;
        ASSERT_OK(field.enter());
        const s32 startZ = field.leader().z();
        int vblanks = 0;
        while (field.leader().z() == startZ && vblanks < 200) {
            // Added before the step, because the step may change the frame's length.
            vblanks += runner().frameLength();
            ASSERT_OK(field.step(1, PadButton::Up));
        }
        // Each step of the setting is 6 vertical blanks in which the directions do nothing; then the leader walks
        // within two frames. The frame that feeds the pause's last blank is the first whose tick sees the direction.
        if (pause == 0) {
            // A pause of 0 must let the leader off in under 30 blanks, the length of the next
            // setting's pause.
            EXPECT_LT(vblanks, 5 * 6);
        } else {
            // With frames of 2 blanks, a setting of 5 gives 30 to 34 blanks and one of 10 gives 60
            // to 64.
            EXPECT_GE(vblanks, pause * 6);
            EXPECT_LE(vblanks, pause * 6 + 2 * runner().frameLength());
        }
    }
}

TEST_F(FrameDriver, AScriptsMemberChangeEntersTheMapAnew)
{
    field.state().menu.menuRequest = RequestedMenu::MemberChange;
    field.state().departures.returnFade = true;
    framesUntil(WaitingForHost);
    field.kernel.gameState.setParty({0, kNoCharacter, 2});
    ASSERT_OK(runner().resumeAfterMenu(EntryMode::Ordinary));
    EXPECT_EQ(framesUntil(Running), 33);
    // The picture is still fully faded when the runner is back in Running, unlike after the main
    // menu, where the level is 0: the new entry has yet to bring it up.
    EXPECT_EQ(field.state().vramRequests.menuFade.level, 63);
    framesUntil(MapChangeIn);
    EXPECT_EQ(field.state().party.partyCharacters, (PartySlots{0, 2, kNoCharacter}));
}

TEST_F(FrameDriver, AFullScreenMovieEndsAtItsLastFrameInACrossFade)
{
    askForMovie(MovieMode::FullScreen, {.lastFrame = 20});
    const u16 ticks = field.variable(0x400);
    // One short of the last frame, so the movie goes on. The confirm key does not end it either,
    // as the request lacks kSkippable.
    runner().movieFrame = 19;
    ASSERT_OK(field.step(4, kConfirmKey));
    EXPECT_EQ(field.variable(0x400), ticks + 4) << "actor 0 runs on";

    // Reaching the last frame ends it: one frame to Running, one to the transition, then 32 of
    // cross-fade.
    runner().movieFrame = 20;
    EXPECT_EQ(framesUntil(Running), 1);
    EXPECT_EQ(runner().request.kind, FieldRequestKind::None);
    EXPECT_EQ(framesUntil(TransitionFall), 1);
    EXPECT_EQ(framesUntil(Running), 32);
}

TEST_F(FrameDriver, ASkippedMovieTakesFiveBlanksToEnd)
{
    askForMovie(MovieMode::None, {.lastFrame = 20, .options = FieldMovieRequest::kSkippable});
    // The movie is nowhere near its last frame, so the key is what ends it. The five blanks are a
    // single long frame, not five frames.
    EXPECT_EQ(framesUntil(MovieEnd, kConfirmKey), 1);
    EXPECT_EQ(runner().frameLength(), 5);
    EXPECT_EQ(framesUntil(Running), 1);
}

TEST_F(FrameDriver, ALoopingMovieInTheSceneRunsUntilAScriptStopsIt)
{
    askForMovie(MovieMode::InScene, {.lastFrame = 20, .loops = true});
    // Past the last frame of 20, where a movie that does not loop would have ended.
    runner().movieFrame = 30;
    ASSERT_OK(field.step(3));
    field.state().movie.movieStops = 1;
    EXPECT_EQ(framesUntil(Running), 1);
    EXPECT_EQ(field.state().departures.dissolveKind, DissolveKind::None);
}

/// A map's first script runs to its end as the map is set up, before any frame: a wait there holds it only until its
/// instructions run out, and the rest is never run. The movie it asked for still plays once the map has faded in. The
/// map's idle script runs from the first tick, and goes on once its movie has ended.
TEST(MapOpening, GoesOnAfterItsMovieOnlyInAScriptThatTheTicksRun)
{
    const std::string kMovieThenMark = R"(
    PlayMovie #3 #0 #20 #0
    WaitMovieDone
    SetVar var[404] #1
    End
)";
    const struct {
        int script;
        u16 marked;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& [script, marked] : cases) {
        SCOPED_TRACE(script);
        RunningField field{TestMap{.script = concat(kLeaderScript, "actor 0 script ", script, ":", kMovieThenMark)}};
        ASSERT_OK(field.enter());
        EXPECT_EQ(sample::require(field.stepUntil(MoviePlaying)), 32 + 5) << "the fade-in, then the movie's start";
        // The mark is unset in both cases while the movie plays, so a later 1 can only come from
        // the script going on after it.
        EXPECT_EQ(field.variable(0x404), 0);
        field.runner->movieFrame = 20;
        ASSERT_OK(field.stepUntil(Running));
        // Gives the waiting script ticks in which to get past its wait and set the mark.
        ASSERT_OK(field.step(2));
        EXPECT_EQ(field.variable(0x404), marked);
    }
}

TEST_F(FrameDriver, AHeldDissolveWaitsForItsSecondHalf)
{
    field.state().departures.dissolveKind = DissolveKind::Dissolve3;
    // Sets the length of both halves: 8 frames to rise and 8 to fall.
    field.state().departures.dissolveValue = 8;
    EXPECT_EQ(framesUntil(TransitionRise), 1);
    EXPECT_EQ(framesUntil(TransitionHold), 8);
    // The hold lasts until another dissolve is asked for; this second kind is what lets the
    // picture fall.
    field.state().departures.dissolveKind = DissolveKind::Dissolve2;
    EXPECT_EQ(framesUntil(TransitionFall), 1);
    EXPECT_EQ(framesUntil(Running), 8);
}

TEST_F(FrameDriver, SlowFadesRiseOnlyWithTheirFix)
{
    for (const bool fixed : {false, true}) {
        field.settings.fix.field.slowFadesRiseFromBlack = fixed;
        ASSERT_OK(field.start());
        field.state().vramRequests.fadeOutToBlack(300);
        // Two frames take 300 to 298 when the setting is on. Without it no frames are left on the
        // fade.
        ASSERT_OK(field.step(2));
        EXPECT_EQ(field.state().vramRequests.fade.frames, fixed ? 298 : 0);
    }
}

TEST_F(FrameDriver, PartySpritesFollowAChangedFileOnlyWithTheirFix)
{
    for (const bool fixed : {false, true}) {
        field.settings.fix.field.partySpritesFollowTheirFile = fixed;
        field.settings.fix.field.spriteFrames = fixed;
        ASSERT_OK(field.start());
        FieldSpriteInterface& sprites = *field.state().links.spriteSystem;
        SpriteFile& file = field.partySprites.slots[0];
        // Changes the file behind a sprite that already exists. Slot 0 belongs to the leader,
        // actor 1, whose sprite takes up the new palettes only with the setting.
        file.paletteSection += 4;
        ASSERT_OK(field.step());
        EXPECT_EQ(sprites.spriteObject(1)->view().palettes == file.paletteSection, fixed);
        // Follows spriteFrames, which the loop switches together with the other setting.
        EXPECT_EQ(sprites.engine().trimCells, fixed);
    }
}

} // namespace
} // namespace corvath::test
