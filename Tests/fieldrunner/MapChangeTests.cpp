/*
 * Drives real field frames over small scripted maps to pin down how one map gives way to the next,
 * and how a map is entered at all. A change is requested either by writing the departure fields
 * directly or by a door script. The field then passes through MapChangeOut on the old map, the
 * load, and MapChangeIn on the new one, skipping a phase that has no frames. The later tests need
 * no change in progress: they query the due checks on a bare state, or enter a map and look at its
 * actors or its error.
 */
#include "field/support/RunningField.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldrunner/DueChecks.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

using enum FrameState;

class MapChange : public testing::Test {
protected:
    // Requests a change to map 2 as plain state, without a script, so that a test can choose any
    // transition number and length. The field must have been started, and nothing happens until it
    // is stepped.
    void ask(s32 transition, s32 frames)
    {
        field.state().map.mapNumber = 2;
        field.state().departures.mapChangePending = true;
        field.state().departures.transitionA = static_cast<MapTransition>(transition);
        field.state().departures.transitionB = frames;
    }

    // Map 1's door is actor 2, placed at z 40, and its script 2 asks for map 2 at entrance 1.
    // Entrances count from 0, so that is the second one, at x 300 and z -200. Entrance 0 lies at
    // the origin, where a lost entrance number would show.
    RunningField field{std::vector<TestMap>{
        {.script = kLeaderScript + "actor 2 script 2:\n ChangeMap #2 #1\n End\n", .places = {{2, {0, 0, 40}}}},
        {.script = "entrances\nentrance x 0 z 0 layer 0 camera keep facing 0\n"
                   "entrance x 300 z -200 layer 0 camera keep facing 0\n" +
                   kLeaderScript,
         .number = 2}}};
};

TEST_F(MapChange, EachTransitionTakesItsFramesBeforeAndAfterTheLoad)
{
    // before and after are the frames spent on the old map and on the new one. captures is how far
    // the picture's serial advances, and fadeLeft is the fade's frame count once the field runs
    // again.
    struct Case {
        s32 transition, length;
        int before, after;
        u32 captures;
        s16 fadeLeft;
    };
    // The length does not always set the frames: with 10 asked, transition 2 takes 10 after the
    // load, but 3, 5 and 7 take 4. A length of 0 leaves no phase at all, though the picture is
    // still captured.
    const Case cases[] = {{0, 10, 10, 0, 1, 10}, {1, 10, 10, 0, 1, 11}, {2, 10, 0, 10, 1, 0},  {3, 10, 0, 4, 1, 0},
                          {4, 10, 0, 10, 0, 0},  {5, 10, 0, 4, 1, 0},   {6, 10, 10, 0, 0, 10}, {7, 10, 0, 4, 1, 0},
                          {0, 0, 0, 0, 1, 0},    {2, 0, 0, 0, 1, 0}};
    // Transition 7 is in the table, and a strict game stops at it with an error instead of loading
    // the map.
    field.kernel.notices.strict = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(concat("transition ", c.transition, " of ", c.length));
        ASSERT_OK(field.start());
        const FieldVramRequests& screen = field.state().vramRequests;
        // Read after the start, so that the difference below counts this change's captures alone.
        const u32 captures = screen.pictureHold.captureSerial;
        ask(c.transition, c.length);
        ASSERT_OK(field.step(2));
        // After two steps a transition with frames before the load is still on map 1, while the
        // others have loaded map 2 already.
        EXPECT_EQ(field.state().map.mapNumber12, c.before > 0 ? 1 : 2);
        EXPECT_EQ(field.runner->frameState, c.before > 0 ? MapChangeOut : c.after > 0 ? MapChangeIn : Running);
        EXPECT_EQ(screen.copyRequests.size(), c.transition == 5 ? 1u : 0u);

        // Counted from after the two steps above: transition 0 of 10 gives 10 + 0, and one of
        // length 0 is Running already and gives 0.
        EXPECT_EQ(*field.stepUntil(Running), c.before + c.after);
        EXPECT_EQ(field.state().map.mapNumber12, 2);
        EXPECT_EQ(screen.pictureHold.captureSerial - captures, c.captures);
        EXPECT_EQ(screen.fade.frames, c.fadeLeft);
        EXPECT_TRUE(field.state().departures.mapSettled);
        // The length asked for does not stay behind: 10 and 0 both end as 32.
        EXPECT_EQ(field.state().departures.transitionB, 32);
    }
}

TEST_F(MapChange, AStrictGameStopsAtAnUnknownTransition)
{
    ASSERT_OK(field.start());
    field.kernel.notices.strict = true;
    ask(7, 1);
    EXPECT_EQ(field.step(2).error(),
              "field map 1 changes maps with transition 7, with which the original loads no map");
}

