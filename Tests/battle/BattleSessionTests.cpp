/*
 * Fights whole battles through a BattleSession, frame by frame, with pad samples as the player's
 * input. The fixture sets the kernel up, hands it to the session and from then on reaches it
 * through k(); its frame method feeds the pad, plays the parts of the HUD and the show, ticks the
 * session and notes the state it is left in. Tests call finishTransition before their first frame,
 * then run frames until the state they look for. They check the states passed through, the outcome
 * and the kernel's fault.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/events/BattleEventArchive.h"
#include "battle/session/BattleSession.h"
#include "battle/session/TurnSteps.h"
#include "battle/support/CommandFixture.h"
#include "kernel/pad/Pad.h"
#include "text/TextContext.h"
#include "text/window/MessageWindow.h"

#include <gmock/gmock.h>
#include <set>

namespace corvath {
namespace {

using testing::CommandFixture;

/// A battle of one member against one enemy, fought frame by frame with the pad. The test stands in for the
/// HUD, which readies the member's panel, and for the show, which blocks the input as it plays an enemy's turn.
struct SessionFixture : CommandFixture {
    // The session is given pointers to pad, stage and the archive, so the fixture must stay where
    // it is and the archive must outlive it. The kernel's values are set first, because the last
    // step hands it over to the session.
    explicit SessionFixture(u32 seedValue, const BattleEventArchive* events = nullptr, ByteSpan growth = {})
    {
        kernel.party.eventBattle = events != nullptr;
        seed = seedValue;
        kernel.combatants[0].agility = 16;
        kernel.combatants[kEnemy].agility = 2;
        kernel.clock.randomOrder = {0, 4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 0};
        kernel.startTurnCounters();
        session =
            std::make_unique<BattleSession>(std::move(owned), BattleSession::Links{&pad, &stage, growth, 0, events});
    }

    BattleKernel& k() { return session->kernel(); }

    /// One frame holding `buttons`.
    void frame(PadButtons buttons = {})
    {
        // Counting vblank up gives every sample its own number, and the final count is the number
        // of frames run.
        pad.pushSamples({.buttons = buttons}, ++vblank);
        if (k().input.hudReadiness[0] == 3)
            k().input.hudReadiness[0] = 1;
        if (k().turn.state == TurnStep::AwaitReaction)
            k().prepareShowRoutine();
        tickBattleSession(*session);
        // Noted after the tick, so a state entered and left within one tick does not show, nor
        // does the state before the first frame.
        seen.insert(session->state());
    }

    /// Presses a button for a frame and lets it go for another.
    void tap(PadButton button)
    {
        frame(PadButtons{button});
        // Without the empty frame, two taps of one button would run together into a single long
        // hold, and fleeUntilTheEnd needs two separate Lefts.
        frame();
    }

    /// Escapes on every turn of the member until the battle ends; the frames it took.
    u32 fleeUntilTheEnd(u32 frames = 3000)
    {
        // n counts turns of the loop: one with three taps runs six frames. A return equal to the
        // limit means that the end was not seen in time.
        for (u32 n = 0; n < frames; ++n) {
            if (session->state() == SessionState::Ended)
                return n;
            if (k().turn.state == TurnStep::CommandTasks && k().input.tasks[0].state == 4) {
                // The ring opens on the attack; the first Left reaches the guard and the second
                // goes one further, to the escape that Circle confirms.
                tap(PadButton::Left);
                tap(PadButton::Left);
                tap(PadButton::Circle);
            } else {
                frame();
            }
        }
        return frames;
    }

    Pad pad;
    u32 vblank = 0;
    // Declared after pad and so destroyed before it, which keeps the session's pointer to pad
    // valid to the end.
    std::unique_ptr<BattleSession> session;
    std::set<SessionState> seen;
};

TEST(BattleSession, AnEscapedBattleRunsThroughItsStatesToItsOutcome)
{
    SessionFixture f(1);
    // Holding the stage back keeps the session in EventStart long enough to be seen there.
    f.stage.ready = false;
    f.session->finishTransition();
    EXPECT_EQ(f.session->state(), SessionState::Opening);
    EXPECT_EQ(f.session->vblanksPerFrame(), 1);
    f.frame();
    EXPECT_EQ(f.session->state(), SessionState::EventStart) << "waits for the stage";
    f.stage.ready = true;
    EXPECT_LT(f.fleeUntilTheEnd(), 3000u);
    EXPECT_THAT(f.seen, ::testing::IsSupersetOf({SessionState::EventStart, SessionState::Turns, SessionState::Turn,
                                                 SessionState::Results, SessionState::Ended}));
    ASSERT_NE(f.session->outcome(), nullptr);
    EXPECT_EQ(f.session->outcome()->endCode, 64);
    EXPECT_FALSE(f.session->isUnderWay());
    EXPECT_FALSE(f.k().failed()) << static_cast<int>(f.k().fault);
    EXPECT_EQ(f.game.character(CommandFixture::kCharacter).stat(CharacterStat::Hp), 321);
}

TEST(BattleSession, TheSameSeedAndPressesGiveTheSameOutcomeAndGameState)
{
    SessionFixture a(7), b(7);
    for (SessionFixture* f : {&a, &b}) {
        f->session->finishTransition();
        f->fleeUntilTheEnd();
        ASSERT_NE(f->session->outcome(), nullptr);
    }
    // Equal outcomes alone could hide a difference on the way, so the whole game block and the
    // number of frames must match too.
    EXPECT_EQ(*a.session->outcome(), *b.session->outcome());
    EXPECT_TRUE(std::ranges::equal(a.game.block(), b.game.block()));
    EXPECT_EQ(a.vblank, b.vblank);
}

TEST(BattleSession, APartyThatIsDownLoses)
{
    SessionFixture f(1);
    // The bit puts the only member down before finishTransition, which therefore sets 129 at once.
    // The session still needs some frames to reach Ended and publish the outcome.
    f.k().combatants[0].status0 = 0x8000;
    f.session->finishTransition();
    EXPECT_EQ(f.k().endCode, 129);
    EXPECT_TRUE(f.session->isUnderWay()) << "until the turns begin";
    for (int i = 0; i < 10 && f.session->state() != SessionState::Ended; ++i)
        f.frame();
    ASSERT_NE(f.session->outcome(), nullptr);
    EXPECT_EQ(f.session->outcome()->endCode, 129);
}

// The buttons are compared as an exact set, so Cross held with them prevents the restart. A
// restart ends the session with neither fault nor outcome, so Ended alone does not mean that there
// is an outcome to read.
TEST(BattleSession, TheSoftResetButtonsEndTheBattleWithARestart)
{
    SessionFixture f(1);
    f.session->finishTransition();
    f.frame(PadButtons{PadButton::Select, PadButton::Start, PadButton::L1, PadButton::R1});
    f.frame(PadButtons{PadButton::Select, PadButton::Start, PadButton::L1, PadButton::R1});
    EXPECT_EQ(f.session->state(), SessionState::Ended);
    EXPECT_TRUE(f.session->restartAsked());
    EXPECT_FALSE(f.k().failed()) << static_cast<int>(f.k().fault);
    EXPECT_EQ(f.session->outcome(), nullptr);

    SessionFixture g(1);
    g.session->finishTransition();
    g.frame(PadButtons{PadButton::Select, PadButton::Start, PadButton::L1, PadButton::R1, PadButton::Cross});
    g.frame(PadButtons{PadButton::Select, PadButton::Start, PadButton::L1, PadButton::R1, PadButton::Cross});
    EXPECT_FALSE(g.session->restartAsked()) << "exactly those four";
}

/// The turn reads the frame's input only after a frame in which the show's main routine ran through, and every
/// frame reads the pad anew: a press read while the show waits is gone by the time the turn goes on.
TEST(BattleSession, APressReadWhileTheShowWaitsNeverReachesTheTurn)
{
    SessionFixture f(1);
    f.session->finishTransition();
    // The ring takes a button only in this state, the same one in which fleeUntilTheEnd presses.
    const auto ringWaits = [&] {
        return f.k().turn.state == TurnStep::CommandTasks && f.k().input.tasks[0].state == 4;
    };
    for (int n = 0; n < 3000 && !ringWaits(); ++n)
        f.frame();
    ASSERT_TRUE(ringWaits());
    ASSERT_EQ(f.k().input.menuKind, 1) << "the ring opens on the attack";

    // The show is held back for both frames of the tap. The two frames after its release would let
    // a press that had been kept take effect.
    f.stage.showStep = 0;
    f.tap(PadButton::Left);
    f.stage.showStep = 1;
    f.frame();
    f.frame();
    EXPECT_EQ(f.k().input.menuKind, 1) << "the press went while the show waited";

    // The same tap moves the ring now, so the earlier one was lost to the waiting show and not to
    // a ring that was closed.
    f.tap(PadButton::Left);
    EXPECT_EQ(f.k().input.menuKind, 3) << "left of the attack is the guard";
}

TEST(BattleSession, ATurnDuringAnEnemyRequestAndAStoppedStageAreFaults)
{
    SessionFixture f(1);
    f.session->finishTransition();
    f.k().clock.enemyRequestWord = 1;
    f.frame();
    f.frame();
    EXPECT_EQ(f.k().fault, RulesFault::TurnDuringEnemyRequest);
    EXPECT_EQ(f.session->state(), SessionState::Ended);

    SessionFixture g(1);
    g.session->finishTransition();
    // A stopped stage is noticed within one frame, and like the fault above it takes the session
    // to Ended by itself.
    g.stage.stopped = true;
    g.frame();
    EXPECT_EQ(g.k().fault, RulesFault::PresentationStopped);
    EXPECT_EQ(g.session->state(), SessionState::Ended);
}

TEST(BattleSession, AnEventBattlesScriptsOpenItAndCloseIt)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    // archive and growth are declared before the fixture and so destroyed after it, which matters
    // because the session is given a pointer to the one and a span of the other.
    Result<BattleEventArchive> archive = loadBattleEventArchive(disc.image, disc.index);
    ASSERT_OK(archive);
    const Result<Bytes> growth = loadGrowthTable(disc.image, disc.index);
    ASSERT_OK(growth);
    SessionFixture f(3, &*archive, *growth);
    f.session->finishTransition();
    const TextContext text;
    bool won = false;
    for (u32 n = 0; n < 3000 && f.session->state() != SessionState::Ended; ++n) {
        // The HUD opens the frames and types the lines; the player reads each page and confirms it.
        f.k().presentation.frameReady = 1;
        // The window can be null, so it is looked up anew in each frame. Eight ticks a frame get a
        // page typed well within the limit of the loop.
        if (f.k().script.window)
            for (int tick = 0; tick < 8; ++tick)
                f.k().script.window->tick(text);
        // The end code is written once, when Turns is first seen; the won flag keeps later frames
        // from writing over it again.
        if (f.session->state() == SessionState::Turns && !won) {
            f.k().endCode = 1; // The enemies have fallen.
            won = true;
        }
        // Circle is tapped only where a page or the results wait for it, since in the turns the
        // same button would confirm a command.
        if (f.k().script.confirmWait || f.session->state() == SessionState::Results)
            f.tap(PadButton::Circle);
        else
            f.frame();
    }
    EXPECT_FALSE(f.k().failed()) << static_cast<int>(f.k().fault);
    EXPECT_THAT(f.seen, ::testing::IsSupersetOf({SessionState::EventOpening, SessionState::BattleStart,
                                                 SessionState::ClosingEvents, SessionState::Ended}));
    EXPECT_EQ(std::ranges::count(f.stage.hudCommands, std::array<u8, 3>{39, 0, 0}), 4) << "two lines, and two after";
    ASSERT_NE(f.session->outcome(), nullptr);
    EXPECT_EQ(f.session->outcome()->endCode, 1);
    EXPECT_EQ(f.game.entryMode, EntryMode::Ordinary) << "won";
}

} // namespace
} // namespace corvath
