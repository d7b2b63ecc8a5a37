/*
 * Drives the turn clock and the turn's step machine one call at a time and checks who acts, how
 * fast counters fall and which steps a turn goes through. tickTurnCounters lowers the counters and
 * marks fighters ready, pickNextActor chooses one of them, beginTurn opens the turn and stepTurn
 * then advances it by a frame until it returns false. These calls share kernel.clock, kernel.turn
 * and kernel.input, and a running turn holds the clock still through turnFinished. Enemy behaviour
 * comes from small script byte arrays, and the fixture's stage records what is sent to the
 * display.
 */
#include "battle/enemyscript/EnemyRequests.h"
#include "battle/events/ScriptMachine.h"
#include "battle/session/TurnHelpers.h"
#include "battle/session/TurnMachine.h"
#include "battle/support/CommandFixture.h"
#include "battle/support/ScriptImage.h"
#include "battle/support/StepRecorder.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::CommandFixture;

/// The clock of three fighters in the random order 4, 0, 5.
struct ClockFixture : CommandFixture {
    ClockFixture()
    {
        standing(5, 60);
        kernel.clock.randomOrder = {4, 0, 5, 1, 2, 3, 6, 7, 8, 9, 10, 0};
        // The counters tick only while this is 1, so without it the clock tests would see nothing
        // move.
        kernel.clock.turnFinished = 1;
    }
};

TEST(TurnClock, ReadyFightersActInTheRandomOrderFromTheRotatingStart)
{
    ClockFixture f;
    BattleKernel& k = f.kernel;
    k.clock.ready[0] = k.clock.ready[5] = 1;
    k.clock.startIndex = 0;
    k.pickNextActor();
    // currentActor is the slot plus one, which leaves 0 free to mean nobody. The walk passes slot
    // 4, not ready, finds slot 0 at index 1 and leaves startIndex at 2, so the next search begins
    // one past the fighter chosen.
    EXPECT_EQ(k.clock.currentActor, 1) << "slot 0 comes before 5 in the order";
    EXPECT_EQ(k.clock.startIndex, 2);
    k.clock.ready[0] = 0;
    k.pickNextActor();
    EXPECT_EQ(k.clock.currentActor, 6);
    k.clock.ready[5] = 0;
    k.pickNextActor();
    EXPECT_EQ(k.clock.currentActor, 0) << "nobody ready";

    // The forced actor is also counted from one: 5 is slot 4, which is marked ready although its
    // counter did not run out, and the request is used up. 12 would be slot 11, one past the last
    // fighter.
    k.clock.forcedNextActor = 5;
    k.pickNextActor();
    EXPECT_EQ(k.clock.currentActor, 5);
    EXPECT_EQ(k.clock.ready[4], 1);
    EXPECT_EQ(k.clock.forcedNextActor, 0);
    k.clock.forcedNextActor = 12;
    k.pickNextActor();
    EXPECT_EQ(k.fault, RulesFault::CombatantOutOfRange);
}

