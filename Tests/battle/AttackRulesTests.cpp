/*
 * Checks the rules that settle one attack in battle: power and defence figures, hit rolls,
 * elements, status countdowns, and the numbered kinds that heal, mend, cleanse or drain. A typical
 * case builds a fresh fixture, sets fields of the attack record and the two combatants, calls one
 * rule on the kernel and reads the return value or the action registers, where outcomes and
 * amounts are indexed by slot. The fixture's random seed starts at 1, so expected figures rest on
 * percent rolls of 38 and then 58, and a seed still at 1 shows that nothing was drawn. Rules with
 * an option are run with it off and on, which pins both results.
 */
#include "battle/actions/ActionResolution.h"
#include "battle/actions/AttackKinds.h"
#include "battle/actions/AttackRules.h"
#include "battle/actions/StatusEffects.h"
#include "battle/results/Experience.h"
#include "battle/session/BattleKernel.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

constexpr u8 kTarget = 3;

/// Party slot 0 aims its record 0 at enemy slot 3.
struct RulesFixture : KernelFixture {
    // The registers that name the user hold 0 and those that name the target hold 3, so a rule
    // finds the same pair whichever register it reads. Both combatants start on foot; tests that
    // need gears call riding() afterwards. attackRecord must stay 0 for record() to return the
    // record the rules use, and a test that sets another record has to index kernel.attacks
    // itself.
    RulesFixture()
    {
        standing(0, 100);
        standing(kTarget, 100);
        ActionRegisters& r = kernel.action;
        r.actor = r.user = r.gearUser = 0;
        r.target = r.targetIndex = r.gearTarget = r.markTarget = kTarget;
        r.attackRecord = 0;
    }
    AttackRecord& record() { return kernel.attacks[0]; }
    Combatant& target() { return kernel.combatants[kTarget]; }
};

