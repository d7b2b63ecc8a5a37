/*
 * Checks what heat costs a gear. addHeat caps the sum, turns the excess into pending damage and
 * tallies it by cause, or refuses when that damage would knock the gear out; heatAllows answers
 * beforehand with a slightly stricter count.
 */
#include "arena/data/SkirrowData.h"
#include "arena/state/SkirrowArena.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct GearHeat : testing::Test {
    GearHeat()
    {
        gear.hitPoints = 300;
        gear.heat = 4000;
    }

    // data and seed stay ahead of arena, which is built from them.
    SkirrowData data;
    u32 seed = 1;
    SkirrowArena arena{data, seed};
    SkirrowGear gear;
};

TEST_F(GearHeat, HeatAboveTheMostCostsHitPoints)
{
    EXPECT_TRUE(gear.addHeat(arena, 50, SkirrowHeatCause::Boost));
    EXPECT_EQ(gear.heat, 4050);
    EXPECT_EQ(gear.pendingDamage, 0);

    // 4,000 + 200 is 104 over the most: a twentieth of it, 5.
    gear.heat = 4000;
    EXPECT_TRUE(gear.addHeat(arena, 200, SkirrowHeatCause::Special));
    EXPECT_EQ(gear.heat, kSkirrowHeatMost);
    EXPECT_EQ(gear.pendingDamage, 5);
    EXPECT_EQ(gear.heatDamageBySpecials, 5);
    EXPECT_EQ(gear.heatDamageByBoosting, 0);

    // The content mod's rules: (3 x 4200 - 12288) >> 6.
    arena.match.rules = SkirrowRules::Basic;
    gear.heat = 4000;
    EXPECT_TRUE(gear.addHeat(arena, 200, SkirrowHeatCause::Boost));
    // 312 >> 6 is 4. It replaces the 5 left by the call before instead of adding to it.
    EXPECT_EQ(gear.pendingDamage, 4);
    EXPECT_EQ(gear.heatDamageByBoosting, 4);
}

TEST_F(GearHeat, HeatThatWouldKnockOutIsRefused)
{
    gear.hitPoints = 5;
    gear.pendingDamage = 3;
    EXPECT_FALSE(gear.addHeat(arena, 200, SkirrowHeatCause::Boost));
    EXPECT_EQ(gear.heat, 4000);
    // A cost of 5 would take the last hit point, so nothing is spent, yet the earlier 3 is
    // cleared.
    EXPECT_EQ(gear.pendingDamage, 0);
    EXPECT_EQ(gear.heatDamageByBoosting, 0);

    // The check that comes before ignores the rules variant and counts from 4081: (4200 - 4081) / 20 is 5.
    EXPECT_FALSE(gear.heatAllows(200));
    gear.hitPoints = 6;
    EXPECT_TRUE(gear.heatAllows(200));
}

TEST_F(GearHeat, PracticeAndTheDemonstrationSpendNoHeat)
{
    for (SkirrowMatchKind kind : {SkirrowMatchKind::Practice, SkirrowMatchKind::Demonstration}) {
        arena.match.kind = kind;
        // At 1 hit point, 804 over the most would otherwise be refused.
        gear.hitPoints = 1;
        EXPECT_TRUE(gear.addHeat(arena, 900, SkirrowHeatCause::Special));
        EXPECT_EQ(gear.heat, 4000);
    }
}

} // namespace
} // namespace corvath