TEST(TurnClock, HasteSlowAndStop)
{
    struct Case {
        u16 status0, status5;
        std::array<u16, 4> counters; ///< After each of four ticks, from 20.
    };
    const Case cases[] = {
        {0, 0, {19, 18, 17, 16}},
        {0, 0x8000, {18, 16, 14, 12}},
        {0x1000, 0, {20, 19, 19, 18}},
        {0x1000, 0x8000, {20, 18, 18, 16}},
    };
    for (const Case& c : cases) {
        ClockFixture f;
        f.kernel.combatants[4].status0 = c.status0;
        f.kernel.combatants[4].status5 = c.status5;
        f.kernel.clock.counters[4] = 20;
        // The phase is fixed so that a slowed fighter's first tick is the one that is skipped.
        // Slowed alone, 20 goes 20, 19, 19, 18; with haste as well, the ticks that count take two,
        // giving 20, 18, 18, 16.
        f.kernel.clock.alternateTicks[4] = 0;
        for (u32 tick = 0; tick < 4; ++tick) {
            f.kernel.tickTurnCounters();
            EXPECT_EQ(f.kernel.clock.counters[4], c.counters[tick]) << c.status0 << ' ' << c.status5 << ' ' << tick;
        }
    }

    for (const bool stopEnds : {false, true}) {
        ClockFixture f;
        Combatant& c = f.kernel.combatants[4];
        f.kernel.options.gearStopEnds = stopEnds;
        c.status0 = 0x2000;
        c.gearStatus = 0x0400;
        // Each tick takes one off this countdown, so the second ends the stop. That tick still
        // does not lower the turn counter, which stays at 20.
        c.statusCountdown[0] = 2;
        f.kernel.clock.counters[4] = 20;
        f.kernel.tickTurnCounters();
        f.kernel.tickTurnCounters();
        EXPECT_EQ(f.kernel.clock.counters[4], 20) << "a stopped fighter's counter stands";
        EXPECT_EQ(c.status0, 0);
        EXPECT_EQ(c.gearStatus, stopEnds ? 0 : 0x0400);
    }

    ClockFixture f;
    f.kernel.clock.counters[4] = 2;
    f.kernel.tickTurnCounters();
    // The tick takes 2 to 1, which already counts as ready, and the counter is then set to 0.
    EXPECT_EQ(f.kernel.clock.counters[4], 0) << "1 or below is ready";
    EXPECT_EQ(f.kernel.clock.ready[4], 1);
    f.kernel.clock.turnFinished = 0;
    f.kernel.clock.counters[5] = 9;
    f.kernel.tickTurnCounters();
    EXPECT_EQ(f.kernel.clock.counters[5], 9) << "no tick while a turn runs";
}

/// Steps the turn with this input until it ends or `frames` run out; the frames it took.
u32 runTurn(BattleKernel& kernel, u8 code, u32 frames = 200)
{
    // Frames count from 1, so a turn that ends on the first step gives 1. A turn that does not end
    // gives frames + 1, which makes the caller's check fail instead of hanging the test.
    for (u32 frame = 1; frame <= frames; ++frame)
        if (!kernel.stepTurn(code))
            return frame;
    return frames + 1;
}

bool hasHud(const std::vector<std::array<u8, 3>>& commands, std::array<u8, 3> wanted)
{
    return std::ranges::find(commands, wanted) != commands.end();
}

TEST(TurnSteps, APartyMemberGuardsAndHisTurnEnds)
{
    ClockFixture f;
    BattleKernel& k = f.kernel;
    k.clock.currentActor = 1;
    beginTurn(k, 0);
    EXPECT_EQ(k.turn.state, TurnStep::CommandTasks);
    EXPECT_EQ(k.input.turnRunning, 1);
    EXPECT_TRUE(hasHud(f.stage.hudCommands, {37, 0, 1}));
    k.input.hudReadiness[0] = 1;
    EXPECT_TRUE(k.stepTurn(MenuInput::None));
    // Left brings up menu kind 3 and the Circle that follows carries it out as guarding. Each
    // press takes a frame of its own.
    EXPECT_TRUE(k.stepTurn(filterMenuInput(k, MenuInput::Left)));
    EXPECT_EQ(k.input.menuKind, 3);
    EXPECT_TRUE(k.stepTurn(filterMenuInput(k, MenuInput::Circle))) << "one frame's wait after the action";
    EXPECT_EQ(k.turn.state, TurnStep::OneFramePop);
    EXPECT_TRUE(k.combatants[0].presence.has(Presence::Guarding));
    // The reactions and the affected bytes' copy, the next actor and the statuses, the end.
    EXPECT_EQ(runTurn(k, MenuInput::None), 3u);
    EXPECT_EQ(k.turn.state, TurnStep::Idle);
    EXPECT_EQ(k.input.turnRunning, 0);
    EXPECT_EQ(k.clock.turnFinished, 1);
    EXPECT_EQ(k.clock.currentActor, 0);
    EXPECT_TRUE(hasHud(f.stage.hudCommands, {3, 0, 0}));
    EXPECT_TRUE(hasHud(f.stage.hudCommands, {37, 0, 0}));
    EXPECT_EQ(f.game.headerWord, 1) << "a party member's turn counts one more";
    // Refreshes round the action, the next actor (slot 4 of counter 0), the end of the turn.
    EXPECT_THAT(f.stage.hudControls, ::testing::Contains(std::array<s32, 2>{3, 4}));
    EXPECT_THAT(f.stage.hudControls, ::testing::Contains(std::array<s32, 2>{4, 0}));
    // Agility 0 and an action of cost 0: 169 - 9 less the draw of 0 to 7.
    EXPECT_GE(k.clock.counters[0], 160 - 7);
    EXPECT_LE(k.clock.counters[0], 160);
    // The armed copy has to match the new counter, because rearmFlaggedMembers gives a revived
    // member his counter back from it.
    EXPECT_EQ(k.clock.armedCounters[0], k.clock.counters[0]);
}

