/*
 * Checks how the battle picks and carries out an action for a party member who acts without the
 * player. chooseAutoAction rolls in a fixed order, first for calling the gear, then for an ether,
 * then for the attack button, and leaves its decision in the kernel's input state. The seeds are
 * picked to steer those rolls, so changing the number or order of draws changes the result of
 * nearly every case. The tests that start with startAutoAction go further and step the command
 * input frame by frame, until the attack is queued or the gear has come. When no choice is
 * possible the call returns false and the kernel keeps a fault.
 */
#include "battle/data/BattleProgramTables.h"
#include "battle/session/AutoAction.h"
#include "battle/session/CommandInput.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;
using Mode = CommandInputState::AutoActionMode;

// Seeds and the percent rolls they give first, worked out from seed x 1103515245 + 12345:
constexpr u32 kRolls38And58Then13And15 = 1;
constexpr u32 kRoll9 = 103;
constexpr u32 kRolls10And71Then84 = 974;
constexpr u32 kRolls47And7ThenDraw10365 = 3;

/// Member 0 of character `character` on foot, facing one enemy.
struct AutoFixture : KernelFixture {
    // The kernel holds a pointer to this fixture's own game, so a copy of the fixture would still
    // use the first one's state. The seed is set here and must not be touched by a draw before the
    // call under test. The enemy stands in slot 4, the target the cases expect.
    explicit AutoFixture(u8 character, u32 seedValue)
    {
        kernel.links.game = &game;
        seed = seedValue;
        standing(0, 50).character = character;
        standing(4, 50);
    }
    GameState game;
};

TEST(AutoAction, OnlyTheEighthGuardsWhenNothingElseComesUp)
{
    for (const u8 character : {8, 1}) {
        AutoFixture f(character, kRolls38And58Then13And15);
        // Set beforehand to show that choosing an action drops the guard left from the last turn,
        // even for character 8, whose new choice is to guard again.
        f.kernel.combatants[0].presence.set(Presence::Guarding);
        ASSERT_TRUE(chooseAutoAction(f.kernel, 0));
        const CommandInputState& input = f.kernel.input;
        EXPECT_EQ(input.autoActionMode, character == 8 ? Mode::Guard : Mode::Attack) << character;
        EXPECT_EQ(input.autoActionChoice, 0);
        EXPECT_EQ(input.targetLocked, 1);
        EXPECT_FALSE(f.kernel.combatants[0].presence.has(Presence::Guarding));
        if (character == 1) {
            EXPECT_EQ(input.autoActionTarget, 4);
        }
    }
}

// The automatic attack opens the action queue for its hit, the gunner's too, whatever the last actor left in it: the
// show plays the queue from its first record.
TEST(AutoAction, AnAttackOpensTheQueueForItsHitTheGunnersToo)
{
    for (const u8 character : {1, 4}) {
        AutoFixture f(character, kRolls38And58Then13And15);
        BattleProgramTables tables;
        tables.nextAttacks[0] = {1, 2, 3};
        f.kernel.links.tables = &tables;
        f.kernel.party.characters[0] = character;
        // Stands for five records left by an earlier actor. Adding to them would make the count 6
        // and put the hit at index 5, while the show starts at index 0; the attack has to start
        // the queue over, leaving a count of 1.
        f.kernel.queueCount = 5;
        startAutoAction(f.kernel, 0);
        for (int frame = 0; frame < 3; ++frame)
            stepCommandInput(f.kernel, MenuInput::None);
        ASSERT_FALSE(f.kernel.failed());
        ASSERT_EQ(f.kernel.input.autoActionMode, Mode::Attack) << character;
        EXPECT_EQ(f.kernel.queueCount, 1u) << character;
        EXPECT_EQ(f.kernel.queue[0].actor, 0) << character;
        EXPECT_NE(f.kernel.queue[0].performance, 0xFF) << character;
    }
}

