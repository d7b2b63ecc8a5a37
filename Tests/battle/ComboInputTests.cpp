/*
 * Plays a member's attack input frame by frame and checks points, queue, turn clock, menu state
 * and what is sent to the HUD and stage. ComboFixture opens the ring, chooses the attack and stops
 * at an input that waits for a button. From there a press starts a hit, and in these tests the
 * frame after it brings the attack into the queue, so a press is followed by an empty frame before
 * the queue is read.
 */
#include "battle/support/CommandFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace corvath {
namespace {

using testing::CommandFixture;

/// A member of five attack points whose ring has opened his attack on the enemy.
struct ComboFixture : CommandFixture {
    /// `before` changes the member before his ring opens.
    explicit ComboFixture(const std::function<void(BattleKernel&)>& before = {})
    {
        if (before)
            before(kernel);
        kernel.input.firstTargets[0] = kEnemy;
        // The columns are square, triangle and circle, and the row is the attack just made, with
        // row 0 for the first. Square gives attack 1, and a circle after it gives 6 from row 1.
        tables.nextAttacks[0] = {1, 2, 3};
        tables.nextAttacks[1] = {4, 5, 6};
        tables.nextAttacks[4] = {1, 2, 3};
        tables.turnDelays[5][4] = 14;
        tables.combos[0] = {2, 0, 255, 255, 255, 255, 255}; // Square, circle.
        // Links the character's combo 0 to daravuvad 1, the number the counter shows once the
        // combo ends in it.
        tables.comboDaravuvads[kCharacter][0] = 1;
        openRing();
        // On the ring, circle chooses the attack. In the input that follows, the same button is a
        // hit costing three points.
        press(MenuInput::Circle);
        press(MenuInput::None); // The approach has played.
        press(MenuInput::None); // A frame of the attack's input without a press.
    }
};

TEST(ComboInput, APressIsOneHitAndSetsTheNextTurn)
{
    ComboFixture f;
    ASSERT_TRUE(f.attackInputOpen());
    f.press(MenuInput::Square);
    f.press(MenuInput::None);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.input.attackPoints, 4);
    EXPECT_EQ(f.kernel.queueCount, 1u);
    EXPECT_EQ(f.kernel.queue[0].targetMask, 1u << CommandFixture::kEnemy);
    // 14 x 1,872,500 >> 20.
    EXPECT_EQ(f.kernel.clock.armedCounters[0], 25);
    EXPECT_EQ(f.kernel.input.bankAp, 1);
}

TEST(ComboInput, EachButtonSpendsItsOwnCost)
{
    struct Case {
        u8 button;
        u8 left; ///< Of the five points the turn starts with.
    };
    // The costs are 1, 2 and 3 points, taken from five.
    const Case cases[] = {{MenuInput::Square, 4}, {MenuInput::Triangle, 3}, {MenuInput::Circle, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.button});
        ComboFixture f;
        f.press(c.button);
        f.press(MenuInput::None);
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(f.kernel.input.attackPoints, c.left);
        EXPECT_EQ(f.kernel.queueCount, 1u);
    }
}

TEST(ComboInput, CancelBeforeAHitGoesBackToTheRingAndAfterOneEndsTheInput)
{
    ComboFixture f;
    f.press(MenuInput::Cross);
    EXPECT_EQ(f.kernel.input.menuKind, 1);
    EXPECT_EQ(f.kernel.input.comboFinished, 0);

    ComboFixture g;
    g.press(MenuInput::Square);
    g.press(MenuInput::None);
    g.press(MenuInput::None);
    g.press(MenuInput::None);
    g.press(MenuInput::Cross);
    EXPECT_EQ(g.kernel.input.comboFinished, 1);
    // Looks one past the counted entries: the cancel writes performance 254 there without raising
    // the count, so the slot must exist even behind the last queued action.
    EXPECT_EQ(g.kernel.queue[g.kernel.queueCount].performance, 254);
}

TEST(ComboInput, AGunnerAimsWithHisPanelOpenUnlessHisGearsBoosterRuns)
{
    struct Case {
        u8 character, turnLevel;
        bool panel;
    };
    // Character 4 is the gunner. Turn level 3 still opens the panel and 4 does not. Character 1
    // shows that others never get one.
    const Case cases[] = {{4, 0, true}, {4, 3, true}, {4, 4, false}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.character} << " at turn level " << int{c.turnLevel});
        ComboFixture f([&](BattleKernel& kernel) {
            kernel.combatants[0].character = c.character;
            kernel.gearTurn.attackLevel = c.turnLevel;
        });
        const auto sent = [&](u8 command) {
            return std::ranges::count_if(f.stage.hudCommands, [&](const auto& sent) { return sent[0] == command; });
        };
        // Command 30 was sent during the constructor's frames, so it is counted before the test
        // presses anything.
        EXPECT_EQ(sent(30), c.panel ? 1 : 0) << "the panel opens as the target is first shown";
        f.press(MenuInput::None); // and stands the frame after
        EXPECT_EQ(f.kernel.input.gunnerPanel, c.panel ? 1 : 0);
        EXPECT_EQ(f.kernel.input.listMode, c.panel ? 5 : 0);
        EXPECT_TRUE(f.attackInputOpen());
        f.press(MenuInput::None);
        EXPECT_EQ(sent(30), c.panel ? 1 : 0) << "once";
        EXPECT_FALSE(f.kernel.failed());
    }
}

