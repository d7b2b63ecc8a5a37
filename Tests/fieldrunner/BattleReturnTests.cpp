/*
 * Walks a small scripted field up to a battle, takes a return record from its runner and hands it
 * back, then compares the state before and after. leaveForBattle makes the trip out, comeBack the
 * trip in, and describe reduces an actor to the values that must match. Other tests call the steps
 * of the return on their own, with one piece of state changed, to pin down its conditions and
 * error texts. The last two cover a script's battle that saves nothing and the repeatability of a
 * whole run.
 */
#include "base/Random.h"
#include "disc/files/GameDirectories.h"
#include "field/actors/ActorSprites.h"
#include "field/map/FieldArchive.h"
#include "field/support/RunningField.h"
#include "fieldrunner/FieldBattleSnapshot.h"

#include "graphics/sprite/SpriteObject.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// The two counters tell which of actor 0's scripts has run: script 0 counts at 100, script 2 at
// 7FE.
const TestMap kMeadow{.script = kLeaderScript + R"(
actor 0 script 0:
    IncVar var[100]
    End
actor 0 script 2:
    IncVar var[7FE]
    End
actor 2 script 1:
    Wait #200
    End
)",
                      .places = {{2, {500, 0, 500}}}};

/// Whether an actor is on a slope is worked out anew as he is put back on the floor.
auto describe(const FieldActor& actor)
{
    return std::tuple(actor.position, actor.flags.without(ActorFlag::OnSlope), actor.facing, actor.threads,
                      actor.layerTriangles, actor.speed);
}

/// Walks for a while, and then meets an encounter.
FieldReturnRecord leaveForBattle(RunningField& field)
{
    // Twenty frames to the left take the leader off x 0, so a leader put back at his start would
    // be noticed.
    sample::require(field.step(20, PadButton::Left));
    FieldState& state = field.state();
    // With both flags set the battle counts as an encounter's: the order takes its set-up from
    // drawnGroup (4) and its battle byte from encounterBattleKind (6).
    state.departures.battlePending = state.encounter.encounterDrawn = true;
    state.departures.encounterBattleKind = 6;
    state.encounter.drawnGroup = 4;
    // This frame turns the flags into the runner's request, so it has to come before the record is
    // made.
    sample::require(field.step());
    return field.runner->makeReturnRecord();
}

TEST(BattleReturn, RestoresEveryVariableAndActor)
{
    RunningField field(kMeadow);
    ASSERT_OK(field.start());
    // Each word gets a value of its own, so a shifted or missing one shows. The loop starts past
    // script 0's counter at 0x100 and ends with script 2's at 0x7FE, which becomes 6138 and must
    // be 6139 after the return.
    for (u32 address = 0x102; address < 0x800; address += 2)
        field.variable(address) = static_cast<u16>(address * 3);
    field.state().look.clearColor = {1, 2, 3};
    field.state().map.walkmesh->attributeWords[0] = 0x2;
    field.state().clock.timerMode = 0x84;

    const FieldReturnRecord record = leaveForBattle(field);
    const FieldRequest request = field.runner->request;
    EXPECT_EQ(request.kind, FieldRequestKind::Battle);
    EXPECT_EQ(request.nextProgram, ProgramId::Battle);
    const BattleOrder& order = request.battle;
    EXPECT_EQ(std::tuple(order.comesBack, order.setupIndex, order.battleByte, order.ownSong, order.song),
              std::tuple(true, 4, 6, true, 29));
    // Copied only after the departure, since the frames on the way there still run scripts and
    // move actors, and before comeBack, which writes to the same state.
    ScriptVariables variables = field.state().variables;
    const std::vector<FieldActor> actors = field.state().actors;
    ASSERT_NE(actors[1].x(), 0);

    ASSERT_OK(field.comeBack(record));
    ++variables.at(0x7FE); // By actor 0's script 2. Its script 0 must not have run again.
    EXPECT_EQ(field.state().variables.words, variables.words);
    for (u32 index = 0; index < actors.size(); ++index)
        EXPECT_EQ(describe(field.actor(index)), describe(actors[index])) << "actor " << index;
    EXPECT_EQ(field.state().look.clearColor, (Rgb{1, 2, 3}));
    EXPECT_EQ(field.state().map.walkmesh->attributeWords[0], 0x2u);
    EXPECT_EQ(field.state().clock.timerMode, 0x84);

    // A restored field must also go on: the leader has to answer the pad and walk away from where
    // he was saved.
    ASSERT_OK(field.step(40, PadButton::Right));
    EXPECT_EQ(field.runner->frameState, FrameState::Running);
    EXPECT_NE(field.leader().x(), actors[1].x());
}

TEST(BattleReturn, PlaysTheGearsLastAnimationsAgainOnlyOnAMapWithGears)
{
    RunningField field(kMeadow);
    ASSERT_OK(field.start());
    ASSERT_OK(resumeAfterBattle(field.state()));
    // A count of 1 with no gears loaded makes the replay fail, and that error shows it was tried.
    // The call before, with no gears on the map, passes.
    field.state().gears.gearCount = 1;
    EXPECT_EQ(resumeAfterBattle(field.state()).error(), "field map 1 comes back from a battle: the field's gears: the "
                                                        "gears' last animations are played again with no gears loaded");
}