TEST(TurnSteps, AMemberWhoCannotActShowsHisMessageUntilAPress)
{
    for (const bool pressed : {false, true}) {
        ClockFixture f;
        BattleKernel& k = f.kernel;
        k.combatants[0].status0 = 0x0080;
        k.clock.currentActor = 1;
        k.clock.ready[0] = 1;
        beginTurn(k, 0);
        // Nothing left a message code, so the turn skips the message steps, and the member's
        // 0x0080 means that no action is counted.
        EXPECT_EQ(k.turn.state, TurnStep::OneFramePop) << "no message: straight to the script points";
        EXPECT_EQ(runTurn(k, MenuInput::None), 3u);
        EXPECT_EQ(f.game.headerWord, 0) << "only an action counts the turn";

        ClockFixture g;
        BattleKernel& m = g.kernel;
        m.combatants[0].status0 = 0x0080;
        m.clock.currentActor = 1;
        beginTurn(m, 0);
        m.action.messageCode = 12; // As a status's countdown leaves it.
        // The state is set back by hand so that the step after a party action runs again, now with
        // a message to show.
        m.turn.state = TurnStep::PartyActed;
        EXPECT_TRUE(m.stepTurn(MenuInput::None));
        EXPECT_EQ(m.turn.state, TurnStep::MessageCountdown);
        // Three frames of countdown and one more to switch come before the message accepts input;
        // until then a press would not close it.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(m.stepTurn(MenuInput::None));
        EXPECT_TRUE(m.stepTurn(MenuInput::None));
        EXPECT_EQ(m.turn.state, TurnStep::MessageShown);
        EXPECT_EQ(m.input.inputBlocked, 0);
        // A press closes the message on its first frame. Without one it takes 58: the loop steps
        // 57 and the call after it is the last.
        const u32 frames = pressed ? 1 : 58;
        for (u32 i = 1; i < frames; ++i)
            EXPECT_TRUE(m.stepTurn(MenuInput::None));
        EXPECT_TRUE(m.stepTurn(pressed ? MenuInput::Circle : MenuInput::None));
        EXPECT_EQ(m.turn.state, TurnStep::MessagePop) << pressed;
        EXPECT_EQ(m.input.inputBlocked, 1);
        EXPECT_THAT(g.stage.hudControls, ::testing::Contains(std::array<s32, 2>{0, 12}));
        EXPECT_THAT(g.stage.hudControls, ::testing::Contains(std::array<s32, 2>{1, 0}));
    }
}

