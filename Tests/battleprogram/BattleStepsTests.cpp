// The battle's three step machines, followed through the sample's battles fought to their ends on the stepped
// clock: every state of the session, every step of the results and every step of a turn is taken by one of them.
#include "Game/BattleScenes.h"
#include "Support/Results.h"
#include "battle/support/StepRecorder.h"
#include "battleprogram/support/SampleBattleDriver.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::SampleBattleDriver;
using testing::StepRecorder;

struct Fight {
    const char* name;
    BattleSetup setup;
    std::initializer_list<PadButton> ringPresses;
    bool wrenRides = false;
};

/// Fights the battle to its end with the recorder lent to its kernel.
void fight(const Fight& fight, StepRecorder& taken)
{
    SCOPED_TRACE(fight.name);
    SampleBattleDriver f(fight.setup);
    f.game.kernel->gameState.setPartySlotInGear(0, fight.wrenRides);
    Result<std::unique_ptr<BattleProgram>> started = f.start();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    program.session().kernel().links.watch = &taken;
    for (u32 n = 0; n < 20000 && program.status() == ProgramStatus::KeepRunning; ++n) {
        const Result<u32> step = f.fightUntilTheEnd(program, fight.ringPresses, 1);
        // A press of several frames may outlast the program.
        ASSERT_TRUE(step.ok() || program.status() != ProgramStatus::KeepRunning) << step.error();
    }
    ASSERT_NE(program.status(), ProgramStatus::KeepRunning);
    EXPECT_FALSE(program.session().kernel().failed()) << program.faultSentence();
    // The session's last state runs nothing; it is where the battle rests.
    if (program.session().state() == SessionState::Ended)
        taken.session.set(static_cast<u8>(SessionState::Ended));
}

TEST(BattleSteps, TheSampleBattlesTakeEveryStateOfTheirMachines)
{
    const Fight fights[] = {
        {"the field rats", sample::fieldRatsBattle(), {PadButton::Circle}},
        {"the field rats, fled", sample::fieldRatsBattle(), {PadButton::Left, PadButton::Left, PadButton::Circle}},
        {"the bandit", sample::banditBattle(), {PadButton::Circle}},
        {"the warden", sample::wardenBattle(), {PadButton::Left, PadButton::Circle}},
        {"the iron hound", sample::ironHoundBattle(), {PadButton::Circle}, true},
    };
    StepRecorder taken;
    for (const Fight& f : fights)
        fight(f, taken);

    for (u32 state = 0; state <= 10; ++state)
        EXPECT_TRUE(taken.session.test(state)) << "session state " << state;
    for (u32 step = 1; step <= 34; ++step)
        EXPECT_TRUE(taken.results.test(step)) << "result step " << step;
    // The bandit swings back at whoever hits him (7, 8), and his dusty blow leaves a message that waits a moment
    // or for a press (19 to 21).
    for (u32 step = 1; step <= 29; ++step)
        EXPECT_TRUE(taken.turn.test(step)) << "turn step " << step;
}

} // namespace
} // namespace corvath