TEST(AttackRules, TheDrawAddedToABlowGrowsWithIt)
{
    struct Case {
        const char* name;
        // A total up to smallLimit adds the draw modulo smallModulus: 9 gains 16838 mod 2 = 0 and
        // stays 9, and 14 gains 16838 mod 3 = 2 and becomes 16. One past the limit of 9, the range
        // widens to three values, so 10 gains 2 and becomes 12. The pairs 9 and 10, and 14 and 15,
        // sit on either side of the limit.
        s32 total, smallLimit, smallModulus, step;
        s32 result;
        bool draws;
    };
    // The first draw from seed 1 is 16838: 0 mod 2, 2 mod 3.
    const Case cases[] = {
        {"on foot, 9 adds 0 or 1", 9, 9, 2, 10, 9, true},
        {"on foot, 10 adds 0 to 2", 10, 9, 2, 10, 12, true},
        {"in a gear, 14 adds 0 to 2", 14, 14, 3, 15, 16, true},
        {"in a gear, 15 adds 0 to 2 as well", 15, 14, 3, 15, 17, true},
        {"nothing is nothing, with no draw", 0, 9, 2, 10, 0, false},
        {"below nothing is nothing", -5, 9, 2, 10, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KernelFixture f;
        EXPECT_EQ(addDrawModifier(f.kernel, c.total, c.smallLimit, c.smallModulus, c.step), c.result);
        // The result alone cannot tell a draw that added 0, as for the total of 9, from no draw.
        // The seed can, because any draw moves it off 1. A total of 0 or less must leave it alone,
        // since an extra draw would shift each roll that follows.
        EXPECT_EQ(f.seed != 1, c.draws);
    }
}

// The two effects live in different words, the raise in bit 0x4000 of status5 and the cut in bit
// 0x0100 of status0, and each has its own option. With its option off, the bit is set and the
// defence still comes out as the plain 40.
TEST(AttackRules, DefenceUpAndDownOnFootFollowTheirFixes)
{
    struct Case {
        const char* name;
        u16 status0, status5;
        bool defUp, defDown;
        u16 defence;
    };
    // The raise adds half: 40 becomes 60. The cut multiplies before it divides, 40 x 43692 =
    // 1747680, and 1747680 / 65536 truncates to 26. Dividing first would give 0, so the order of
    // the expected expression matters.
    const Case cases[] = {
        {"defence up read from its own bit", 0, 0x4000, true, false, 60},
        {"defence up read from 0x0100 without the fix", 0, 0x4000, false, false, 40},
        {"defence down by a third", 0x0100, 0, false, true, 40 * 43692 / 65536},
        {"defence down not at all without the fix", 0x0100, 0, false, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesFixture f;
        f.target().defence = 40;
        f.target().status0 = c.status0;
        f.target().status5 = c.status5;
        f.kernel.options.defUpOnFoot = c.defUp;
        f.kernel.options.defDownOnFoot = c.defDown;
        EXPECT_EQ(defencePower(f.kernel), c.defence);
    }
}

TEST(AttackRules, DefenceDownHasItsMessageOnlyWithTheFix)
{
    for (const bool fix : {false, true}) {
        RulesFixture f;
        f.kernel.options.defDownOnFoot = fix;
        // Uses bit 0x0100, the one that lowers defence on foot in the test above, so the message
        // and the effect are each tied to defDownOnFoot. A messageCode of 0 means that no message
        // was chosen.
        statusMessage(f.kernel, 0, 0x0100);
        EXPECT_EQ(f.kernel.action.messageCode, fix ? 6 : 0);
    }
}

TEST(AttackRules, AGearThatLostPowerHitsWeakerOnlyWithTheFix)
{
    for (const bool fix : {false, true}) {
        RulesFixture f;
        Combatant& g = f.riding(0, 1000, 1000);
        g.gearPowerMul = 3;
        g.gearPowerAdd = 10;
        g.gearStatus = 0x0004;
        f.kernel.options.gearPowerLoss = fix;
        // The gear's plain power is 3 x 10 = 30. Gear status 0x0004 brings it to eight tenths, 24,
        // and only while gearPowerLoss is on; with the option off the status bit is set and
        // changes nothing here.
        EXPECT_EQ(attackPower(f.kernel), fix ? 24 : 30);
    }
}

TEST(AttackRules, AGunnersLoadedEtherGivesItsElementOnlyWithTheFix)
{
    struct Case {
        u8 action, loaded;
        bool fix;
        u8 element;
        u8 character = 4;
    };
    // Attack value B serves action 4 and C action 5; the fix reads items 50 to 97 as entries 0 to 47. Any other
    // character keeps the record's own element, 0x3C.
    const Case cases[] = {
        {4, 60, false, 0x02}, {4, 60, true, 0x0A}, {4, 49, true, 0x02},    {4, 50, true, 0x00},
        {4, 97, true, 0x2F},  {4, 98, true, 0x02}, {5, 51, true, 0x01},    {5, 51, false, 0x03},
        {3, 60, true, 0x3C},  {6, 60, true, 0x3C}, {4, 60, true, 0x3C, 0},
    };
    for (const Case& c : cases) {
        RulesFixture f;
        Combatant& gunner = f.kernel.combatants[0];
        gunner.character = c.character;
        // 0x3C is 60, which is neither an entry value (0 to 47) nor one of the two attack values.
        // Finding it after beginAction therefore shows that the record's own element was left in
        // place, as for actions 3 and 6 and for character 0.
        f.kernel.attacks[c.action].element() = 0x3C;
        gunner.equipment[0].attackValue = 0x02; // attack value B
        gunner.equipment[1].attackValue = 0x03; // attack value C
        // Action 5 takes its item from index 1 and action 4 from index 0, matching the order of
        // the attack values set above. Loading the wrong index would leave the item under test
        // unread.
        gunner.loadedItems[c.action == 5 ? 1 : 0] = c.loaded;
        // Each entry holds its own index, so the element read back names the entry that was used:
        // item 60 gives 60 - 50 = 10, or 0x0A, and item 97 gives the last one, 47, or 0x2F. Items
        // 49 and 98 lie just outside the range and fall back to attack value B, 0x02.
        for (u8 entry = 0; entry < 48; ++entry)
            f.kernel.items.ammunitionElements[entry] = entry;
        f.kernel.options.etherAmmunitionElement = c.fix;
        beginAction(f.kernel, 0, c.action, 0, 0);
        EXPECT_EQ(f.kernel.attacks[c.action].element(), c.element)
            << "character " << int{c.character} << ", action " << int{c.action} << ", item " << int{c.loaded}
            << (c.fix ? " with the fix" : "");
    }
}

TEST(AttackRules, AFailedStatusStartsItsCountdownUnlessTheFixKeepsIt)
{
    for (const bool fix : {false, true}) {
        RulesFixture f;
        // A chance of 0 fails against the roll of 38, so the status bit is never set in status5.
        // What the option decides is the countdown alone: it starts at 5 although nothing was
        // inflicted, or stays 0 when failedStatusKeepsCount is on.
        f.record().statusChance = 0; // the first roll from seed 1 is 38
        f.record().statusClass = 5;
        f.record().statusBits = 0x8000;
        f.record().flags = static_cast<u16>(AttackFlag::InflictsStatus);
        f.kernel.options.failedStatusKeepsCount = fix;
        statusKind(f.kernel);
        EXPECT_EQ(f.target().status5, 0);
        // The countdown for status class 5 is kept at index 4, so a search for index 5 would miss
        // it.
        EXPECT_EQ(f.target().statusCountdown[4], fix ? 0 : 5);
    }
}

TEST(AttackRules, AStatusCountdownLastsFiveTurnsOrItsAlternativeLengthOnlyForItsFlags)
{
    // 0x4000 of the record's flags (0x0480 under the alternative rules) gives a countdown of 5 turns (the record's
    // alternative length under those rules); any other record counts down its power.
    struct Case {
        bool alternative;
        u16 flags;
        u8 turns;
    };
    // Only the first element names Case. That fixes the element type of the list, and the plain
    // braces after it are converted to the same type; without the name the loop would not compile.
    for (const Case& c : {Case{false, 0x4000, 5},
                          {false, 0x0480, 9},
                          {true, 0x0400, 3},
                          {true, 0x0080, 3},
                          {true, 0x4000, 9},
                          {false, 0x0001, 9}}) {
        RulesFixture f;
        f.kernel.options.alternativeRules = c.alternative;
        f.record().statusChance = 0; // fails, and still counts
        f.record().statusClass = 5;
        f.record().statusBits = 0x8000;
        f.record().flags = c.flags;
        // Power 9 and alternative length 3 both differ from the fixed 5, so the countdown read
        // back tells which length was taken. The flag sets do not overlap between the rule sets:
        // 0x4000 under the alternative rules falls through to the power, 9, and so does 0x0480
        // without them.
        f.record().power = 9;
        f.record().altDuration = 3;
        statusKind(f.kernel);
        EXPECT_EQ(f.target().statusCountdown[4], c.turns) << c.alternative << ", " << c.flags;
    }
}

TEST(AttackRules, AnElementResistedTwiceOverKeepsATenthOfTheAttack)
{
    RulesFixture f;
    f.record().flags = static_cast<u16>(AttackFlag::Ether);
    f.record().element() = 0x01;
    f.target().status9 = 0x0106; // resists element 1, weakly not, and a second step
    // applyElement works on this value in place, lowering the attack or changing the hit result.
    // The first call turns 100 into 10 and keeps Hit, so sides has to be filled again before the
    // absorbing case, or that case would start from an attack of 10.
    ElementSides sides{100, 50, HitResult::Hit};
    applyElement(f.kernel, sides);
    EXPECT_EQ(sides.attack, 10);
    EXPECT_EQ(sides.hit, HitResult::Hit);
    f.target().status9 = 0x0108; // absorbs
    sides = {100, 50, HitResult::Hit};
    applyElement(f.kernel, sides);
    EXPECT_EQ(sides.hit, HitResult::Absorbed);
}

TEST(AttackRules, AGearResistanceOf20CancelsTheBlow)
{
    // Resistance 0 is the control: the same blow must then do some damage, which proves that the 0
    // under resistance 20 comes from the resistance and not from a blow that had no power.
    // AlwaysHits keeps the hit roll from deciding the outcome.
    for (const u8 resistance : {u8{0}, u8{20}}) {
        RulesFixture f;
        f.riding(0, 1000, 1000);
        f.riding(kTarget, 1000, 1000).gearResist[0] = resistance;
        f.record().resistSelector = 0x8000; // the first resistance
        f.record().flags = static_cast<u16>(KindFlag::AlwaysHits);
        f.record().power = 20;
        f.record().powerFlags = 0x80;
        f.kernel.combatants[0].gearEntries[0].attackPart = 200;
        gearStrikeKind(f.kernel);
        // A cancelled blow still counts as damage, with an amount of 0, and is not turned into a
        // miss or NoEffect. Code that asks whether a target was hurt has to look at the amount as
        // well as the outcome.
        EXPECT_EQ(f.kernel.action.outcomes[kTarget], ActionOutcome::HpDamage);
        EXPECT_EQ(f.kernel.action.amounts[kTarget] == 0, resistance == 20);
    }
}

TEST(AttackRules, AGearsBlowMeetsItsThresholdOnBothDraws)
{
    // The cases give a, the margin in the user's favour, written as roll minus threshold so that
    // the sum can be read off. For 38 - 85 = -47, the first roll gives 38 + 47 = 85, which is at
    // the threshold and misses. For 58 - 84 = -26, the first gives 64 and the second 84, both
    // below 85, so the blow hits.
    struct Case {
        const char* name;
        u16 userGearStatus, targetGearStatus;
        s32 a; // hit value - evasion + accuracy
        HitResult result;
    };
    // The draws from seed 1 are 38 and then 58. A first roll - a at the threshold misses; one below it goes to a
    // second roll - a, a hit below the threshold and a guarded hit at it.
    const Case cases[] = {
        {"plain: 85, missed at it", 0, 0, 38 - 85, HitResult::Miss},
        {"plain: 85, guarded one below it", 0, 0, 38 - 84, HitResult::Guarded},
        {"plain: 85, hit when the second roll is below it", 0, 0, 58 - 84, HitResult::Hit},
        {"plain: 85, guarded when the second roll is at it", 0, 0, 58 - 85, HitResult::Guarded},
        {"the user's gear status 0x0010: 25, missed at it", 0x0010, 0, 38 - 25, HitResult::Miss},
        {"the user's gear status 0x0010: 25, guarded one below it", 0x0010, 0, 38 - 24, HitResult::Guarded},
        {"the target's gear status 0x0010: 30 more, missed at 115", 0, 0x0010, 38 - 115, HitResult::Miss},
        {"the target's gear status 0x0010: 30 more, guarded at 114", 0, 0x0010, 38 - 114, HitResult::Guarded},
        {"both with 0x0010: 55, missed at it", 0x0010, 0x0010, 38 - 55, HitResult::Miss},
        {"both with 0x0010: 55, guarded one below it", 0x0010, 0x0010, 38 - 54, HitResult::Guarded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesFixture f;
        GameState game;
        f.kernel.links.game = &game;
        f.riding(0, 1000, 1000).gearStatus = c.userGearStatus;
        f.riding(kTarget, 1000, 1000).gearStatus = c.targetGearStatus;
        f.kernel.combatants[0].hitValue = 100;
        // With a hit value of 100 this evasion makes 100 - evasion equal a. For a = -47 it is 147,
        // and the largest in the table, for a = -77, is 177, which still fits in a u8. An a below
        // -155 would wrap in the cast and test another margin.
        f.target().evadeValue = static_cast<u8>(100 - c.a);
        EXPECT_EQ(gearHitCheck(f.kernel), c.result);
        EXPECT_FALSE(f.kernel.failed());
    }
}

// The target's gear adds half its accuracy, toward zero, to the evasion: a is 100 - (evasion + accuracy / 2), and
// with the draws 38 and 58 from seed 1 a of -47 misses and -46 is guarded.
TEST(AttackRules, ATargetGearsAccuracyAddsHalfOfItselfToItsEvasion)
{
    struct Case {
        const char* name;
        s8 accuracy;
        u8 evasion;
        HitResult result;
    };
    // Accuracy 20 adds 10, so evasion 137 gives 100 - 147 = -47 and a miss, while 136 gives -46
    // and a guarded hit. The odd negative value fixes the rounding: -21 / 2 is -10, so 157 becomes
    // 147 and misses; rounding down to -11 would give 146 and a guarded hit.
    const Case cases[] = {
        {"20 adds 10: missed at -47", 20, 137, HitResult::Miss},
        {"20 adds 10: guarded at -46", 20, 136, HitResult::Guarded},
        {"-21 takes 10, not 11: missed at -47", -21, 157, HitResult::Miss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesFixture f;
        GameState game;
        f.kernel.links.game = &game;
        f.riding(0, 1000, 1000).hitValue = 100;
        Combatant& target = f.riding(kTarget, 1000, 1000);
        target.gearAccuracy = c.accuracy;
        target.evadeValue = c.evasion;
        EXPECT_EQ(gearHitCheck(f.kernel), c.result);
    }
}

// The gear user's hit value takes its gear's accuracy only while the charge of the gear's item A is 0, and half as
// much again under its gear status 0x0800: a = hit value - evasion, missed at -47 and guarded at -46 as above.
TEST(AttackRules, TheGearUsersHitValueTakesItsAccuracyWithoutAChargeAndGrowsByHalfUnderItsStatus)
{
    struct Case {
        const char* name;
        s8 accuracy;
        u16 gearStatus2;
        u8 charge, evasion;
        HitResult result;
    };
    // Each evasion puts the margin on the edge, so a wrong hit value changes the result. Without a
    // charge, 120 - 166 = -46 is guarded, and leaving out the accuracy would give -66 and a miss.
    // With a charge, 100 - 146 = -46 is guarded, and adding the accuracy would give -26 and a full
    // hit. The 0x0800 cases use 150 - 196 and 150 - 197.
    const Case cases[] = {
        {"no charge: 100 + 20, guarded at -46", 20, 0, 0, 166, HitResult::Guarded},
        {"a charge: 100 alone, guarded at -46", 20, 0, 1, 146, HitResult::Guarded},
        {"status 0x0800: 100 + 50, guarded at -46", 0, 0x0800, 1, 196, HitResult::Guarded},
        {"status 0x0800: 100 + 50, missed at -47", 0, 0x0800, 1, 197, HitResult::Miss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesFixture f;
        GameState game;
        f.kernel.links.game = &game;
        Combatant& user = f.riding(0, 1000, 1000);
        user.hitValue = 100;
        user.gearAccuracy = c.accuracy;
        user.gearStatus2 = c.gearStatus2;
        f.riding(kTarget, 1000, 1000).evadeValue = c.evasion;
        // The charge belongs to the item number in gearAmmoA and is stored in the game state, not
        // in the combatant. It has to be written under the number the user's gear carries, or the
        // hit check reads another item's charge.
        game.setAmmunitionCharge(true, user.gearAmmoA, c.charge);
        EXPECT_EQ(gearHitCheck(f.kernel), c.result);
    }
}

// A gunner in his gear shoots the gear's loaded items, whose charges the state keeps from byte 8,886 on: a record
// that needs item A (power flag 0x80) or item B (0x20) misses with no draw while that item's charge is 0. Another
// pilot's records need no charges.
TEST(AttackRules, AGunnerInHisGearMissesWhileTheItemARecordNeedsHasNoCharge)
{
    struct Case {
        const char* name;
        u8 character, powerFlags, chargeA, chargeB;
        bool misses;
    };
    // In the gunner's cases only one of the two items has a charge, so a check that looked at the
    // wrong item would give the opposite result. The other pilot's record sets both bits, 0x80 and
    // 0x20, with both charges at 0, and still goes on to a roll.
    const Case cases[] = {
        {"item A empty", 4, 0x80, 0, 1, true},
        {"item A loaded", 4, 0x80, 1, 0, false},
        {"item B empty", 4, 0x20, 1, 0, true},
        {"item B loaded", 4, 0x20, 0, 1, false},
        {"another pilot shoots no items", 0, 0xA0, 0, 0, false},
    };
    // Two different item numbers, so that the charges of A and B do not overwrite each other in
    // the game state.
    constexpr u8 kItemA = 7, kItemB = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesFixture f;
        GameState game;
        f.kernel.links.game = &game;
        Combatant& gunner = f.riding(0, 1000, 1000);
        gunner.character = c.character;
        gunner.gearAmmoA = kItemA;
        gunner.gearAmmoB = kItemB;
        f.riding(kTarget, 1000, 1000);
        f.record().powerFlags = c.powerFlags;
        game.setAmmunitionCharge(true, kItemA, c.chargeA);
        game.setAmmunitionCharge(true, kItemB, c.chargeB);
        const HitResult result = gearHitCheck(f.kernel);
        // The seed carries the proof here. A miss for want of a charge comes before any roll and
        // leaves it at 1, whereas an ordinary miss would have moved it. For the loaded cases the
        // hit result is left unchecked, because it depends on the rolls and not on the charge.
        EXPECT_EQ(f.seed == 1, c.misses) << "a draw";
        if (c.misses) {
            EXPECT_EQ(result, HitResult::Miss);
        }
        EXPECT_FALSE(f.kernel.failed());
    }
}

TEST(AttackRules, KindsAtTheirEdges)
{
    // A chance of 100 always holds; the first roll from seed 1 is 38, above a chance of 0.
    {
        SCOPED_TRACE("a ratio of power 0 takes every bit");
        RulesFixture f;
        // With chanceSource 1 the outcome follows statusChance, so 100 lets the kind go on to its
        // amount and 0, in the failed drain below, stops it at NoEffect.
        f.record().chanceSource = 1;
        f.record().statusChance = 100;
        f.record().powerMode = 0;
        f.record().power = 0;
        ratioKind(f.kernel);
        EXPECT_EQ(f.kernel.action.outcomes[kTarget], ActionOutcome::HpDamage);
        // A power of 0 does not stop the rule or yield 0: the amount is the largest 32-bit value.
        // Whatever applies amounts to hit points must expect it and not add to it, since the sum
        // would wrap.
        EXPECT_EQ(f.kernel.action.amounts[kTarget], 0xFFFFFFFFu);
    }
    {
        SCOPED_TRACE("draining a target with no hit points gives 65535 to both");
        RulesFixture f;
        f.record().chanceSource = 1;
        f.record().statusChance = 100;
        f.record().powerMode = 5;
        f.target().hp = 0;
        drainKind(f.kernel);
        EXPECT_EQ(f.kernel.action.outcomes[kTarget], ActionOutcome::HpDamage);
        EXPECT_EQ(f.kernel.action.amounts[kTarget], 65535u);
        // A drain writes two results, damage at the target's slot and recovery at the user's slot
        // 0, with the same amount in both. The target's 0 hit points do not limit what the user is
        // given.
        EXPECT_EQ(f.kernel.action.outcomes[0], ActionOutcome::HpRecovery);
        EXPECT_EQ(f.kernel.action.amounts[0], 65535u);
    }
    {
        SCOPED_TRACE("a failed drain has no effect");
        RulesFixture f;
        f.record().chanceSource = 1;
        f.record().statusChance = 0;
        drainKind(f.kernel);
        EXPECT_EQ(f.kernel.action.outcomes[kTarget], ActionOutcome::NoEffect);
    }
    {
        SCOPED_TRACE("a target immune to blows takes 0 without a draw");
        RulesFixture f;
        // Immunity is settled before the rolls, so the blow is reported as damage of 0 and the
        // seed stays at 1. The record has a real power of 20, which shows that the 0 comes from
        // guardFlags.
        f.target().guardFlags = 0x8000;
        f.record().powerFlags = 0x80;
        f.record().power = 20;
        strikeKind(f.kernel);
        EXPECT_EQ(f.kernel.action.outcomes[kTarget], ActionOutcome::HpDamage);
        EXPECT_EQ(f.kernel.action.amounts[kTarget], 0u);
        EXPECT_EQ(f.seed, 1u);
    }
}

ActionOutcome targetOutcome(const RulesFixture& f)
{
    return f.kernel.action.outcomes[kTarget];
}
u32 targetAmount(const RulesFixture& f)
{
    return f.kernel.action.amounts[kTarget];
}

/// The kinds that heal, mend, cleanse, revive and boost, each called through its table by its number, with
/// the figures their rules give. Party slot 0 uses record 0 on enemy slot 3; a gear kind's fixture has both in
/// gears. Fields whose layout offset the rules name are set through it.
TEST(AttackRules, TheRecoveringAndMendingKindsDoTheirWork)
{
    using Step = void (*)(RulesFixture&);
    // setup and check are plain function pointers, which lambdas convert to only when they capture
    // nothing, so everything a case needs has to come through the fixture. kind is an index into
    // the foot or the gear table as gear says; the same number means a different rule in each, as
    // with kind 1, ether recovery on foot and gear status in gears.
    struct Case {
        const char* name;
        bool gear;
        u8 kind;
        Step setup;
        Step check;
    };
    const Case cases[] = {
        {"ether recovery: skill times power", false, 1,
         [](RulesFixture& f) {
             // Goes through byte 91, while the cases below set etherSkill by name. Both must give
             // the same skill of 12, so this case fails if the field moves away from that offset.
             // The base amount is 12 x 5 = 60, from which the others follow: 120 doubled, 42 at
             // seven tenths and 78 at thirteen tenths.
             f.kernel.combatants[0].setLayoutByte(91, 12); // ether skill
             f.record().power = 5;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::HpRecovery);
             EXPECT_EQ(targetAmount(f), 60u);
         }},
        {"ether recovery: doubled by the user's innate bit", false, 1,
         [](RulesFixture& f) {
             f.kernel.combatants[0].etherSkill = 12;
             f.kernel.combatants[0].innate7 = 0x2000;
             f.record().power = 5;
         },
         [](RulesFixture& f) { EXPECT_EQ(targetAmount(f), 120u); }},
        {"ether recovery: seven tenths on a target that takes it weakly", false, 1,
         [](RulesFixture& f) {
             f.kernel.combatants[0].etherSkill = 12;
             f.target().innate9 = 0x0100;
             f.record().power = 5;
         },
         [](RulesFixture& f) { EXPECT_EQ(targetAmount(f), 42u); }},
        {"ether recovery: thirteen tenths on one that takes it strongly", false, 1,
         [](RulesFixture& f) {
             f.kernel.combatants[0].etherSkill = 12;
             f.target().status9 = 0x0200;
             f.record().power = 5;
         },
         [](RulesFixture& f) { EXPECT_EQ(targetAmount(f), 78u); }},
        {"ether recovery: nothing for a target in a gear", false, 1,
         [](RulesFixture& f) {
             f.kernel.combatants[0].etherSkill = 12;
             f.record().power = 5;
             f.riding(kTarget, 500, 500);
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::HpRecovery);
             EXPECT_EQ(targetAmount(f), 0u);
         }},
        {"dispel: each word the class byte names", false, 5,
         [](RulesFixture& f) {
             f.record().statusChance = 100;
             // 0xF8 names every word this kind can clear here, while the next case's 0x20 names
             // status5 alone. Two words are cleared only in part: status0 keeps 0x8000, so a
             // fallen target stays down, and commandFlags loses 0x0020 but keeps 0x0001.
             f.record().statusClass = 0xF8;
             Combatant& t = f.target();
             t.status0 = 0x8F01;
             t.status2 = 0x00C0;
             t.commandFlags = 0x0021;
             t.status5 = t.status7 = t.status9 = 0x0101;
         },
         [](RulesFixture& f) {
             const Combatant& t = f.target();
             EXPECT_EQ(t.status0, 0x8000) << "only down and out stay";
             EXPECT_EQ(t.status2, 0);
             EXPECT_EQ(t.commandFlags, 0x0001);
             EXPECT_EQ(t.status5 | t.status7 | t.status9, 0);
             EXPECT_EQ(targetOutcome(f), ActionOutcome::Untouched) << "the outcome is not set";
         }},
        {"dispel: only the words named", false, 5,
         [](RulesFixture& f) {
             f.record().statusChance = 100;
             f.record().statusClass = 0x20;
             f.target().status0 = 0x0101;
             f.target().status5 = f.target().status7 = 0x0101;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(f.target().status0, 0x0101);
             EXPECT_EQ(f.target().status5, 0);
             EXPECT_EQ(f.target().status7, 0x0101);
         }},
        {"dispel: a roll of 38 above a chance of 0 has no effect", false, 5,
         [](RulesFixture& f) {
             // statusChance is left as the fixture made it, 0, so the roll of 38 fails and the
             // bits in status2 must survive.
             f.record().statusClass = 0xF8;
             f.target().status2 = 0x00C0;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::NoEffect);
             EXPECT_EQ(f.target().status2, 0x00C0);
         }},
        {"revive: tenths of the maximum, every status gone, the revived bit", false, 6,
         [](RulesFixture& f) {
             f.record().power = 5;
             Combatant& t = f.target();
             t.status0 = 0x8000;
             t.status2 = t.status5 = t.status7 = t.status9 = 0x0404;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::HpRecovery);
             // 999 x 5 = 4995, and 4995 / 10 truncates to 499. Unlike dispel, reviving also clears
             // 0x8000 in status0, and it marks the target as bit 3 of revivedMask, the value 8.
             EXPECT_EQ(targetAmount(f), 499u) << "999 x 5 / 10";
             const Combatant& t = f.target();
             EXPECT_EQ(t.status0 | t.status2 | t.status5 | t.status7 | t.status9, 0);
             EXPECT_EQ(f.kernel.action.revivedMask, 1u << kTarget);
         }},
        {"gear repair on foot's table: twentieths of the gear's maximum", false, 7,
         [](RulesFixture& f) {
             f.record().power = 4;
             f.target().gearMaxHp = 1000;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::HpRecovery);
             EXPECT_EQ(targetAmount(f), 200u);
         }},
        {"gear status: a class 0 bit with its counter and message", true, 1,
         [](RulesFixture& f) {
             f.record().statusChance = 100;
             f.record().statusClass = 0;
             f.record().statusBits = 0x0010;
             f.record().power = 3;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(f.target().gearStatus, 0x0010);
             // The countdown takes the record's power, 3. The outcome stays Untouched on success,
             // so a caller learns of the new status from the bit and the message; NoEffect appears
             // only when the status is refused, as in the next two cases.
             EXPECT_EQ(f.target().statusCountdown[5], 3);
             EXPECT_EQ(f.kernel.action.messageCode, 42);
             EXPECT_EQ(targetOutcome(f), ActionOutcome::Untouched);
         }},
        {"gear status: a gear immune to it is not touched", true, 1,
         [](RulesFixture& f) {
             f.record().statusChance = 100;
             f.record().statusBits = 0x0010;
             f.target().gearImmune = 0x0010;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(f.target().gearStatus, 0);
             EXPECT_EQ(targetOutcome(f), ActionOutcome::NoEffect);
         }},
        {"gear status: none on a target on foot", true, 1,
         [](RulesFixture& f) {
             f.record().statusChance = 100;
             f.record().statusBits = 0x0010;
             // Undoes the riding() done for gear cases. The place entry and the presence flags
             // both record that a combatant is in a gear, so both are cleared along with standing
             // the target up, and the rule then refuses before it rolls.
             f.standing(kTarget, 100);
             f.kernel.places[kTarget].inGear = 0;
             f.target().presence = {};
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::NoEffect);
             EXPECT_EQ(f.seed, 1u) << "no draw";
         }},
        {"wear reset: the gear target's wear back to nothing", true, 2,
         [](RulesFixture& f) {
             f.target().gearWear = 37;
             f.kernel.combatants[0].gearWear = 5;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(f.target().gearWear, 0);
             EXPECT_EQ(f.kernel.combatants[0].gearWear, 5) << "the user's own wear stays";
         }},
        {"gear repair ratio: tenths of the gear's maximum by its repair rate", true, 3,
         [](RulesFixture& f) { f.target().setLayoutByte(243, 3); },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::HpRecovery);
             // The repair rate of 3, byte 243 of the target, gives 1000 x 3 / 10 = 300. The
             // maximum counts and not the current 500, which would give 150.
             EXPECT_EQ(targetAmount(f), 300u);
         }},
        {"gear repair: twentieths of the gear's maximum", true, 4, [](RulesFixture& f) { f.record().power = 4; },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::HpRecovery);
             EXPECT_EQ(targetAmount(f), 200u);
         }},
        {"booster: the marked one's attack level and the target's countdown", true, 5,
         [](RulesFixture& f) { f.kernel.action.markTarget = 0; },
         [](RulesFixture& f) {
             // The effect is split between two slots: the attack level goes to the slot in
             // markTarget, here the user's 0, and the countdown of 3 to the target, slot 3. With
             // the fixture's usual markTarget both would land on slot 3 and the split would not
             // show.
             EXPECT_EQ(f.kernel.combatants[0].attackLevel, 4);
             EXPECT_EQ(f.target().statusCountdown[6], 3);
             EXPECT_EQ(f.target().attackLevel, 0);
         }},
        {"fuel loss: twentieths of the maximum fuel", true, 6,
         [](RulesFixture& f) {
             f.record().power = 5;
             // The maximum is a 16-bit value with its low byte first: 400 is 0x0190, so byte 222
             // holds 0x90 and byte 223 holds 0x01. The loss is 400 x 5 / 20 = 100. The next case
             // sets maxFuel by name and expects the same 100, which ties the field to these
             // offsets.
             f.target().setLayoutByte(222, 400 & 0xFF); // maximum fuel, 400
             f.target().setLayoutByte(223, 400 >> 8);
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::FuelLoss);
             EXPECT_EQ(targetAmount(f), 100u);
         }},
        {"fuel gain: the same amount", true, 7,
         [](RulesFixture& f) {
             f.record().power = 5;
             f.target().maxFuel = 400;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::FuelGain);
             EXPECT_EQ(targetAmount(f), 100u);
         }},
        {"cleanse: the gear keeps bits 0xF80B and the commands their lock", true, 8,
         [](RulesFixture& f) {
             f.target().gearStatus = 0xFFFF;
             f.target().commandFlags = 0x0021;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(f.target().gearStatus, 0xF80B);
             EXPECT_EQ(f.target().commandFlags, 0x0001);
         }},
        {"the ratio in gears: the gear's hit points less one", true, 9,
         [](RulesFixture& f) {
             f.record().chanceSource = 1;
             f.record().statusChance = 100;
             f.record().powerMode = 1;
             f.target().gearHp = 321;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::HpDamage);
             EXPECT_EQ(targetAmount(f), 320u);
         }},
        {"ether-skill recovery: power times the user's skill", true, 10,
         [](RulesFixture& f) {
             f.record().power = 6;
             f.kernel.combatants[0].etherSkill = 12;
         },
         [](RulesFixture& f) {
             EXPECT_EQ(targetOutcome(f), ActionOutcome::HpRecovery);
             EXPECT_EQ(targetAmount(f), 72u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesFixture f;
        if (c.gear) {
            f.riding(0, 500, 500);
            // The current value is half the maximum, so an amount worked out from the wrong one
            // comes out at half its expected figure.
            f.riding(kTarget, 500, 1000);
        }
        // Runs after the riding() calls so that a case can override what they set, such as the
        // gear's hit points of 321 or the target put back on foot.
        c.setup(f);
        const auto kinds = c.gear ? gearKinds() : footKinds();
        // Stops the test before the lookup below, which does no range check of its own. A table
        // that loses an entry then fails with a message and does not call through a stray pointer.
        ASSERT_LT(c.kind, kinds.size());
        kinds[c.kind](f.kernel);
        EXPECT_FALSE(f.kernel.failed());
        c.check(f);
    }
}

TEST(AttackRules, EpGrowsAtTheLastEtherLevelOnlyWithTheFix)
{
    for (const bool fix : {false, true}) {
        KernelFixture f;
        GameState game;
        f.kernel.links.game = &game;
        std::vector<u8> growth(3400, 0);
        // The other 3,399 bytes are 0, so the only aim in the table is a maximum EP of 99 for
        // character 0. The record has 50, leaving room to grow, and stands at the last ether
        // level, where it gains 1 with the option on and nothing with it off.
        growth[200] = 99; // the EP target of character 0
        CharacterRecord& record = game.character(0);
        record.etherLevel = 99;
        record.stat(CharacterStat::MaxEp) = 50;
        f.kernel.options.epGrowsAtLastLevel = fix;
        growEtherStats(f.kernel, GrowthTable(f.kernel, growth), 0);
        EXPECT_EQ(record.stat(CharacterStat::MaxEp), fix ? 51 : 50);
    }
}

} // namespace
} // namespace corvath
