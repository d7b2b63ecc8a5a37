// The sample's island with the game's own routines: the party walks, rides the guardian, meets encounters and
// enters places.
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "base/ByteReader.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/GameState.h"
#include "worldmap/runner/WorldMapProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvath {
namespace {

using test::BootedGame;

constexpr u16 kIsland = 1;
constexpr size_t kEntrance = 8990;
constexpr s32 kUnit = 1 << 12;
constexpr s32 kLeader = 1, kFirstFollower = 2, kSecondFollower = 3, kLeadingGear = 4;

struct IslandFixture : testing::Test {
    BootedGame game;
    GameState& state = game.kernel->gameState;
    std::unique_ptr<WorldMapProgram> program;

    IslandFixture()
    {
        state.setPlaceWord8992(kIsland);
        state.setBlockWord(kEntrance, 1);
        std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
        program.reset(static_cast<WorldMapProgram*>(made.release()));
    }

    WorldMapState& world() { return *program->runner().state; }
    WorldMapTask& task(s32 slot) { return world().tasks[slot]; }

    Outcome frame(PadButtons held = {})
    {
        CORVATH_TRY(samples, test::padSamplesFor(program->vblanksPerFrame(), {held}));
        return program->runFrame(samples);
    }

    /// Past the opening fade and the screen fade's uncovering, the party in control.
    void arrive()
    {
        for (s32 i = 0; i < 200 && (program->state() != WorldMapProgramState::Running || world().fading); ++i)
            ASSERT_OK(frame());
        ASSERT_EQ(world().fading, 0);
    }

    /// Frames with the buttons held until the request or the count.
    Outcome walk(s32 frames, PadButtons held)
    {
        for (s32 i = 0; i < frames && program->status() == ProgramStatus::KeepRunning; ++i)
            CORVATH_CHECK(frame(held));
        return {};
    }
};

TEST_F(IslandFixture, ThePartyArrivesAtTheEntranceWithTheCameraOnTheLeader)
{
    arrive();
    const WorldMapState& s = world();
    EXPECT_EQ(task(kLeader).x(), 16000 * kUnit);
    EXPECT_EQ(task(kLeader).z(), 16720 * kUnit);
    EXPECT_EQ(task(kLeader).hidden, 0);
    EXPECT_NE(s.taskSprite(task(kLeader)), nullptr);
    EXPECT_NE(s.taskSprite(task(kSecondFollower)), nullptr);
    EXPECT_EQ(s.camera.focusX, task(kLeader).x());
    EXPECT_EQ(s.camera.focusZ, task(kLeader).z());
    EXPECT_EQ(s.camera.screenCentreY, 140);
    // The guardian stands hidden until Wren boards it; the others have no gear.
    EXPECT_EQ(task(kLeadingGear).hidden, 1);
    EXPECT_EQ(task(5).state, 3);
    EXPECT_GE(s.spriteDepths[kLeader], 0);
    EXPECT_FALSE(s.faulted());
}

TEST_F(IslandFixture, TheLeaderWalksEightATickAndTheFollowersLag15And30)
{
    arrive();
    std::vector<WorldPosition> leader;
    for (s32 tick = 0; tick < 40; ++tick) {
        ASSERT_OK(frame(PadButtons{PadButton::Right}));
        leader.push_back(task(kLeader).position);
    }
    const s32 camera = world().camera.yaw;
    const s32 step = leader[39][0] - leader[38][0];
    const s32 stepZ = leader[39][2] - leader[38][2];
    // Right turns the heading a quarter turn from the camera's yaw.
    EXPECT_EQ(step, (8 * kUnit * rsin((camera + 1024) & 4095)) >> 12);
    EXPECT_EQ(stepZ, (8 * kUnit * -rcos((camera + 1024) & 4095)) >> 12);
    EXPECT_EQ(task(kFirstFollower).x(), leader[39 - 15][0]);
    EXPECT_EQ(task(kSecondFollower).x(), leader[39 - 30][0]);
    EXPECT_EQ(task(kFirstFollower).z(), leader[39 - 15][2]);
    // The game keeps the leader's place in whole units.
    EXPECT_EQ(world().gameWord(6176), leader[39][0] >> 12);
}

TEST_F(IslandFixture, WrenRidesTheGuardianTwelveATickAndLeavesItParked)
{
    arrive();
    // A frame's buttons reach the next frame's tick, after which the boarding is asked for.
    ASSERT_OK(frame(PadButtons{PadButton::L2, PadButton::R2}));
    ASSERT_OK(frame());
    EXPECT_EQ(world().travelMode, 2);
    EXPECT_EQ(task(kLeadingGear).hidden, 0);
    ASSERT_OK(frame());
    EXPECT_EQ(task(kLeader).hidden, 1);
    std::vector<WorldPosition> gear;
    for (s32 tick = 0; tick < 10; ++tick) {
        ASSERT_OK(frame(PadButtons{PadButton::Right}));
        gear.push_back(task(kLeadingGear).position);
    }
    const s32 heading = (world().camera.yaw + 1024) & 4095;
    EXPECT_EQ(gear[9][0] - gear[8][0], (12 * kUnit * rsin(heading)) >> 12);
    // Wren rides: she goes where the guardian went the tick before.
    EXPECT_EQ(task(kLeader).position, gear[8]);

    ASSERT_OK(frame(PadButtons{PadButton::L2, PadButton::R2}));
    ASSERT_OK(frame());
    ASSERT_OK(frame());
    EXPECT_EQ(world().travelMode, 1);
    const WorldPosition parked = task(kLeadingGear).position;
    ASSERT_OK(walk(10, PadButtons{PadButton::Right}));
    EXPECT_EQ(task(kLeadingGear).position, parked);
    EXPECT_EQ(task(kLeadingGear).hidden, 0);
    EXPECT_NE(task(kLeader).position, parked);
}

TEST_F(IslandFixture, AWalkIntoTheVillageNamesItAndCircleEntersIt)
{
    arrive();
    // North, the way the camera looks.
    for (s32 tick = 0; tick < 40 && world().trigger.nameMessage == -1; ++tick)
        ASSERT_OK(frame(PadButtons{PadButton::Up}));
    ASSERT_EQ(world().trigger.nameMessage, 0);
    EXPECT_EQ(world().trigger.place.placeMap, 1);
    ASSERT_OK(frame(PadButtons{PadButton::Circle}));
    ASSERT_OK(frame());
    EXPECT_EQ(program->status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(state.placeMap(), 1);
    EXPECT_EQ(state.placeWord8992(), 1);
}

TEST_F(IslandFixture, WalkingInTheWildStartsTheRatsBattle)
{
    arrive();
    ASSERT_OK(walk(1200, PadButtons{PadButton::Up}));
    ASSERT_EQ(program->status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Battle);
    EXPECT_EQ(program->runner().request.encounterRegion, 1);
    EXPECT_LT(program->runner().request.formation, 16);
    EXPECT_LT(task(kLeader).z(), (16384 - 2600) * kUnit);
    EXPECT_NE(game.kernel->request.sharedRecord, nullptr);
}

} // namespace
} // namespace corvath