TEST(AutoAction, AGearCallRollOfNineCallsTheGear)
{
    {
        AutoFixture f(1, kRoll9);
        ASSERT_TRUE(chooseAutoAction(f.kernel, 0));
        EXPECT_EQ(f.kernel.input.autoActionMode, Mode::GearCall);
    }
    {
        AutoFixture f(1, kRoll9);
        // The same seed as the block above, so the roll is again 9 and only the command word
        // differs. The next block draws 10, the first roll that no longer calls the gear.
        f.kernel.input.commandWords[0][7] = 0x80;
        ASSERT_TRUE(chooseAutoAction(f.kernel, 0));
        EXPECT_EQ(f.kernel.input.autoActionMode, Mode::Attack) << "command word 7 holds it back";
    }
    {
        AutoFixture f(1, kRolls10And71Then84);
        ASSERT_TRUE(chooseAutoAction(f.kernel, 0));
        EXPECT_EQ(f.kernel.input.autoActionMode, Mode::Attack);
        EXPECT_EQ(f.kernel.input.autoActionChoice, 2) << "a roll of 80 or more takes the third button";
    }
}

TEST(AutoAction, TheGearCallItChoosesIsCarriedOutOnceTheGearHasCome)
{
    AutoFixture f(1, kRoll9);
    startAutoAction(f.kernel, 0);
    stepCommandInput(f.kernel, MenuInput::None); // The choice.
    // While the show runs, the call has been made and a gear position taken, but the action is not
    // finished: autoActionFlag stays 1 and actionDone 0. Only the step after the show ends puts
    // the member in the gear, in both the combatant's presence and the game state, and clears the
    // flag.
    f.stage.showRunning = true;
    stepCommandInput(f.kernel, MenuInput::None);
    EXPECT_EQ(f.kernel.input.autoActionFlag, 1);
    EXPECT_EQ(f.kernel.occupancy.entries[16].count, 1) << "the first free gear position is taken";
    EXPECT_EQ(f.kernel.input.actionDone, 0);
    f.stage.showRunning = false;
    EXPECT_FALSE(stepCommandInput(f.kernel, MenuInput::None));
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.input.actionDone, 1);
    EXPECT_EQ(f.kernel.input.autoActionFlag, 0);
    EXPECT_TRUE(f.kernel.combatants[0].presence.has(Presence::InGear));
    EXPECT_EQ(f.game.partySlotInGear(0), 1);
}

TEST(AutoAction, AVidizNeedsToBeLearned)
{
    for (const bool learned : {true, false}) {
        AutoFixture f(1, kRolls47And7ThenDraw10365);
        // The roll of 47 passes over the gear, 7 picks an ether and the draw picks choice 1, which
        // needs 0x4000. The other value still has one ether learned, so the case shows that the
        // exact bit is tested and that an unlearned choice falls back to the attack.
        f.game.sideRecord(1).learned(Learned::Ethers) = learned ? 0x4000 : 0x8000;
        ASSERT_TRUE(chooseAutoAction(f.kernel, 0));
        // Character 1 may cast four: 10365 mod 4 is Vidiz 1, bit 0x4000.
        EXPECT_EQ(f.kernel.input.autoActionMode, learned ? Mode::Vidiz : Mode::Attack) << learned;
        if (learned) {
            EXPECT_EQ(f.kernel.input.autoActionChoice, 1);
        }
        EXPECT_EQ(f.kernel.input.autoActionTarget, 4);
    }
}

TEST(AutoAction, AGearNeitherCallsNorCasts)
{
    AutoFixture f(1, kRoll9);
    f.kernel.combatants[0].presence.set(Presence::InGear);
    ASSERT_TRUE(chooseAutoAction(f.kernel, 0));
    EXPECT_EQ(f.kernel.input.autoActionMode, Mode::Attack);
}

TEST(AutoAction, WithNobodyElseToAimAtTheRulesStop)
{
    AutoFixture f(1, kRolls38And58Then13And15);
    // Takes the only enemy off the field, which leaves no slot to aim at. The rule then reports a
    // fault and returns false, and does not leave the member aiming at an empty slot.
    f.kernel.present[4] = 0;
    EXPECT_FALSE(chooseAutoAction(f.kernel, 0));
    EXPECT_EQ(f.kernel.fault, RulesFault::NoAutomaticTarget);
}

TEST(AutoAction, ACharacterPastTheTableStopsTheRules)
{
    // Character 11 has no entry in the table of choices, so the number must be refused before it
    // is used as an index.
    AutoFixture f(11, kRolls38And58Then13And15);
    EXPECT_FALSE(chooseAutoAction(f.kernel, 0));
    EXPECT_EQ(f.kernel.fault, RulesFault::StackFullOrBadField);
}

} // namespace
} // namespace corvath
