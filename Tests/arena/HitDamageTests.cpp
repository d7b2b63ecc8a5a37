/*
 * Weighs raw hit damage and applies it to a gear in two stages, checking both. The weighing works
 * out the amount, reaction, sound and flash from the rules variant, the damage and the target's
 * guard and knocked-down flags; the taking then adds that result to a SkirrowGear. The first test
 * runs the weighing alone over a table, the next three also hand weighed hits to the taking side
 * under the same rules, and the last checks when a projectile's course counts as frontal.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowHitDamage.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct ProjectileCase {
    SkirrowRules rules;
    s32 damage;
    bool frontal;
    SkirrowHitTarget target;
    s32 amount;
    u8 level;
    SkirrowHitSound sound;
    u8 flash;
};

// Each rules variant's weighing of a projectile, the game's first: 30 at the front is doubled.
TEST(SkirrowHitDamage, ProjectileAmountsFollowTheRulesVariant)
{
    using enum SkirrowRules;
    using enum SkirrowHitSound;
    // The target's two flags are guarding and knocked down. Fractions are dropped: Basic raises a
    // frontal 31 by half to 46, and a guard halves that to 23. Expert gives a guarded frontal 31
    // no raise, only the halving to 15, and cuts a knocked-down target's 30 to 22. Under Game a
    // guard changes nothing at the front, so the second row equals the first.
    const ProjectileCase cases[] = {
        {Game, 30, true, {}, 60, 3, Clean, 255},
        {Game, 30, true, {true, false}, 60, 3, Clean, 255},
        {Game, 31, false, {true, false}, 15, 0, Guarded, 128},
        {Game, 31, false, {}, 31, 0, Clean, 255},
        {Basic, 30, true, {}, 45, 3, Clean, 255},
        {Basic, 31, true, {true, false}, 23, 3, Guarded, 128},
        {Basic, 30, false, {false, true}, 30, 0, None, 255},
        {Expert, 30, false, {false, true}, 22, 0, None, 255},
        {Expert, 31, true, {true, false}, 15, 0, Guarded, 128},
        {Expert, 31, true, {}, 46, 3, Clean, 255},
    };
    for (const ProjectileCase& c : cases) {
        const SkirrowProjectileHit hit = weighProjectileHit(c.rules, c.damage, c.frontal, c.target);
        SCOPED_TRACE(testing::Message() << "rules " << int(c.rules) << " damage " << c.damage);
        EXPECT_EQ(hit.amount, c.amount);
        EXPECT_EQ(hit.reactionLevel, c.level);
        EXPECT_EQ(hit.sound, c.sound);
        EXPECT_EQ(hit.flash, c.flash);
    }
}

TEST(SkirrowHitDamage, AFrontalProjectileOf30Costs40AndRecovers32)
{
    SkirrowGear target;
    // The weighed 60 lands as two thirds of itself, 40, in both totals. Under Expert, below, the
    // weighed 45 lands as 30 while secondDamage takes the full 45.
    takeProjectileHit(target, SkirrowRules::Game, weighProjectileHit(SkirrowRules::Game, 30, true, {}));
    EXPECT_EQ(target.damageTotal, 40);
    EXPECT_EQ(target.secondDamage, 40);
    EXPECT_EQ(target.recovery, 32);
    EXPECT_TRUE(target.secondFlags & kSkirrowLitByOpponent);

    SkirrowGear expert;
    takeProjectileHit(expert, SkirrowRules::Expert, weighProjectileHit(SkirrowRules::Expert, 30, true, {}));
    EXPECT_EQ(expert.damageTotal, 30);
    EXPECT_EQ(expert.secondDamage, 45);
    EXPECT_EQ(expert.projectileHitsTaken, 1);
}

TEST(SkirrowHitDamage, ABlowOf10Costs12AndGuarded6)
{
    SkirrowGear clean;
    takeSlotHit(clean, SkirrowRules::Game, weighSlotHit(SkirrowRules::Game, 10, {}));
    EXPECT_EQ(clean.damageTotal, 12);
    EXPECT_EQ(clean.recovery, 10);
    EXPECT_EQ(clean.hitFlash, 255);
    EXPECT_FALSE(clean.secondFlags & kSkirrowLitByOpponent);

    SkirrowGear guarded;
    // The guard acts in the weighing, 10 to 5. Taking the hit then adds a fifth, so 10 costs 12
    // and 5 costs 6.
    const SkirrowSlotHit hit = weighSlotHit(SkirrowRules::Game, 10, {true, false});
    EXPECT_EQ(hit.amount, 5);
    EXPECT_EQ(hit.lastHitFrames, 4);
    takeSlotHit(guarded, SkirrowRules::Game, hit);
    EXPECT_EQ(guarded.damageTotal, 6);
    EXPECT_EQ(guarded.hitFlash, 192);
    EXPECT_TRUE(guarded.secondFlags & kSkirrowLitByOpponent);
}

TEST(SkirrowHitDamage, TheModRulesWeighBlowsTheirOwnWay)
{
    // A knocked-down target takes 52432/65536 (0.8) of the blow, and the slot keeps the lowered damage.
    const SkirrowSlotHit down = weighSlotHit(SkirrowRules::Basic, 100, {true, true});
    EXPECT_EQ(down.amount, 80);
    EXPECT_TRUE(down.clean);
    EXPECT_TRUE(down.lowersSlot);

    SkirrowGear basic;
    // Starting from 7 shows that a blow adds to the total: 7 + 12 is 19.
    basic.damageTotal = 7;
    takeSlotHit(basic, SkirrowRules::Basic, weighSlotHit(SkirrowRules::Basic, 10, {}));
    EXPECT_EQ(basic.damageTotal, 19);
    EXPECT_EQ(basic.recovery, 19);
    EXPECT_EQ(basic.slotHit, 1);

    SkirrowGear expert;
    takeSlotHit(expert, SkirrowRules::Expert, weighSlotHit(SkirrowRules::Expert, 10, {}));
    EXPECT_EQ(expert.damageTotal, 12);
    EXPECT_EQ(expert.secondDamage, 22);
    EXPECT_EQ(expert.recovery, 10);
}

TEST(SkirrowHitDamage, FrontalMeansWithinAThirdOfATurnOfHeadOn)
{
    const ArctangentTable table = sample::makeArctangentTable();
    // A course of (0, 100) is angle 0; seen from a gear heading 2048 it comes straight at its face.
    EXPECT_TRUE(isFrontalHit(0, 100, 2048, table));
    EXPECT_FALSE(isFrontalHit(0, 100, 0, table));
    // 1537 is the first frontal difference and 2559 the last.
    EXPECT_TRUE(isFrontalHit(0, 100, 4096 - 1537, table));
    // The heading is a full turn of 4096 less the wanted difference: course 0 minus heading 2560
    // wraps round to 1536, one short of the range.
    EXPECT_FALSE(isFrontalHit(0, 100, 4096 - 1536, table));
    EXPECT_TRUE(isFrontalHit(0, 100, 4096 - 2559, table));
    EXPECT_FALSE(isFrontalHit(0, 100, 4096 - 2560, table));
}

} // namespace
} // namespace corvath