TEST(ComboInput, AGunnerCancellingBeforeAHitClosesHisOpenPanel)
{
    for (const u8 panel : {u8{0}, u8{1}}) {
        SCOPED_TRACE(panel);
        ComboFixture f;
        // Set after the constructor has run, so the opening frames sent nothing for a gunner. The
        // panel byte is then set by hand to compare an open panel with a closed one.
        f.kernel.combatants[0].character = 4;
        f.kernel.input.gunnerPanel = panel;
        f.kernel.input.listMode = 5;
        // Drops what the opening sent, so that the counts below come from the cancel alone.
        f.stage.hudCommands.clear();
        f.press(MenuInput::Cross);
        EXPECT_EQ(f.kernel.input.listMode, 0);
        const auto sent = [&](u8 command) {
            return std::ranges::count_if(f.stage.hudCommands, [&](const auto& c) { return c[0] == command; });
        };
        EXPECT_EQ(sent(31), 1) << "the gunner's list is reset";
        EXPECT_EQ(sent(24), panel) << "task 13 closes the panel";
        f.press(MenuInput::None);
        f.press(MenuInput::None);
        EXPECT_EQ(sent(23), panel) << "and, a frame later, the show routine's end";
        EXPECT_EQ(f.kernel.input.gunnerPanel, 0);
        EXPECT_FALSE(f.kernel.failed());
    }
}

TEST(ComboInput, AnInputThatTheShowBlocksAfterAHitEndsTheMembersTurn)
{
    // A slow player: the first blow fells the target, the show walks the member home and blocks the input while
    // points remain.
    ComboFixture f;
    f.press(MenuInput::Square);
    f.press(MenuInput::None);
    ASSERT_EQ(f.kernel.input.attackPoints, 4);
    f.press(MenuInput::None);
    ASSERT_TRUE(f.attackInputOpen());
    f.kernel.input.inputBlocked = 1;
    bool goesOn = true;
    // The frame limit keeps a turn that does not end from looping for good; the check after it
    // then fails.
    for (int frame = 0; frame < 4 && goesOn; ++frame)
        goesOn = f.press(MenuInput::None);
    EXPECT_FALSE(goesOn) << "the input waits for a press that cannot come";
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.input.hudReadiness[0], 0);
}

TEST(ComboInput, EveryFrameOfTheInputReadsItsPress)
{
    // Each run of the input reads one frame and hands back to the ring, which opens it again the next frame: a
    // press on the frame after a hit is the next hit.
    ComboFixture f;
    f.press(MenuInput::Square);
    f.press(MenuInput::None);
    ASSERT_TRUE(f.attackInputOpen());
    f.press(MenuInput::Square);
    f.press(MenuInput::None);
    EXPECT_FALSE(f.kernel.failed());
    // Two squares at one point each: 5 - 1 - 1 = 3, with one queue entry for each.
    EXPECT_EQ(f.kernel.input.attackPoints, 3);
    EXPECT_EQ(f.kernel.queueCount, 2u);
}

TEST(ComboInput, APressOnTheShownRingFadesItEveryFrameOfTheInput)
{
    // Each frame the fading input hands back to the ring, which shows it again: command 4 with the fade byte set.
    const auto ringCommands = [](const ComboFixture& f) {
        return std::ranges::count_if(f.stage.hudCommands, [](const auto& c) { return c[0] == 4; });
    };
    ComboFixture f;
    ASSERT_EQ(f.kernel.hudBytes.ringShown, 1);
    f.press(MenuInput::Square);
    // Menu kind 100 is the input with a faded ring. It stays 5 when the ring is not drawn, as the
    // second half shows.
    EXPECT_EQ(f.kernel.input.menuKind, 100);
    for (int frame = 0; frame < 3; ++frame) {
        // Counted anew in each frame, so the check demands exactly one showing per frame and not
        // just three in all.
        const auto before = ringCommands(f);
        f.press(MenuInput::None);
        EXPECT_EQ(ringCommands(f), before + 1) << frame;
        EXPECT_EQ(f.stage.hudCommands.back(), (std::array<u8, 3>{4, 0, 100})) << frame;
        EXPECT_EQ(f.kernel.hudBytes.ringFade, 1) << frame;
    }
    f.press(MenuInput::Square);
    EXPECT_EQ(f.kernel.input.menuKind, 100) << "the ring stays faded for the next hit";
    // The second square is not queued yet; that takes the frame after its press.
    EXPECT_EQ(f.kernel.queueCount, 1u);

    // A ring the HUD does not draw is not faded: the input stays what it was and the ring is not shown again.
    ComboFixture hidden;
    // Cleared after the constructor, since opening the ring sets it.
    hidden.kernel.hudBytes.ringShown = 0;
    hidden.press(MenuInput::Square);
    EXPECT_EQ(hidden.kernel.input.menuKind, 5);
    const auto before = ringCommands(hidden);
    hidden.press(MenuInput::None);
    hidden.press(MenuInput::None);
    EXPECT_EQ(ringCommands(hidden), before);
}