TEST(TurnSteps, AnEnemysTurnWaitsForTheShowAndItsScriptPoints)
{
    for (const bool eventBattle : {false, true}) {
        ClockFixture f;
        BattleKernel& k = f.kernel;
        k.party.eventBattle = eventBattle;
        // The event's one context counts the script points in variable 0 and ends each run after its pass.
        const Bytes image = testing::scriptImage({{}}, {13, 0, 0, 34, 0});
        k.startEventScripts(image, {}, 0, nullptr);
        // The event's scripts run until they have nothing left to do before the turn begins, so
        // the count read at the end belongs to the script point after the enemy's actions.
        while (runBattleScripts(k)) {
        }
        static constexpr std::array<u8, 4> kScript{0xFF, 0, 0, 0};
        k.enemyScripts.scriptBytes = kScript;
        k.clock.currentActor = CommandFixture::kEnemy + 1;
        beginTurn(k, 0);
        EXPECT_FALSE(k.failed());
        EXPECT_EQ(k.queue[0].performance, 0xFE) << "its script asked for nothing";
        EXPECT_THAT(f.stage.messages, ::testing::ElementsAre(3)) << "the enemy's kind plus one names it";
        EXPECT_EQ(k.turn.actingEnemy, CommandFixture::kEnemy);
        EXPECT_EQ(k.turn.state, TurnStep::ShowRequests);
        // AwaitShow holds the turn for as long as the stage reports a running show, so the flag
        // has to be raised before the step and dropped before the next one.
        f.stage.showRunning = true;
        EXPECT_TRUE(k.stepTurn(MenuInput::None));
        EXPECT_EQ(k.turn.state, TurnStep::AwaitShow);
        // It plays its records where it stands, and the next fighter's turn is shown as it ends.
        ASSERT_EQ(f.stage.performances.size(), 1u);
        EXPECT_EQ(f.stage.performances[0].a, 1);
        EXPECT_EQ(f.stage.performances[0].b, CommandFixture::kEnemy);
        EXPECT_EQ(f.stage.performances[0].c, 0);
        EXPECT_EQ(f.stage.performances[0].d, lowestTurnCounter(k, CommandFixture::kEnemy).combatant);
        f.stage.showRunning = false;
        EXPECT_TRUE(k.stepTurn(MenuInput::None));
        EXPECT_EQ(k.turn.state, TurnStep::AwaitReaction);
        EXPECT_TRUE(k.stepTurn(MenuInput::None)) << "until the show took the enemy's actions";
        // The turn stays in AwaitReaction until the input is blocked. This call blocks it, and
        // without it runTurn would use up its frames.
        EXPECT_FALSE(k.prepareShowRoutine()) << "the show blocks the input as it plays them";
        EXPECT_EQ(runTurn(k, MenuInput::None), eventBattle ? 6u : 5u) << "a run takes a frame to pick";
        EXPECT_EQ(k.script.variables[0], eventBattle ? 1 : 0) << "the script point after the enemy's actions";
        EXPECT_EQ(k.clock.turnFinished, 1);
        EXPECT_EQ(k.input.turnRunning, 0);
    }
}