TEST(BattleReturn, LiftsOnlyALeaderHeldAtAGearsJoint)
{
    RunningField field(kMeadow);
    ASSERT_OK(field.start());
    FieldActor& leader = field.leader();
    const s32 y = leader.position.y;
    // Standing on another actor is not enough for the lift, so y stays.
    leader.standingOnActor = 2;
    ASSERT_OK(resumeAfterBattle(field.state()));
    EXPECT_EQ(leader.position.y, y);

    // Cleared so that the joint link alone accounts for the change. The lift takes 8 off y.
    leader.standingOnActor = kNoActor;
    leader.jointLink = 0x1003;
    ASSERT_OK(resumeAfterBattle(field.state()));
    EXPECT_EQ(leader.position.y, y - 8);
}

TEST(BattleReturn, UsesNoExtraAnimationSetUntilEveryOneIsRead)
{
    constexpr u16 kReadable = 1920;
    sample::DiscBuilder disc = fieldDisc({kMeadow});
    // File 1920 is put on the disc and 1921 is not, so the second number serves as the unreadable
    // set.
    disc.addFile(kFieldDirectory, kReadable, testSpriteFile());
    RunningField field(disc, kMeadow.number);
    ASSERT_OK(field.start());
    FieldBattleSnapshot snapshot;
    ASSERT_OK(saveForBattle(field.state(), snapshot));
    const auto setInUse = [&](u32 actor) { return actorSpriteObject(field.state(), actor)->alternativeFile; };

    field.actor(0).extraAnimationFile = kReadable;
    field.actor(2).extraAnimationFile = kReadable + 1;
    EXPECT_EQ(restoreActorSprites(field.state(), snapshot).error(),
              "field map 1 comes back from a battle: actor 2's extra animation set 1921 cannot be read");
    // Actor 0's file could be read, yet his sprite has no set after actor 2's failed: a failure
    // leaves no actor half changed.
    EXPECT_EQ(setInUse(0), nullptr);

    field.actor(2).extraAnimationFile = kReadable;
    ASSERT_OK(restoreActorSprites(field.state(), snapshot));
    EXPECT_NE(setInUse(0), nullptr);
    EXPECT_NE(setInUse(2), nullptr);
}

TEST(BattleReturn, RefusesAMapThatHasChanged)
{
    RunningField field(kMeadow);
    ASSERT_OK(field.start());
    FieldReturnRecord record = leaveForBattle(field);

    const std::string prefix = "field map 1 comes back from a battle: ";
    // A default field has the same map number but other scripts, so the scripts are what gives it
    // away.
    EXPECT_EQ(RunningField().comeBack(record).error(), prefix + "its scripts are not the ones it was saved with");
    TestMap repaved = kMeadow;
    // The scripts still match here, so the check gets as far as the walkmesh.
    repaved.attributeWords.resize(16);
    EXPECT_EQ(RunningField(repaved).comeBack(record).error(),
              prefix + "its walkmesh's attributes are not the ones it saved");
    // Comes last because it spoils the record for further use.
    record.battleSnapshot = nullptr;
    EXPECT_EQ(field.comeBack(record).error(), "field map 1: the field comes back to a state it never saved");
}

TEST(BattleDeparture, AScriptsBattleWaitsForAnOddFrameAndMaySaveNothing)
{
    RunningField field;
    ASSERT_OK(field.start());
    // One frame makes the parity 1. The next frame is even and only waits, the one after is odd
    // and leaves, hence the count of 2.
    ASSERT_OK(field.step());
    ASSERT_EQ(field.state().clock.frameParity, 1);
    FieldDepartures& asked = field.state().departures;
    // battleThenMap makes the battle one without a way back: comesBack is false and the record
    // holds no snapshot.
    asked.battlePending = asked.battleThenMap = true;
    asked.pendingBattleKind = 5;
    EXPECT_EQ(*field.stepUntil(FrameState::WaitingForHost), 2);
    const BattleOrder& order = field.runner->request.battle;
    EXPECT_EQ(std::tuple(order.comesBack, order.battleByte, order.ownSong, order.song), std::tuple(false, 5, false, 0));
    EXPECT_EQ(field.runner->makeReturnRecord().battleSnapshot, nullptr);
}

TEST(Replay, TheSameSamplesGiveTheSameField)
{
    const auto play = [](u32 padSeed) {
        RunningField field(kMeadow);
        sample::require(field.start());
        constexpr PadButtons kKeys = kPadDirections | PadButtons{kRunKey, kActionKey, PadButton::L1, PadButton::R1};
        // Sixty presses of 5 frames make 300 frames. The mask keeps the random bits to the listed
        // keys.
        for (int press = 0; press < 60; ++press)
            sample::require(field.step(5, kKeys & PadButtons::fromBits(static_cast<u16>(nextRandom(padSeed) * 2))));
        const ByteSpan block = field.kernel.gameState.block();
        // The block is copied into Bytes because the span points into a field that ends with this
        // lambda.
        return std::tuple(Bytes(block.begin(), block.end()), field.kernel.randomSeed, field.state().variables.words,
                          describe(field.leader()), describe(field.actor(2)), field.state().camera.view.camera);
    };
    EXPECT_TRUE(play(1) == play(1));
    // Without this, a field that ignored the pad would pass as well.
    EXPECT_FALSE(play(1) == play(2));
}

} // namespace
} // namespace corvath::test
