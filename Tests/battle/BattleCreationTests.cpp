/*
 * Creates battles from the sample disc's data and follows them through their start transition,
 * checking how long it runs, what it asks of the presentation and what stops a creation. The
 * fixture owns what a battle reads or changes and hands it to createBattle through pointers in one
 * context. A created session has already run its first frame, so the tests count frames from 1 and
 * tick until the state leaves Transition. The last test goes on past the transition: it runs an
 * enemy's turn script and reads the request left in the kernel's buffer.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "battle/data/BattleDataFile.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/enemyscript/EnemyRequests.h"
#include "battle/enemyscript/EnemyScript.h"
#include "battle/events/BattleEventArchive.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/StartTransition.h"
#include "battle/support/RecordingStage.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

/// The sample disc's battle data, a game state and a stage that shows nothing, from which battles are created.
struct CreationFixture {
    // The context holds the addresses of this object's own members, so a copied or moved fixture
    // would still point into the first one. Build it in place, as the tests do.
    CreationFixture()
    {
        // The sample disc has to hold all three pieces, as the results are unwrapped here before
        // an assertion could report an error.
        dataFile = std::move(*loadBattleDataFile(disc.image, disc.index));
        tables = *loadBattleProgram(disc.image, disc.index);
        archive = std::move(*loadBattleEventArchive(disc.image, disc.index));
        context = {&disc.image, &disc.index, &game, nullptr,  &seed,   &pad, &stage,
                   &dataFile,   &tables,     {},    &archive, nullptr, false};
    }

    // Fills the launch's setup bytes: 0 to 3 are the scene, flags, stage and event, 8 to 15 the
    // eight enemy places. The bytes between keep what BattleLaunch starts them with.
    Result<std::unique_ptr<BattleSession>> create(u8 scene, u8 flags, u8 stageNumber, u8 event = 0)
    {
        BattleLaunch launch;
        launch.setup[0] = scene;
        launch.setup[1] = flags;
        launch.setup[2] = stageNumber;
        launch.setup[3] = event;
        for (u32 e = 0; e < 8; ++e)
            launch.setup[8 + e] = e == 0 ? 0 : kNoEnemy; // The first enemy kind of the scene.
        launch.transitionKind = 2;
        return createBattle(launch, context);
    }

    // Opened by its initializer, before the constructor's body loads from it.
    sample::OpenedDisc disc = test::openSampleDisc();
    BattleDataFile dataFile;
    BattleProgramTables tables{};
    BattleEventArchive archive;
    GameState game;
    u32 seed = 7;
    Pad pad;
    testing::RecordingStage stage;
    BattleContext context;
    ArctangentTable arctangent{};
};

TEST(BattleCreation, TheTransitionSetsTheFightersUpAndEndsAfterItsEightyTwoFrames)
{
    CreationFixture f;
    Result<std::unique_ptr<BattleSession>> created = f.create(1, 0, 0);
    ASSERT_OK(created);
    std::unique_ptr<BattleSession> session = std::move(*created);
    ASSERT_FALSE(session->kernel().failed());
    EXPECT_EQ(session->state(), SessionState::Transition);
    EXPECT_EQ(session->vblanksPerFrame(), 2);
    EXPECT_EQ(session->transitionParity(), 1) << "the first frame ran inside the creation";
    // Starts at 1 for the frame that ran inside the creation; with 82 countdown frames the loop
    // then leaves at 83.
    s32 frames = 1;
    // The bound of 200 turns a transition that never ends into a wrong count instead of an endless
    // loop.
    while (session->state() == SessionState::Transition && frames < 200) {
        tickBattleSession(*session);
        ++frames;
    }
    EXPECT_FALSE(session->kernel().failed());
    EXPECT_EQ(frames, 83) << "the frame after the 82nd countdown frame";
    EXPECT_NE(session->state(), SessionState::Transition);
    EXPECT_EQ(session->kernel().present[3], 1) << "the scene's first enemy";
}

/// A transition that shows nothing: a shatter of `shatterSteps` steps, counting what the session asks of it.
struct CountingTransition final : StartTransition {
    void startWave(u8 kind) override { waveKind = kind; }
    void startShatter(u32&, const ArctangentTable&) override { shattered = true; }
    // Answers 1, 2, 3 and 4 on the first four calls and 0 from the fifth on.
    s32 stepShatter() override
    {
        ++shatterSteps;
        return shatterSteps <= 4 ? shatterSteps : 0;
    }
    // Reached after thirty steps, which the test below sees as 31 frames.
    bool isShatterFinished() const override { return shatterSteps >= 30; }
    void stepWave(u8) override { ++waveSteps; }

    // Stays -1 when startWave is never called, which is how the cases below mark a shatter.
    int waveKind = -1;
    bool shattered = false;
    s32 shatterSteps = 0, waveSteps = 0;
};

TEST(BattleCreation, KindsOneToFourWaveThePictureAwayAndTheOthersShatterIt)
{
    struct Case {
        u8 kind;
        int waveKind; ///< -1: a shatter.
    };
    // Kinds 1, 2, 3 and 4 become waves 0, 2, 3 and 1, so the wave is not simply the kind less one.
    // 0, 5 and 9 stand for the kinds outside that range.
    for (const Case c : {Case{0, -1}, Case{1, 0}, Case{2, 2}, Case{3, 3}, Case{4, 1}, Case{5, -1}, Case{9, -1}}) {
        CreationFixture f;
        // Declared before the session, so it is destroyed after it and the context's pointer holds
        // for the session's whole life.
        CountingTransition transition;
        f.context.transition = &transition;
        f.context.arctangent = &f.arctangent;
        BattleLaunch launch;
        launch.setup = {1, 0,        0,        0,        0,        0,        0,        0,
                        0, kNoEnemy, kNoEnemy, kNoEnemy, kNoEnemy, kNoEnemy, kNoEnemy, kNoEnemy};
        launch.transitionKind = c.kind;
        Result<std::unique_ptr<BattleSession>> created = createBattle(launch, f.context);
        ASSERT_OK(created);
        BattleSession& session = **created;
        EXPECT_EQ(transition.waveKind, c.waveKind) << u32{c.kind};
        EXPECT_EQ(transition.shattered, c.waveKind < 0) << u32{c.kind};
        s32 frames = 1;
        while (session.state() == SessionState::Transition && frames < 200) {
            tickBattleSession(session);
            ++frames;
        }
        EXPECT_FALSE(session.kernel().failed());
        EXPECT_EQ(session.kernel().present[3], 1) << "the fighters are set up on the first steps";
        if (c.waveKind < 0) {
            EXPECT_EQ(frames, 31) << "until the pieces have come to rest";
        } else {
            EXPECT_EQ(transition.waveSteps, 82) << "the wave steps on each of its 82 frames, and ends on the next";
        }
    }
}

TEST(BattleCreation, AMissingEventScriptOrSceneStopsTheCreation)
{
    CreationFixture f;
    // Flag 0x20 makes the creation look the event number up. The next call passes the same number
    // 1 without the flag and succeeds.
    EXPECT_EQ(f.create(1, 0x20, 0, 1).error(), "the battle's event script 1 is past the event archive's");
    EXPECT_OK(f.create(1, 0x00, 0, 1)) << "a battle without events never checks the number";
    EXPECT_FALSE(f.create(40, 0, 0).ok());
}

TEST(BattleCreation, TheSoftResetDuringTheTransitionAsksForARestart)
{
    CreationFixture f;
    Result<std::unique_ptr<BattleSession>> created = f.create(1, 0, 0);
    ASSERT_OK(created);
    std::unique_ptr<BattleSession> session = std::move(*created);
    // The four buttons go in as one sample, so the next tick sees them held together and ends the
    // session in the middle of its transition.
    f.pad.pushSamples({.buttons = PadButtons{PadButton::Select, PadButton::Start, PadButton::L1, PadButton::R1}}, 1);
    tickBattleSession(*session);
    EXPECT_TRUE(session->restartAsked());
    EXPECT_EQ(session->state(), SessionState::Ended);
    EXPECT_FALSE(session->kernel().failed());
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(SampleBattles, TheFirstEncountersEnemiesWriteTheirRequestsOnTheirTurns)
{
    struct Case {
        u8 kind;
        u8 move;
        // One bit a slot: 0x0007 is slots 0 to 2, the party's, and 0x07F8 is bits 3 to 10, the
        // eight enemy slots.
        u16 targets; ///< The sides the move may aim at.
    };
    for (const Case c : {Case{0, 0, 0x0007}, Case{1, 2, 0x07F8}}) {
        CreationFixture f;
        // Character 0 fights alone: 255 leaves the other two places empty, and the two masks of 1
        // hold just that character's bit.
        f.game.setParty({0, 255, 255});
        f.game.setJoinedCharacters(1);
        f.game.setAvailableCharacters(1);
        f.game.character(0).stat(CharacterStat::Hp) = f.game.character(0).stat(CharacterStat::MaxHp) = 120;
        BattleLaunch launch;
        launch.setup = {1,      0,        0,        0,        0,        0,        0,        0,
                        c.kind, kNoEnemy, kNoEnemy, kNoEnemy, kNoEnemy, kNoEnemy, kNoEnemy, kNoEnemy};
        Result<std::unique_ptr<BattleSession>> created = createBattle(launch, f.context);
        ASSERT_OK(created);
        BattleKernel& k = (*created)->kernel();
        // The fighters are set up during the transition, so the turn script has to wait for its
        // end.
        while ((*created)->state() == SessionState::Transition)
            tickBattleSession(**created);
        runEnemyTurnScript(k, kFirstEnemySlot);
        EXPECT_FALSE(k.failed()) << "kind " << u32{c.kind} << ": fault " << u32{static_cast<u8>(k.fault)};
        const RequestBuffer& requests = k.enemyScripts.requests;
        EXPECT_EQ(requests[0], static_cast<u8>(RequestKind::Attack)) << u32{c.kind};
        EXPECT_EQ(requests[1], c.move);
        // The targets are a 16-bit mask in bytes 6 and 7, low byte first. The check below asks for
        // at least one permitted slot; it does not rule out others.
        const u16 mask = static_cast<u16>(requests[6] | requests[7] << 8);
        EXPECT_NE(mask & c.targets, 0) << u32{c.kind};
        EXPECT_EQ(requests[8], 0) << "the next request ends the run";
        if (c.kind != 1)
            continue;
        // The mole sings the weakest of its side (itself, alone) back to health.
        k.combatants[kFirstEnemySlot].hp = 10;
        // Carries out the request still standing in the buffer. Health was lowered to 10 first, so
        // that a recovery has something to restore.
        EXPECT_TRUE(performRequest(k, kFirstEnemySlot, 0));
        EXPECT_FALSE(k.failed());
        EXPECT_EQ(k.action.outcomes[kFirstEnemySlot], ActionOutcome::HpRecovery);
        EXPECT_GT(k.combatants[kFirstEnemySlot].hp, 10) << "committed";
    }
}

} // namespace
} // namespace corvath
