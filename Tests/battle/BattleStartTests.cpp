/*
 * Checks how a battle's kernel is cleared and how its start adjusts members and the game state.
 * The tests put telling values into a StartFixture, make one call to resetBattleKernel or
 * prepareBattleStart, and read the results back. The kernel reaches the game state through a
 * pointer, so edits made by the start show up directly in the fixture's `game`.
 */
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStart.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

struct StartFixture : KernelFixture {
    StartFixture()
    {
        kernel.links.game = &game;
        // 127 marks a slot without a member, so a test that needs one fills the slot itself.
        kernel.party.characters = {127, 127, 127};
    }
    GameState game;
};

TEST(BattleStart, AResetKeepsTheLinksTheLaunchAndTheOptions)
{
    StartFixture f;
    BattleKernel& k = f.kernel;
    k.options.counterKeepsGroupAttack = true;
    k.party.requestExtra = 5;
    k.party.startedByBattle = 1;
    k.party.presentCount = 3;
    k.combatants[4].hp = 77;
    k.places[2].id = 9;
    k.fault = RulesFault::ActionQueueFull;
    const std::array<u8, 4> growth{};
    // Four entries go in so that the empty table below proves this link is cleared while the game
    // and stage links stay.
    k.links.growthTable = growth;
    BattleSetupFields setup{};
    setup.scene = 42;
    const std::array<u8, 3> scene{1, 2, 3};
    resetBattleKernel(k, setup, scene);
    EXPECT_EQ(k.links.game, &f.game);
    EXPECT_EQ(k.links.stage, &f.stage);
    EXPECT_TRUE(k.links.growthTable.empty());
    EXPECT_TRUE(k.options.counterKeepsGroupAttack);
    EXPECT_EQ(k.party.requestExtra, 5);
    EXPECT_EQ(k.party.startedByBattle, 1);
    EXPECT_EQ(k.party.presentCount, 0);
    EXPECT_EQ(k.combatants[4].hp, 0);
    EXPECT_EQ(k.places[2].id, 0);
    EXPECT_FALSE(k.failed());
    EXPECT_EQ(k.setup.scene, 42);
    // The addresses are compared, not the contents: the kernel views the caller's bytes, which
    // must therefore outlive its use of them.
    EXPECT_EQ(k.enemyScripts.scriptBytes.data(), scene.data());
}

TEST(BattleStart, AMembersGearAgilityIsCappedAndHisCommandFlagsAreKept)
{
    StartFixture f;
    f.kernel.party.characters = {2, 127, 127};
    Combatant& member = f.standing(0, 100);
    member.gearAgility = 20;
    member.commandFlags = 0x1234;
    f.kernel.combatants[1].gearAgility = 30; // no member there
    prepareBattleStart(f.kernel);
    EXPECT_EQ(member.gearAgility, 16);
    EXPECT_EQ(f.kernel.savedCommandFlags[0], 0x1234);
    EXPECT_EQ(f.kernel.combatants[1].gearAgility, 30);
}

TEST(BattleStart, TheGameStateIsEditedUntilTheStoryPassesThem)
{
    // 186 is the last story value at which the gears are edited, 187 the first at which they are
    // left alone.
    for (const u16 story : {u16{186}, u16{187}}) {
        StartFixture f;
        f.game.setVariable(kStoryVariable, story);
        f.game.sideRecord(8).flagWord = 0x2000;
        prepareBattleStart(f.kernel);
        // Expected for both story values, so these two results do not depend on the story.
        EXPECT_EQ(f.game.character(8).agility, 7);
        EXPECT_EQ(f.game.sideRecord(8).learned(Learned::Ethers), 0x0800);
        const bool edited = story == 186;
        EXPECT_EQ(f.game.gear(0).byte116, edited ? 10 : 0);
        EXPECT_EQ(f.game.gear(13).byte116, edited ? 8 : 0);
        EXPECT_EQ(f.game.gear(13).firstPart, edited ? 88 : 0);
        EXPECT_EQ(f.game.gear(15).secondPart, edited ? 40 : 0);
    }
}

} // namespace
} // namespace corvath
