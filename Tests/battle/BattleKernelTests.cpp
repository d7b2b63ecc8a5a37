/*
 * Checks the battle kernel's small rules one at a time: which form a character shows, when the
 * special command opens, how learned masks are cut, how numbers are drawn and how long a turn
 * waits. The tests set the kernel's fields directly and call a single method, without running a
 * battle. The game state and the growth table are reached through the kernel's links, and the
 * methods have an answer for a link that is not set. Random results depend on the fixture's seed,
 * which the kernel advances with a draw.
 */
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

TEST(BattleKernel, SwitchesShowCharactersInTheirOtherForms)
{
    KernelFixture f;
    EXPECT_EQ(f.kernel.characterSwitches(), 0u) << "no game state";
    GameState game;
    game.characterForms = {.nineAsTwo = true, .tenAsSix = true, .zeroAlternate = true};
    f.kernel.links.game = &game;
    // One byte a switch. The top one belongs to zeroAlternate, as it is the one still set when the
    // event battle below drops the other two.
    EXPECT_EQ(f.kernel.characterSwitches(), 0x01000101u);
    f.kernel.places[0].id = 9;
    f.kernel.places[1].id = 10;
    f.kernel.places[2].id = 4;
    f.kernel.places[5].id = 9;
    EXPECT_EQ(f.kernel.partyCharacter(0), 2);
    EXPECT_EQ(f.kernel.partyCharacter(1), 6);
    EXPECT_EQ(f.kernel.partyCharacter(2), 4);
    EXPECT_EQ(f.kernel.partyCharacter(5), 9) << "an enemy's kind stays";
    f.kernel.setup.flags = BattleFlag::EventBattle;
    EXPECT_EQ(f.kernel.characterSwitches(), 0x01000000u) << "a fixed battle shows the plain forms";
    EXPECT_EQ(f.kernel.partyCharacter(0), 9);
}

TEST(BattleKernel, TheSpecialCommandNeedsGearFifteenAndTheSwitch)
{
    KernelFixture f;
    GameState game;
    f.kernel.links.game = &game;
    f.kernel.combatants[1].gearNumber = 15;
    EXPECT_FALSE(f.kernel.isSpecialCommandUnlocked(1, 1));
    game.characterForms.zeroAlternate = true;
    EXPECT_TRUE(f.kernel.isSpecialCommandUnlocked(1, 1));
    EXPECT_FALSE(f.kernel.isSpecialCommandUnlocked(1, 2));
    // Slot 3 lies past the party's three slots and was not given gear 15 either.
    EXPECT_FALSE(f.kernel.isSpecialCommandUnlocked(3, 1));
    f.kernel.combatants[1].gearNumber = 14;
    EXPECT_FALSE(f.kernel.isSpecialCommandUnlocked(1, 1));
}

TEST(BattleKernel, LearnedMasksKeepAsManyTopBitsAsTheGrowthListHolds)
{
    KernelFixture f;
    EXPECT_EQ(f.kernel.maskByLearnedCount(1, 0xFFFF), 0xFFFF) << "without a growth table";
    // Eleven rows of 272 bytes, a character's list starting at byte 256 of the row.
    Bytes growth(11 * 272, 0);
    const u32 list = 1 * 272 + 256;
    // 255 ends a list. With it in fourth place three entries count, so the mask keeps its top
    // three bits, 0xE000, and 0x5FFF becomes 0x4000.
    growth[list + 3] = 255;
    f.kernel.links.growthTable = growth;
    EXPECT_EQ(f.kernel.maskByLearnedCount(1, 0xFFFF), 0xE000);
    EXPECT_EQ(f.kernel.maskByLearnedCount(1, 0x5FFF), 0x4000);
    EXPECT_EQ(f.kernel.maskByLearnedCount(0, 0xFFFF), 0xFFF8) << "a list without its end counts thirteen";
    // The link looks at this same buffer, so the change shows at once. A list that ends on its
    // first byte keeps no bit.
    growth[256] = 255;
    EXPECT_EQ(f.kernel.maskByLearnedCount(0, 0xFFFF), 0);
}

TEST(BattleKernel, RandomNumbersFollowTheSharedSeed)
{
    KernelFixture f;
    f.seed = 0;
    // From 0 the seed becomes 12345, whose bits 16 to 30 are 0; then 3554416254, whose are 21468.
    EXPECT_EQ(f.kernel.draw(), 0);
    EXPECT_EQ(f.seed, 12345u);
    // The percentage is the draw's remainder: 21468 % 100 = 68.
    EXPECT_EQ(f.kernel.rollPercent(), 68);
}

TEST(BattleKernel, ThePresentationAnswersTheScripts)
{
    KernelFixture f;
    f.kernel.script.contexts[15].signal = BattleScriptContext::Waiting;
    f.kernel.script.performancePending.fill(1);
    f.kernel.signalScriptContext(15);
    f.kernel.signalScriptContext(16);
    f.kernel.clearPendingPerformance(4);
    f.kernel.clearPendingPerformance(200);
    EXPECT_EQ(f.kernel.script.contexts[15].signal, BattleScriptContext::Signalled);
    EXPECT_EQ(f.kernel.script.performancePending[4], 0);
    // Its neighbour keeps the 1 from the fill, so clearing entry 4 touched nothing else, nor did
    // the call with 200.
    EXPECT_EQ(f.kernel.script.performancePending[3], 1);
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(BattleKernel, AWordInARangeDrawsOnlyWhenThereIsAChoice)
{
    // If low is not below high the answer is low and the seed stays untouched. Otherwise the draw
    // is taken modulo the count of values: 10 to 20 are 11, 16838 % 11 = 8, so 18. 0 to 65535 are
    // 65536 values, a count that would wrap to 0 in 16 bits.
    struct Case {
        u16 low, high;
        u16 result;
        bool draws;
    };
    // The first draw from seed 1 is 16838.
    const Case cases[] = {
        {7, 7, 7, false},        {0xFFFF, 3, 0xFFFF, false}, {5, 0, 0, false}, {10, 20, 10 + 16838 % 11, true},
        {0, 65535, 16838, true},
    };
    for (const Case& c : cases) {
        testing::KernelFixture f;
        EXPECT_EQ(f.kernel.randomWordInRange(c.low, c.high), c.result) << c.low << ".." << c.high;
        EXPECT_EQ(f.seed != 1, c.draws);
    }
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(BattleKernel, ATurnWaitsNineTicksAPointOfAgilityLessTheActionsCostAndADraw)
{
    struct Case {
        const char* name;
        u8 agility;
        s8 cost;
        u16 delay;
    };
    // 169 - 9 x (agility - cost), less the first draw from seed 1 (16838) & 7 = 6.
    const Case cases[] = {
        {"agility 16 at cost 0", 16, 0, 25 - 6},
        {"agility 1", 1, 0, 160 - 6},
        {"a cost of 4", 16, 4, 169 - 9 * 12 - 6},
        {"a cost above the agility waits as agility 1", 3, 5, 160 - 6},
    };
    // Agility 16 at cost 4 counts as 12: 169 - 108 - 6 = 55. Agility 3 at cost 5 would be -2 and
    // is raised to 1, so the wait never passes 160.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::KernelFixture f;
        f.standing(0, 100).agility = c.agility;
        f.kernel.attacks[0].delayCost = c.cost;
        EXPECT_EQ(f.kernel.turnDelay(0), c.delay);
    }
}

} // namespace
} // namespace corvath