TEST_F(MapChange, ADoorCarriesWhatOutlivesAMapAndPausesTheDirections)
{
    ASSERT_OK(field.start());
    FieldState& state = field.state();
    // Two script variables on either side of the divide: 0x100 keeps its 11 on the new map, while
    // 0x400 comes back as 0.
    field.variable(0x100) = 11;
    field.variable(0x400) = 22;
    state.clock.timerMode = 0x84;
    state.menu.menuArg = 9;
    state.menu.menuDisabled = true;
    state.departures.skirrowResult = 3;
    state.camera.scriptDistance = 700;
    // Split by the change: the range of 55 stays, but the light loses its actor. The movie request
    // below splits likewise, keeping movie 4 while its cue set turns to 255.
    state.look.pointLights[1] = {.actor = 1, .range = 55};
    state.look.clearColor = {1, 2, 3};
    state.movie.movieRequest = {.movie = 4, .cueSet = 2};
    // As SetFrameRate 2 leaves them: neither outlives the map, since every entry resets the windows.
    state.clock.extraFrameLength = 2;
    state.messageWindows->messageInterval = 4;

    // Turns the leader towards the door, so that the confirm key talks to it and runs its
    // ChangeMap.
    field.leader().setDirection(kStandStill | 3072);
    ASSERT_OK(field.press(kConfirmKey));
    ASSERT_OK(field.stepUntil(MapChangeIn));
    // Up is held for 14 frames and the leader still stands exactly on entrance 1. Four frames
    // later the pad reports Up as held, so the pause has ended by then.
    ASSERT_OK(field.step(14, PadButton::Up));
    EXPECT_EQ(field.leader().wholePosition(), (LongVector{300, 0, -200}));
    ASSERT_OK(field.step(4, PadButton::Up));
    EXPECT_TRUE(state.input.padHeld.has(GameButton::Up));

    EXPECT_EQ(field.variable(0x100), 11);
    EXPECT_EQ(field.variable(0x400), 0);
    EXPECT_EQ(state.clock.timerMode, 0x84);
    EXPECT_EQ(state.menu.menuArg, 9);
    EXPECT_FALSE(state.menu.menuDisabled);
    EXPECT_EQ(state.departures.skirrowResult, 3);
    EXPECT_EQ(state.camera.scriptDistance, 700);
    EXPECT_EQ(state.look.pointLights[1].range, 55);
    EXPECT_EQ(state.look.pointLights[1].actor, PointLight::kForNobody);
    EXPECT_EQ(state.look.clearColor, Rgb{});
    EXPECT_EQ(std::pair(state.movie.movieRequest.movie, state.movie.movieRequest.cueSet), std::pair(u16{4}, u16{255}));
    EXPECT_EQ(state.party.partyCharacters, field.kernel.gameState.party());
    EXPECT_EQ(state.clock.extraFrameLength, 0);
    EXPECT_EQ(state.messageWindows->messageInterval, 8);
}

TEST(DueChecks, AKeptCornerOfVramHoldsBackBattlesExitsAndMapChanges)
{
    // Everything that the three checks want is set at once, so the kept area is the one thing that
    // can hold them back, and clearing it alone must release all three.
    FieldState state;
    state.map.mapNumber = 5;
    state.departures.mapChangeCheckMap = 5;
    state.departures.mapChangePending = state.departures.battlePending = true;
    state.departures.worldMapExitPending = true;
    state.clock.frameParity = 1;
    state.vramRequests.areaKept = true;
    EXPECT_FALSE(isBattleDue(state));
    EXPECT_FALSE(dueProgramExit(state));
    EXPECT_FALSE(checkMapChangeDue(state));

    state.vramRequests.areaKept = false;
    EXPECT_TRUE(isBattleDue(state));
    EXPECT_EQ(dueProgramExit(state), FieldRequestKind::WorldMap);
    EXPECT_TRUE(checkMapChangeDue(state));
}

TEST(MapEntry, EachEntryDrawsNewRandomValuesForTheActors)
{
    RunningField field;
    const auto wanderCounters = [&] {
        std::vector<s16> counters;
        for (const FieldActor& actor : field.state().actors)
            counters.push_back(actor.wanderCounter);
        return counters;
    };
    // Seeded once, before the first entry. The second entry draws on from where the first left the
    // generator, so the same counters again would mean that it was reseeded.
    field.kernel.randomSeed = 1;
    ASSERT_OK(field.enter());
    // The game's generator from a seed of 1: 16838, then 5758.
    EXPECT_EQ(wanderCounters(), (std::vector<s16>{16838, 5758}));
    ASSERT_OK(field.enter());
    EXPECT_NE(wanderCounters(), (std::vector<s16>{16838, 5758}));
}

TEST(MapEntry, NamesWhatIsWrongWithAMap)
{
    const std::pair<std::function<void(FieldArchive&)>, std::string> cases[] = {
        {[](FieldArchive& map) { map.actorDefinitions.pop_back(); }, "it has scripts for 2 actors, but defines only 1"},
        {[](FieldArchive& map) { map.section(MapSection::Scripts).resize(8); },
         "its scripts, sprite files or messages cannot be read"},
        {[](FieldArchive& map) { map.section(MapSection::Sprites).assign(8, 0xFF); },
         "its scripts, sprite files or messages cannot be read"},
    };
    // Each case damages a fresh map through its edit hook, so no damage carries over into the
    // next.
    for (const auto& [damage, sentence] : cases)
        EXPECT_EQ(RunningField(TestMap{.edit = damage}).enter().error(), "field map 1: " + sentence);

    // Actors 0 and 1 have slots, and the camera is sent to follow the next one.
    const std::string followsTheThird = "actor 1 script 0:\n SetPartyCharacter #0\n SetCameraFollowActor actor2\n "
                                        "End\nactor 1 script 1:\n PlayerControl\n";
    // Actor 2 is one past the last, since two actors are numbered 0 and 1. Entering alone brings
    // the error, with no frame stepped.
    EXPECT_EQ(RunningField(TestMap{.script = followsTheThird}).enter().error(),
              "field map 1: its camera follows actor 2, which it does not have");
}

} // namespace
} // namespace corvath::test