TEST(TurnSteps, AnEnemyThatWasHitReactsAndTheLoopGoesOnToTheNext)
{
    ClockFixture f;
    BattleKernel& k = f.kernel;
    testing::StepRecorder taken;
    k.links.watch = &taken;
    // Enemy 4's reaction, at byte 4, asks for a pose; its turn's script, at 0, for nothing.
    static constexpr std::array<u8, 16> kScript{0xFF, 0, 0, 0, 0x62, 0, 0, 0, 0x01, 0, 3, 0, 0xFF, 0, 0, 0};
    k.enemyScripts.scriptBytes = kScript;
    // Enemy tables are indexed by the slot less 3, so enemy 4 is entry 1. entries[2] holds the
    // byte offset at which the reaction's script starts.
    k.enemyScripts.hasEntry2[1] = 1;
    k.enemyScripts.banks[1].entries[2] = 4;
    // A member who cannot act goes straight to the script points; his action struck enemy 4.
    k.combatants[0].status0 = 0x0080;
    k.clock.currentActor = 1;
    beginTurn(k, 0);
    // The mask is written by hand after beginTurn, since a member who cannot act strikes nobody
    // himself.
    k.action.targetMask = 1u << CommandFixture::kEnemy;
    u32 frames = 0;
    for (; frames < 200 && k.input.turnRunning == 1; ++frames) {
        if (k.turn.state == TurnStep::AwaitReaction)
            k.input.inputBlocked = 1; // The show took the reaction's records.
        k.stepTurn(MenuInput::None);
    }
    EXPECT_FALSE(k.failed());
    EXPECT_LT(frames, 200u);
    EXPECT_EQ(k.queue[0].performance, Performance::Pose);
    EXPECT_EQ(k.turn.actingEnemy, CommandFixture::kEnemy);
    using S = TurnStep;
    // AwaitReaction appears twice because it is first reached before the loop above blocks the
    // input, and passes on the frame after. The second FindReaction finds no further enemy and
    // leads on to CopyAffected.
    const std::vector<S> reaction{S::StartReactions,      S::FindReaction,   S::StartRequests, S::ShowRequests,
                                  S::AwaitShow,           S::FinishRequests, S::AwaitReaction, S::AwaitReaction,
                                  S::ReactionScriptPoint, S::NextReaction,   S::FindReaction,  S::CopyAffected};
    // The search looks for an unbroken run anywhere in the recorded order, so steps before and
    // after it are free to differ.
    const auto found = std::ranges::search(taken.turnOrder, reaction);
    EXPECT_FALSE(found.empty()) << "the reaction's steps, in the order of the table";
}

TEST(TurnSteps, AnEnemysPendingChangeLastsUntilItsRequestsAreShown)
{
    ClockFixture f;
    BattleKernel& k = f.kernel;
    // Request 0 is a pending change of mask 0x42.
    static constexpr std::array<u8, 12> kScript{0x3D, 6, 0x42, 0, 0x01, 0, 5, 0, 0xFF, 0, 0, 0};
    k.enemyScripts.scriptBytes = kScript;
    k.clock.currentActor = CommandFixture::kEnemy + 1;
    beginTurn(k, 0);
    // beginTurn already runs the enemy's script, so the mask is pending before the first frame.
    // The step that shows the requests clears it.
    EXPECT_EQ(k.clock.enemyRequestWord, 0x42);
    EXPECT_TRUE(k.stepTurn(MenuInput::None));
    EXPECT_EQ(k.clock.enemyRequestWord, 0);
    EXPECT_FALSE(k.failed());
}

TEST(TurnSteps, AReturnStackOfFourIsFull)
{
    ClockFixture f;
    BattleKernel& k = f.kernel;
    k.turn.state = TurnStep::AfterAction;
    // All four return places are taken, so the step that AfterAction tries to put back finds no
    // room. stepTurn returns false here just as it does at a normal end, so the fault is what
    // tells them apart.
    k.turn.depth = 4;
    k.input.turnRunning = 1;
    EXPECT_FALSE(k.stepTurn(MenuInput::None));
    EXPECT_EQ(k.fault, RulesFault::StackFullOrBadField);
}

TEST(TurnSteps, TheActionRevivingAMemberRearmsHim)
{
    ClockFixture f;
    BattleKernel& k = f.kernel;
    // Bit 1 is member 1 and bit 15 belongs to no party member. Just the member's bit is used up,
    // and his clock entry goes from 255, out of the running, to 0 with the armed count of 40.
    k.action.revivedMask = 0x8002;
    k.clock.ready[1] = 255;
    k.clock.counters[1] = 0;
    k.clock.armedCounters[1] = 40;
    k.rearmFlaggedMembers();
    EXPECT_EQ(k.clock.ready[1], 0);
    EXPECT_EQ(k.clock.counters[1], 40);
    EXPECT_EQ(k.turn.affectedCopy[1], 1);
    EXPECT_EQ(k.action.revivedMask, 0x8000);
}

} // namespace
} // namespace corvath