TEST(ComboInput, ALockedButtonBuzzesAndCancels)
{
    ComboFixture f;
    f.kernel.input.commandWords[0][0] = 1; // Square's word.
    // Cleared so that the sound found below must come from this press.
    f.stage.stageEffects.clear();
    f.press(MenuInput::Square);
    EXPECT_THAT(f.stage.stageEffects, ::testing::Contains(MenuSound::Locked));
    EXPECT_EQ(f.kernel.input.menuKind, 1);
    EXPECT_EQ(f.kernel.queueCount, 0u);
}

TEST(ComboInput, AComboEndsInTheDaravuvadOnlyWhenItIsLearned)
{
    for (const bool learned : {true, false}) {
        ComboFixture f;
        f.game.sideRecord(CommandFixture::kCharacter).learnedMasks[0] = learned ? 0x4000 : 0;
        f.press(MenuInput::Square);
        f.press(MenuInput::None);
        f.press(MenuInput::None);
        f.press(MenuInput::None);
        f.press(MenuInput::Circle);
        // Read right after the press. A learned daravuvad sets kind 9 at once, while otherwise the
        // square's kind 1 remains until the next frame brings 6 from the table. The cost is the
        // same either way: 5 - 1 - 3 = 1.
        EXPECT_EQ(f.kernel.input.attackKind, learned ? 9 : 1) << learned;
        EXPECT_EQ(f.kernel.input.daravuvadCounter, learned ? 1 : 0);
        f.press(MenuInput::None);
        EXPECT_EQ(f.kernel.input.attackPoints, 1);
        EXPECT_EQ(f.kernel.input.attackKind, learned ? 9 : 6) << "an ordinary circle after a square";
        EXPECT_FALSE(f.kernel.failed());
    }
}

TEST(ComboInput, APressShowsItsButtonAndEveryPointAtOnceDoesNot)
{
    constexpr std::array<u8, 3> kButtonShown = {11, 0, 0};
    for (const bool allAtOnce : {false, true}) {
        ComboFixture f;
        // In this form character 0 spends all five points on a single square.
        f.game.characterForms.zeroAlternate = allAtOnce;
        f.kernel.combatants[0].character = 0;
        f.stage.hudCommands.clear();
        f.press(MenuInput::Square);
        EXPECT_EQ(f.kernel.input.attackPoints, allAtOnce ? 0 : 4);
        EXPECT_EQ(std::count(f.stage.hudCommands.begin(), f.stage.hudCommands.end(), kButtonShown), allAtOnce ? 0 : 1)
            << allAtOnce;
    }
}

TEST(ComboInput, TheMemberTurnsToTheTargetHisAttackGoesFor)
{
    // Facing 1 when the target stands at a smaller placement than the member, else 0.
    CommandFixture f;
    f.kernel.places[0].placement = 50;
    f.kernel.places[CommandFixture::kEnemy].placement = 80;
    f.openRing();
    // Turned the wrong way after the ring has opened, so the 0 below must be written by the press.
    f.kernel.places[0].facing = 1;
    f.press(MenuInput::Circle);
    EXPECT_EQ(f.kernel.places[0].facing, 0);

    CommandFixture g;
    g.kernel.places[0].placement = 50;
    g.kernel.places[CommandFixture::kEnemy].placement = 80;
    g.openRing();
    // The enemy moves from 80 to 20 with the ring already open. The facing follows the placement
    // at the press, not the one at the opening.
    g.kernel.places[CommandFixture::kEnemy].placement = 20;
    g.press(MenuInput::Circle);
    EXPECT_EQ(g.kernel.places[0].facing, 1);
}

TEST(ComboInput, TooFewPointsBuzz)
{
    ComboFixture f;
    // Circle costs three, one more than is left. The press is refused, nothing is queued and the
    // input stays open.
    f.kernel.input.attackPoints = 2;
    f.stage.stageEffects.clear();
    f.press(MenuInput::Circle);
    EXPECT_THAT(f.stage.stageEffects, ::testing::Contains(MenuSound::Locked));
    EXPECT_EQ(f.kernel.input.comboFinished, 0);
    EXPECT_EQ(f.kernel.queueCount, 0u);
}

} // namespace
} // namespace corvath
