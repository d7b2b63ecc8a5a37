/*
 * Runs whole actions through beginAction on a kernel fixture and checks the registers, combatants
 * and seed they leave. Records sit in one table, where the party's moves on foot, the gears' moves
 * and the enemies' moves have their own ranges. Many tests choose a seed so that a certain draw
 * gives a certain roll; they therefore depend on how many draws the rules make before it. The
 * later tests cover counters, faults, sealed commands, ammunition and attack levels.
 */
#include "battle/actions/ActionResolution.h"
#include "battle/actions/Resolution.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/StatusWords.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

#include <cstring>

namespace corvath {
namespace {

using testing::KernelFixture;

// The first enemy slot, after the party's 0 to 2. Target masks carry it as bit 3.
constexpr u8 kEnemy = 3;

/// The seed after `n` draws from `seed`.
u32 seedAfter(u32 seed, u32 n)
{
    // The unsigned product wraps modulo 2^32, which is the generator's own step. With n = 0 the
    // seed comes back unchanged.
    while (n-- != 0)
        seed = seed * 1103515245u + 12345u;
    return seed;
}

/// The percent roll of the `n`th draw from `seed`: bits 16 to 30 of the seed, modulo 100.
u32 rollOfDraw(u32 seed, u32 n)
{
    return (seedAfter(seed, n) >> 16 & 0x7FFF) % 100;
}

/// The first seed whose `n`th draw rolls `roll`.
u32 seedRolling(u32 roll, u32 n)
{
    // The search tries one seed after another, so `roll` must be below 100 or it would not end.
    // `n` counts from 1: a blow that draws three times before a reaction needs n = 4 for the
    // reaction's roll.
    u32 seed = 1;
    while (rollOfDraw(seed, n) != roll)
        ++seed;
    return seed;
}

/// Party slot 0 strikes enemy slot 3 with its action 0, a physical blow that cannot miss by the hit values.
struct StrikeFixture : KernelFixture {
    StrikeFixture()
    {
        // The amounts quoted in the tests below come from this seed, so a changed seed or an added
        // draw changes them.
        seed = 12345;
        Combatant& u = standing(0, 500);
        u.hitValue = 100;
        standing(kEnemy, 999);
        AttackRecord& record = kernel.attacks[0];
        record.powerFlags = 0x80;
        record.power = 30;
    }

    // Bit n of `targets` stands for combatant slot n. Character 0 on foot finds his action 0 in
    // record 0, the one the constructor filled.
    void strike(u16 targets = 1u << kEnemy) { beginAction(kernel, 0, 0, targets, 0); }

    /// A blow that lands for certain and makes three draws, so that the fourth is the first of the reactions'.
    void landing()
    {
        // With the record's power of 30 this makes a = 80 and d = 30, so (320 - 90) x 30 / 20 =
        // 345 before the draw is added.
        user().attackA = 50;
        user().attackBase = 30;
        target().bonuses.defenceBase = 20;
        target().defence = 10;
    }

    Combatant& user() { return kernel.combatants[0]; }
    // This stays slot 3 even when strike() is given another mask.
    Combatant& target() { return kernel.combatants[kEnemy]; }
};

TEST(ActionResolution, APhysicalBlowIsFourAttacksLessThreeDefencesInTwentiethsOfItsPowerPlusADraw)
{
    struct Case {
        const char* name;
        u8 attackA, attackBase, defenceBase, defence, power;
        bool guarding;
        ActionOutcome outcome;
        u32 amount;
        u32 draws;
    };
    // a = attack value A + weapon base, d = defence base + defence; t = (4a - 3d) x power / 20, then a draw
    // r adds r mod (t / 10 + 2). The seed's draws from 12345 are 21468, 9988, 22117.
    const Case cases[] = {
        {"a hit: 345 + 22117 mod 36", 50, 30, 20, 10, 30, false, ActionOutcome::HpDamage, 358, 3},
        {"a guarded hit halves after the draw: (345 + 9988 mod 36) / 2", 50, 30, 20, 10, 30, true,
         ActionOutcome::Guarded, 180, 2},
        {"capped at 9,999", 255, 255, 0, 0, 255, false, ActionOutcome::HpDamage, 9999, 3},
        {"nothing left of it is still 1, with no draw", 10, 0, 200, 0, 20, false, ActionOutcome::HpDamage, 1, 2},
    };
    // For the plain hit 345 / 10 + 2 = 36, and 22117 mod 36 is 13, which gives 358. The guarded
    // hit takes its addition from the second draw: 9988 mod 36 is 16, and 361 / 2 is 180. The
    // capped one would be 4 x 510 x 255 / 20 = 26,010.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeFixture f;
        f.user().attackA = c.attackA;
        f.user().attackBase = c.attackBase;
        f.target().bonuses.defenceBase = c.defenceBase;
        f.target().defence = c.defence;
        f.target().presence.set(Presence::Guarding, c.guarding);
        f.kernel.attacks[0].power = c.power;
        f.strike();
        EXPECT_EQ(f.kernel.action.outcomes[kEnemy], c.outcome);
        EXPECT_EQ(f.kernel.action.amounts[kEnemy], c.amount);
        // The number of draws is part of the rule: one draw more or less would shift every later
        // roll of the battle, even with the amount still right.
        EXPECT_EQ(f.seed, seedAfter(12345, c.draws));
        EXPECT_FALSE(f.kernel.failed());
    }
}

TEST(ActionResolution, ATargetImmuneToBlowsTakesNothingAndNoDrawIsMade)
{
    StrikeFixture f;
    f.target().guardFlags = 0x8000;
    f.strike();
    // The outcome still says damage. The immunity shows only in the amount of 0 and in the seed,
    // which has not moved.
    EXPECT_EQ(f.kernel.action.outcomes[kEnemy], ActionOutcome::HpDamage);
    EXPECT_EQ(f.kernel.action.amounts[kEnemy], 0u);
    EXPECT_EQ(f.seed, 12345u);
}

TEST(ActionResolution, HealingTurnedToDamageTurnsAGuardedHitIntoRecovery)
{
    StrikeFixture f;
    f.target().presence.set(Presence::Guarding);
    f.target().hitReactFlags = 0x8000;
    f.strike();
    // Guarding alone would leave the outcome Guarded, as in the first test; the reaction is
    // applied after it and replaces it.
    EXPECT_EQ(f.kernel.action.outcomes[kEnemy], ActionOutcome::HpRecovery);
}

TEST(ActionResolution, ATargetThatHalvesBlowsDoesSoBelowARollOf80)
{
    struct Case {
        u32 seed;
        u32 amount;
    };
    // The blow is 345 + the third draw mod 36; the fourth draw's roll is 79 from seed 105 and 80 from seed 155.
    const Case cases[] = {{105, 351 / 2}, {155, 374 + 374 / 2}};
    // From seed 105 the blow is 351 and the roll of 79 halves it to 175. From seed 155 the blow
    // itself is 374 and half as much again, 561, and the roll of 80 leaves that whole.
    for (const Case& c : cases) {
        StrikeFixture f;
        f.seed = c.seed;
        f.user().attackA = 50;
        f.user().attackBase = 30;
        f.target().bonuses.defenceBase = 20;
        f.target().defence = 10;
        // This bit gives the target its chance to halve blows. The values above it are those of
        // landing(), so the blow starts from 345 again.
        f.target().reactionFlags = 0x0080;
        f.strike();
        EXPECT_EQ(f.kernel.action.amounts[kEnemy], c.amount) << "seed " << c.seed;
    }
}

TEST(ActionResolution, TheEtherUsersSpecialRollMarksAFailureOrUnderTheAlternativeRulesASuccess)
{
    // Ether skill 30 and the record's 20: a roll below 50 succeeds.
    for (const bool alternative : {false, true}) {
        // The two rolls stand on either side of the limit 30 + 20 = 50.
        for (const auto& [roll, success] : {std::pair<u32, bool>{49, true}, {50, false}}) {
            SCOPED_TRACE((alternative ? "alternative rules, roll " : "roll ") + std::to_string(roll));
            KernelFixture f;
            Combatant& user = f.standing(0, 100);
            user.character = 1;
            user.etherSkill = 30;
            AttackRecord& record = f.kernel.attacks[0];
            record.flags = static_cast<u16>(AttackFlag::Ether);
            record.specialChance = 20;
            f.kernel.options.alternativeRules = alternative;
            // The special roll is the action's first draw. With no target in the mask, no blow
            // follows to draw or to leave a message of its own.
            f.seed = seedRolling(roll, 1);
            beginAction(f.kernel, 0, 0, 0, 0);
            // The normal rules mark the failure and the alternative ones the success. A roll of 49
            // succeeds, so it is marked only when `alternative` is true; a roll of 50 fails and is
            // marked only when it is false.
            const bool marked = success == alternative;
            EXPECT_EQ(f.kernel.action.specialRoll, marked ? 1 : 0);
            EXPECT_EQ(f.kernel.action.messageCode, marked ? 56 : 0);
        }
    }
}

// The edge lies between 69 and 70, a different limit from the 79 of a gear's blow further down.
TEST(ActionResolution, ACounterStanceBreaksOnARollOfAtMost69)
{
    for (const auto& [roll, breaks] : {std::pair<u32, bool>{69, true}, {70, false}}) {
        StrikeFixture f;
        f.landing();
        // Three draws belong to the landing blow, so the fourth decides about the stance.
        f.seed = seedRolling(roll, 4);
        const u32 start = f.seed;
        f.target().status2 = status2_bit::kCounterStance;
        f.strike();
        // The roll is made once whether or not the stance breaks.
        EXPECT_EQ(f.seed, seedAfter(start, 4));
        EXPECT_EQ(f.target().status2, breaks ? 0 : status2_bit::kCounterStance) << "roll " << roll;
    }
}

TEST(ActionResolution, AnEtherIsAbsorbedByElementOnlyWhenItsLowFourElementBitsAreClear)
{
    struct Case {
        u16 hitReactFlags;
        u8 element;
        bool absorbed;
    };
    // Under 0x2000 an element of 0x10 is absorbed, as its low four bits are clear, while 0x1F is
    // not. 0x4000 absorbs an ether even with those four bits set, and 0x1000 does not absorb at
    // all.
    const Case cases[] = {
        {0x2000, 0x00, true},  {0x2000, 0x10, true},  {0x2000, 0xF0, true}, {0x2000, 0x01, false},
        {0x2000, 0x08, false}, {0x2000, 0x1F, false}, {0x4000, 0x0F, true}, {0x1000, 0x00, false},
    };
    for (const Case& c : cases) {
        StrikeFixture f;
        f.landing();
        f.kernel.attacks[0].flags = static_cast<u16>(AttackFlag::Ether);
        f.kernel.attacks[0].element() = c.element;
        f.target().hitReactFlags = c.hitReactFlags;
        f.strike();
        EXPECT_EQ(f.kernel.action.outcomes[kEnemy], c.absorbed ? ActionOutcome::HpRecovery : ActionOutcome::HpDamage)
            << "flags " << c.hitReactFlags << ", element " << int{c.element};
    }
    // Both absorbing bits are set and the element would suit them, but the record lacks the ether
    // flag.
    StrikeFixture blow;
    blow.landing();
    blow.kernel.attacks[0].element() = 0x10;
    blow.target().hitReactFlags = 0x6000;
    blow.strike();
    EXPECT_EQ(blow.kernel.action.outcomes[kEnemy], ActionOutcome::HpDamage) << "only an ether is absorbed";
}

// After the last target the kernel takes the record's effect word and the action's number; a record without an element
// of its own among its low six bits takes the top four bits of the user's ninth status and innate words.
TEST(ActionResolution, TheFinishedRecordLeavesItsEffectWordAndAnElementThatMayComeFromTheUser)
{
    struct Case {
        u8 element;
        u16 status9, innate9;
        u8 finished;
    };
    // 0x40 has none of the low six bits, so the innate word's 0x8000 adds 8 and gives 0x48. For
    // 0xC0 the words give 1 and 4, together 5, hence 0xC5. 0x20 is already an element of its own
    // and stays, and words of 0x0FFF have no top bits to lend.
    const Case cases[] = {
        {0x00, 0x3000, 0x0000, 0x03}, {0x40, 0x0000, 0x8000, 0x48}, {0xC0, 0x1000, 0x4000, 0xC5},
        {0x00, 0x0FFF, 0x0FFF, 0x00}, {0x01, 0xF000, 0xF000, 0x01}, {0x20, 0xF000, 0x0000, 0x20},
    };
    for (const Case& c : cases) {
        StrikeFixture f;
        f.landing();
        f.kernel.attacks[0].effectWord = {0x12, 0x34, c.element, 0x56};
        f.user().status9 = c.status9;
        f.user().innate9 = c.innate9;
        // A number other than 0 beforehand shows that the action writes its own.
        f.kernel.action.lastActionNumber = 9;
        f.strike();
        EXPECT_EQ(f.kernel.action.element, c.finished)
            << "element " << int{c.element} << ", status " << c.status9 << ", innate " << c.innate9;
        // The effect word keeps the record's own element byte; the bits borrowed from the user go
        // only into the element register.
        EXPECT_EQ(f.kernel.action.effectWord, (std::array<u8, 4>{0x12, 0x34, c.element, 0x56}));
        EXPECT_EQ(f.kernel.action.lastActionNumber, 0);
    }
}

TEST(ActionResolution, AClearingRecordEmptiesTheWordsItsBitsNameWhenItsRollHolds)
{
    struct Case {
        const char* name;
        u16 bits;
        // A pointer to the member under test, so that one loop can compare it with the five words
        // that must stay.
        u16 Combatant::*word;
    };
    const Case cases[] = {
        {"0x8000 the fifth status word", 0x8000, &Combatant::status5},
        {"0x4000 the fifth innate word", 0x4000, &Combatant::innate5},
        {"0x2000 the seventh status word", 0x2000, &Combatant::status7},
        {"0x1000 the seventh innate word", 0x1000, &Combatant::innate7},
        {"0x0800 the ninth status word", 0x0800, &Combatant::status9},
        {"0x0400 the ninth innate word", 0x0400, &Combatant::innate9},
    };
    u16 Combatant::*const words[] = {&Combatant::status5, &Combatant::innate5, &Combatant::status7,
                                     &Combatant::innate7, &Combatant::status9, &Combatant::innate9};
    // Strikes once with a clearing record whose roll is known. The 0x0200 placed in the six words
    // is a mark: a cleared word reads 0 and an untouched one still reads 0x0200. The fixture is
    // returned by pointer, so it stays at one address.
    const auto clearing = [](u16 bits, u8 chance, u8 statusClass, u32 roll) {
        auto f = std::make_unique<StrikeFixture>();
        f->landing();
        // The landing blow uses three draws, and the fourth is compared with the record's chance.
        f->seed = seedRolling(roll, 4);
        AttackRecord& record = f->kernel.attacks[0];
        record.flags = static_cast<u16>(AttackFlag::ClearsStatuses);
        record.statusChance = chance;
        record.statusClass = statusClass;
        record.statusBits = bits;
        for (u16 Combatant::*word : {&Combatant::status5, &Combatant::innate5, &Combatant::status7, &Combatant::innate7,
                                     &Combatant::status9, &Combatant::innate9})
            f->target().*word = 0x0200;
        f->strike();
        return f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A roll equal to the chance still holds: 40 against 40.
        const auto f = clearing(c.bits, 40, 0x6E, 40);
        for (u16 Combatant::*word : words)
            EXPECT_EQ(f->target().*word, word == c.word ? 0 : 0x0200);
        EXPECT_EQ(f->kernel.action.messageCode, 58);
    }
    // 0xFC00 names all six words at once. The first try fails by its roll, 41 against 40. The
    // second has the best roll, 0, but a status class other than 0x6E, so the bits are not read as
    // words to clear.
    const auto missed = clearing(0xFC00, 40, 0x6E, 41);
    const auto otherClass = clearing(0xFC00, 40, 0x6F, 0);
    for (StrikeFixture* f : {missed.get(), otherClass.get()}) {
        for (u16 Combatant::*word : words)
            EXPECT_EQ(f->target().*word, 0x0200);
        EXPECT_NE(f->kernel.action.messageCode, 58);
    }
}

// Freeing takes both conditions: the member must fall, and he must be character 3. The blow takes
// 1 hit point, so 1 is enough to fall and 2 leaves him standing. Character 0 falls too, but the
// enemies keep their mark.
TEST(ActionResolution, AStandInStruckDownFreesTheEnemiesHeDrewToHimself)
{
    // An enemy's blow of nothing is still 1 hit point.
    struct Case {
        u8 character;
        u16 hp;
        bool freed;
    };
    for (const Case& c : {Case{3, 1, true}, Case{3, 2, false}, Case{0, 1, false}}) {
        KernelFixture f;
        Combatant& member = f.standing(0, c.hp);
        member.character = c.character;
        member.hitValue = 100;
        // The mark is put on every enemy slot, also on those where no fighter was set up, because
        // the release goes through the whole row.
        for (u32 e = kEnemy; e < kCombatantCount; ++e)
            f.kernel.combatants[e].status2 = status2_bit::kDrawnToStandIn;
        f.standing(5, 999).hitValue = 100;
        // Record 240 is the one that the enemy in slot 5 uses for its action 0.
        f.kernel.attacks[240].power = 20;
        beginAction(f.kernel, 5, 0, 1, 0);
        // The cases rest on a blow of exactly 1, so the test stops here if that does not hold.
        ASSERT_EQ(f.kernel.action.amounts[0], 1u);
        for (u32 e = kEnemy; e < kCombatantCount; ++e)
            EXPECT_EQ(f.kernel.combatants[e].status2, c.freed ? 0 : status2_bit::kDrawnToStandIn)
                << "character " << int{c.character} << " with " << c.hp << " hit points, enemy " << e;
    }
}

TEST(ActionResolution, DoubledRecoveryAndKeptEpTouchOnlyTheirOwnOutcomes)
{
    // The blow is 358 (the first case above); healing turned to damage makes it a recovery of 358.
    struct Case {
        const char* name;
        u16 hitReactFlags, innate5, innate7;
        ActionOutcome outcome;
        u32 amount;
    };
    const Case cases[] = {
        {"a recovery doubles", 0x8000, 0x0080, 0, ActionOutcome::HpRecovery, 716},
        {"damage does not", 0, 0x0080, 0, ActionOutcome::HpDamage, 358},
        {"nor another innate bit", 0x8000, 0x0001, 0, ActionOutcome::HpRecovery, 358},
        {"only EP is kept from loss", 0, 0, 0x0200, ActionOutcome::HpDamage, 358},
    };
    // 0x0080 in the fifth innate word doubles a recovery, 358 to 716, and leaves damage alone.
    // 0x0200 in the seventh guards EP, so a loss of hit points passes it unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeFixture f;
        f.landing();
        f.target().hitReactFlags = c.hitReactFlags;
        f.target().innate5 = c.innate5;
        f.target().innate7 = c.innate7;
        f.strike();
        EXPECT_EQ(f.kernel.action.outcomes[kEnemy], c.outcome);
        EXPECT_EQ(f.kernel.action.amounts[kEnemy], c.amount);
    }
}

/// Party slot 0 in a gear takes a tenth of an enemy gear's 1,000 hit points; the blow's chance draws once.
struct GearBlowFixture : KernelFixture {
    GearBlowFixture()
    {
        riding(0, 1000, 1000);
        riding(kEnemy, 1000, 1000);
        // The gears' records start at 114, and slot 0 uses the first of them for its action 0.
        AttackRecord& record = kernel.attacks[114];
        record.kind = 9;
        // The power is a divisor here: 1,000 / 10 = 100.
        record.power = 10;
        record.chanceSource = 1;
        // A percent roll is at most 99, so a chance of 100 cannot fail. The draw is made all the
        // same, and a reaction's roll is therefore the second one.
        record.statusChance = 100;
    }
    void strike() { beginAction(kernel, 0, 0, 1u << kEnemy, 0); }
    Combatant& target() { return kernel.combatants[kEnemy]; }
};

TEST(ActionResolution, AGearsBlowBreaksAStanceOnARollOfAtMost79)
{
    for (const auto& [roll, breaks] : {std::pair<u32, bool>{79, true}, {80, false}}) {
        GearBlowFixture f;
        f.seed = seedRolling(roll, 2);
        const u32 start = f.seed;
        f.target().status2 = status2_bit::kCounterStance;
        // Breaking the stance clears this gear status bit together with the one in status2; the
        // checks below expect both to go or both to stay.
        f.target().gearStatus = 0x1000;
        f.strike();
        ASSERT_EQ(f.kernel.action.amounts[kEnemy], 100u);
        EXPECT_EQ(f.seed, seedAfter(start, 2));
        EXPECT_EQ(f.target().status2, breaks ? 0 : status2_bit::kCounterStance) << "roll " << roll;
        EXPECT_EQ(f.target().gearStatus, breaks ? 0 : 0x1000) << "roll " << roll;
    }
}

TEST(ActionResolution, OnlyAGearsDamagingBlowCanBreakAStance)
{
    GearBlowFixture f;
    f.kernel.attacks[114].kind = 3; // a repair by a ratio, which draws nothing
    f.target().status2 = status2_bit::kCounterStance;
    // A roll of 0 would break the stance if one were made. The unmoved seed shows that the repair
    // never gets as far as rolling.
    f.seed = seedRolling(0, 1);
    const u32 start = f.seed;
    f.strike();
    EXPECT_EQ(f.kernel.action.outcomes[kEnemy], ActionOutcome::HpRecovery);
    EXPECT_EQ(f.seed, start);
    EXPECT_EQ(f.target().status2, status2_bit::kCounterStance);
}

TEST(ActionResolution, AGearsBlowIsHalvedBeforeItIsMirrored)
{
    GearBlowFixture f;
    f.seed = seedRolling(10, 2);
    // 0x0080 halves the blow and 0x0020 mirrors it.
    f.target().reactionFlags = 0x00A0;
    f.strike();
    EXPECT_EQ(f.kernel.action.amounts[kEnemy], 50u);
    EXPECT_EQ(f.kernel.action.outcomes[0], ActionOutcome::HpDamage);
    // The attacker gets 50 back, not 100, so the mirror works on the amount already halved. The
    // roll of 10 is well below the 80 that halving needs.
    EXPECT_EQ(f.kernel.action.amounts[0], 50u);
}

TEST(ActionResolution, OnlyThePartyCountsItsActionUses)
{
    KernelFixture f;
    Combatant& enemy = f.standing(5, 100);
    enemy.learnGainA = 2;
    enemy.learnGainB = 3;
    beginAction(f.kernel, 5, 0, 0, 0);
    // A party member with these gains would stand at 2 + 3 = 5 after the action.
    EXPECT_EQ(enemy.actionUses[0], 0);
}

TEST(ActionResolution, AnAllysBlowEndsAPartyMembersConditionAndGivesBackHisCommands)
{
    StrikeFixture f;
    f.landing();
    Combatant& ally = f.standing(1, 500);
    // The extra 0x0100 must survive, which shows that only the condition's own bits are taken
    // away.
    ally.status0 = status0_bit::kPartyCondition | 0x0100;
    ally.commandFlags = 0x0020;
    // The saved commands are kept by party slot. That is why an enemy's slot, in the second half
    // of the test, ends in a fault instead of a lookup.
    f.kernel.savedCommandFlags[1] = 0x1234;
    // The mask names slot 1, the ally, and not the enemy that target() refers to.
    f.strike(0b10);
    EXPECT_EQ(ally.status0, 0x0100);
    EXPECT_EQ(ally.commandFlags, 0x1234);
    EXPECT_FALSE(f.kernel.failed());

    StrikeFixture enemy;
    enemy.landing();
    enemy.target().status0 = status0_bit::kPartyCondition;
    enemy.strike();
    EXPECT_EQ(enemy.kernel.fault, RulesFault::CombatantOutOfRange) << "an enemy cannot hold the party's condition";
}

TEST(ActionResolution, AWeaponStatusThatTakesHoldCountsDownTheRecordsOwnStatusForFiveTurns)
{
    // The refused round shows that the countdown depends on the weapon's status taking hold, not
    // merely on the blow landing.
    for (const bool refused : {false, true}) {
        StrikeFixture f;
        f.landing();
        AttackRecord& record = f.kernel.attacks[0];
        record.flags = static_cast<u16>(AttackFlag::WeaponStatus);
        record.statusClass = 5;
        record.statusBits = 0x8000; // counted down in slot 4
        f.user().weaponStatusChance = 100;
        f.user().weaponStatusClass = 7;
        f.user().weaponStatusBits = 0x0100; // no step, which would scale the countdown
        f.kernel.options.etherBuffsSetDirectly = true;
        f.target().status2 = refused ? 0x0001 : 0; // which keeps every class-7 status off
        f.strike();
        EXPECT_EQ(f.target().status7, refused ? 0 : 0x0100);
        // The countdown that starts is that of the record's class 5 status, although the status
        // that took hold is the weapon's, of class 7. With no step bit set it keeps its plain
        // length of 5.
        EXPECT_EQ(f.target().statusCountdown[4], refused ? 0 : 5);
    }
}

TEST(ActionResolution, OnlyActionNumbersZeroToSixCountTheirUses)
{
    // With no target an action past the seven counters leaves its member as it was, byte for byte.
    KernelFixture f;
    Combatant& member = f.standing(0, 100);
    member.learnGainA = 2;
    member.learnGainB = 3;
    // The whole member is compared, not just the counters: there are seven of them, and an eighth
    // would be written into whatever field follows.
    std::array<std::byte, sizeof(Combatant)> before{};
    std::memcpy(before.data(), &member, sizeof member);
    beginAction(f.kernel, 0, 7, 0, 0);
    EXPECT_EQ(std::memcmp(before.data(), &member, sizeof member), 0);
    beginAction(f.kernel, 0, 6, 0, 0);
    // Action 6 uses the last counter, which grows by 2 + 3.
    EXPECT_EQ(member.actionUses[6], 5);
}

TEST(ActionResolution, FinishingBlowsAreCountedUpTo65000)
{
    // From 64,999 the count takes its last step; from 65,000 it stays.
    for (const u16 before : {u16{64999}, u16{65000}}) {
        StrikeFixture f;
        f.user().finishingBlows = before;
        // The blow must take the last hit point to count as a finishing one.
        f.target().hp = 358; // exactly the blow of the first case above
        f.user().attackA = 50;
        f.user().attackBase = 30;
        f.target().bonuses.defenceBase = 20;
        f.target().defence = 10;
        f.strike();
        EXPECT_EQ(f.user().finishingBlows, 65000);
    }
}

TEST(ActionResolution, UseCountersGrowByTheTwoGainsUntil64999)
{
    // The limit is checked before the gains are added and does not cap the sum: 64,999 is still
    // below it and goes to 65,004, while 65,000 no longer grows.
    for (const auto& [before, after] : {std::pair<u16, u16>{64999, 65004}, {65000, 65000}}) {
        StrikeFixture f;
        f.user().learnGainA = 2;
        f.user().learnGainB = 3;
        f.user().actionUses[0] = before;
        f.strike();
        EXPECT_EQ(f.user().actionUses[0], after);
    }
}

/// An enemy in slot 5 strikes the whole party; member 0 (character 0) stands ready to counter, and the first
/// draw from seed 1 is 38, within his 60.
struct CounterFixture : KernelFixture {
    static constexpr u8 kAttacker = 5;

    CounterFixture()
    {
        for (u32 s = 0; s < 3; ++s)
            standing(s, 500).hitValue = 100;
        // This bit is what makes member 0 ready to counter; the other two members stay without it.
        kernel.combatants[0].status7 = 0x1000;
        standing(kAttacker, 999).hitValue = 100;
        kernel.attacks[240].power = 20;
        // Record 20 is the blow that member 0 answers with. Its power of 20 and the attacker's 999
        // hit points let the exchange end without a death.
        kernel.attacks[20].power = 20;
    }
};

TEST(ActionResolution, ACounterCutsAGroupAttackShortUnlessTheFixKeepsIt)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "fix on" : "fix off");
        CounterFixture f;
        // The option decides what becomes of the targets after the one who counters. Member 0 is
        // dealt with first, so without it members 1 and 2 are never reached.
        f.kernel.options.counterKeepsGroupAttack = keep;
        beginAction(f.kernel, CounterFixture::kAttacker, 0, 0b111, 0);
        const ActionRegisters& r = f.kernel.action;
        EXPECT_EQ(r.outcomes[0], ActionOutcome::Countered);
        EXPECT_EQ(r.messageCode, 52);
        // The counter's blow is resolved within the same action, so its outcome stands in the
        // attacker's slot beside those of the party.
        EXPECT_NE(r.outcomes[CounterFixture::kAttacker], ActionOutcome::Untouched) << "the counter's blow";
        const ActionOutcome rest = keep ? ActionOutcome::HpDamage : ActionOutcome::Untouched;
        EXPECT_EQ(r.outcomes[1], rest);
        EXPECT_EQ(r.outcomes[2], rest);
        // The counter's registers are the final ones either way.
        EXPECT_EQ(r.actor, 0);
        // Even when the group attack goes on after the counter, the actor and record registers
        // must name the counter and not the attack it answered.
        EXPECT_EQ(r.attackRecord, 20);
    }
}

TEST(ActionResolution, CharacterZeroCountersOnARollOfAtMost60)
{
    // The first roll is 60 from seed 14 and 61 from seed 162.
    for (const auto& [start, counters] : {std::pair<u32, bool>{14, true}, {162, false}}) {
        CounterFixture f;
        f.seed = start;
        // Only member 0 is aimed at, so the first draw is his roll to counter.
        beginAction(f.kernel, CounterFixture::kAttacker, 0, 0b001, 0);
        EXPECT_EQ(f.kernel.action.outcomes[0] == ActionOutcome::Countered, counters) << "seed " << start;
    }
}

TEST(ActionResolution, FaultsStopTheActionWithTheirCode)
{
    struct Case {
        const char* name;
        u8 actor, action, kind;
        RulesFault fault;
    };
    // Enemy moves run from 0 to 97 and kinds for fighters on foot from 0 to 7, so 98 and 8 are the
    // first values past their tables.
    const Case cases[] = {
        {"no such fighter", 11, 0, 0, RulesFault::CombatantOutOfRange},
        {"an enemy move past the 98", kEnemy, 98, 0, RulesFault::InvalidAttackRecord},
        {"a kind past the eight", 0, 0, 8, RulesFault::AttackKindPastTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeFixture f;
        // Only the last case reads record 0, so the kind of 0 written for the other two has no
        // part in their faults.
        f.kernel.attacks[0].kind = c.kind;
        beginAction(f.kernel, c.actor, c.action, 1u << kEnemy, 0);
        EXPECT_EQ(f.kernel.fault, c.fault);
    }
}

TEST(ActionResolution, RecordAndRegisterFaultsStopTheRulesWithTheirSentence)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // fixture as their argument.
        void (*set)(StrikeFixture&);
        RulesFault fault;
        const char* sentence;
    };
    const Case cases[] = {
        {"a base power flag that cannot be resolved", [](StrikeFixture& f) { f.kernel.attacks[0].powerFlags = 0x88; },
         RulesFault::UnresolvablePowerFlags, "the battle's rules stopped (their fault 1)"},
        {"a power mode above two", [](StrikeFixture& f) { f.kernel.attacks[0].powerMode = 3; },
         RulesFault::ModeAboveTwo, "the battle's rules stopped (their fault 2)"},
        {"a defence mode above two", [](StrikeFixture& f) { f.kernel.attacks[0].defenceMode = 3; },
         RulesFault::ModeAboveTwo, "the battle's rules stopped (their fault 2)"},
        {"a chance source above one",
         [](StrikeFixture& f) {
             f.kernel.attacks[0].kind = 3; // a drain
             f.kernel.attacks[0].chanceSource = 2;
         },
         RulesFault::ChanceSourceAboveOne, "the battle's rules stopped (their fault 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeFixture f;
        // The change goes in after the fixture has filled record 0, so the record is wrong in one
        // respect and otherwise sound.
        c.set(f);
        f.strike();
        EXPECT_EQ(f.kernel.fault, c.fault);
        EXPECT_EQ(rulesFaultSentence(f.kernel.fault), c.sentence);
    }

    StrikeFixture past;
    // The first slot number past the table, put straight into the register because a normal action
    // would be stopped earlier by its actor.
    past.kernel.action.user = kCombatantCount;
    registerFighter(past.kernel, past.kernel.action.user);
    EXPECT_EQ(past.kernel.fault, RulesFault::CombatantRegisterPastTable);
    EXPECT_EQ(rulesFaultSentence(past.kernel.fault), "the battle's rules stopped (their fault 7)");
}

TEST(ActionResolution, AGearMoveOnFightersOnFootStepsItsRecordForEachOfThem)
{
    KernelFixture f;
    f.riding(0, 1000, 1000);
    f.standing(3, 100);
    f.standing(4, 100);
    // The move starts at 114 + 12 = 126 and goes on by 3 for each of the two fighters on foot, to
    // 129 and 132. All three records need a valid kind, or the kernel would resolve one that was
    // not set up.
    for (const u32 n : {126u, 129u, 132u})
        f.kernel.attacks[n].kind = 2; // the wear reset, which draws nothing
    // The mask holds slots 3 and 4, neither of them in a gear.
    beginAction(f.kernel, 0, 12, 0b11000, 0);
    EXPECT_EQ(f.kernel.action.attackRecord, 132);
    EXPECT_FALSE(f.kernel.failed());
}

TEST(ActionResolution, APendingSealSealsTheCommandsTheGameListsAndUnsealingFreesThem)
{
    struct Case {
        const char* name;
        bool inGear, alternative;
        u8 character;
        // The c in the cases' names is the party slot and not the character: slot 2 gives 38 x 2 =
        // 76 on foot and 114 + 42 x 2 = 198 in a gear. The character matters only under the
        // alternative rules, where 3 has a list of his own.
        u32 first;
        std::vector<std::pair<u32, u16>> sealed; ///< offsets from `first` and the availability they take
    };
    const auto same = [](std::initializer_list<u32> offsets, u16 value) {
        std::vector<std::pair<u32, u16>> out;
        for (const u32 o : offsets)
            out.emplace_back(o, value);
        return out;
    };
    const std::vector<Case> cases = {
        {"on foot: 38c + 22 and 24 to 32", false, false, 0, 76, same({22, 24, 25, 26, 27, 28, 29, 30, 31, 32}, 0x2000)},
        {"in a gear: 114 + 42c + 21 and 23 to 28", true, false, 0, 198, same({21, 23, 24, 25, 26, 27, 28}, 0x2000)},
        {"the alternative rules", false, true, 0, 76, same({22, 24, 25, 26, 27, 28, 29, 30, 31, 32}, 0x2000)},
        {"the alternative rules for character 3",
         false,
         true,
         3,
         76,
         {{25, 0x4000}, {26, 0x4000}, {28, 0x2000}, {29, 0x2000}, {30, 0x2000}, {31, 0x2000}}},
    };
    // A value that neither sealing nor freeing writes, so a record changed by mistake stands out.
    constexpr u16 kUntouched = 0x0777;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KernelFixture f;
        Combatant& member = c.inGear ? f.riding(2, 1000, 1000) : f.standing(2, 100);
        member.character = c.character;
        f.kernel.options.alternativeRules = c.alternative;
        for (AttackRecord& record : f.kernel.attacks)
            record.availability = kUntouched;
        // Sets the bit that both calls wait for. Each of them uses it up, so it has to be set
        // again before the next one is meant to act.
        const auto pend = [&] {
            if (c.inGear)
                member.gearStatus2 = 0x2000;
            else
                member.status7 = status7_bit::kPendingSeal;
        };
        // Goes through the whole table, not just the listed records. On foot the first sealed
        // record is 76 + 22 = 98 and its neighbour 99 must keep its mark. A freed record reads 1,
        // not the value it had before the seal.
        const auto expectEach = [&](bool freed) {
            for (u32 n = 0; n < kAttackRecordCount; ++n) {
                u16 expected = kUntouched;
                for (const auto& [offset, value] : c.sealed)
                    if (n == c.first + offset)
                        expected = freed ? 1 : value;
                EXPECT_EQ(f.kernel.attacks[n].availability, expected) << "record " << n;
            }
        };
        pend();
        sealCommands(f.kernel, 2, false);
        expectEach(false);
        EXPECT_EQ(member.status7 & status7_bit::kPendingSeal, 0);
        EXPECT_EQ(member.gearStatus2 & 0x2000, 0);
        // The seal has already used up the pending bit, so this call must change nothing.
        unsealCommands(f.kernel, 2);
        expectEach(false); // nothing pending any more
        pend();
        unsealCommands(f.kernel, 2);
        expectEach(true);
        EXPECT_FALSE(f.kernel.failed());
    }

    KernelFixture past;
    // Slot 8 would begin at 114 + 42 x 8 + 21 = 471, so the rules have to stop before they write.
    past.riding(8, 1000, 1000).gearStatus2 = 0x2000;
    sealCommands(past.kernel, 8, false);
    EXPECT_EQ(past.kernel.fault, RulesFault::InvalidAttackRecord) << "114 + 42 x 8 + 21 is past the 440 records";
}

/// A gunner's charges: a member's item n at state byte 8,838 + n, a gear's at 8,886 + n.
u8 chargeByte(const GameState& game, bool ofGear, u8 item)
{
    // Reads the state's bytes directly, so the place where the charges lie is checked as well. The
    // two ranges overlap: a member's item 48 and a gear's item 0 are both byte 8,886.
    return game.block()[(ofGear ? 8886u : 8838u) + item];
}

TEST(ActionResolution, AGunnerSpendsTheAmmunitionOfEachActionNumber)
{
    struct Case {
        bool inGear;
        u8 firstAction, lastAction;
        bool spendsA, spendsB;
    };
    const Case cases[] = {
        {false, 0, 3, true, false},   {false, 4, 5, false, false},   {false, 6, 6, false, true},
        {false, 7, 19, true, true},   {false, 20, 37, false, false}, {true, 0, 0, true, false},
        {true, 1, 1, false, false},   {true, 2, 2, false, true},     {true, 3, 14, true, true},
        {true, 15, 15, true, false},  {true, 16, 16, false, false},  {true, 17, 17, false, true},
        {true, 18, 40, false, false},
    };
    constexpr u8 kItemA = 7, kItemB = 9;
    // The action ranges include both ends. On foot 0 to 3 spend item A, 6 spends B and 7 to 19
    // spend one of each; a gear has the same pattern at other numbers, and its action 15 spends A
    // alone.
    for (const Case& c : cases) {
        for (u32 action = c.firstAction; action <= c.lastAction; ++action) {
            SCOPED_TRACE((c.inGear ? "in a gear, action " : "on foot, action ") + std::to_string(action));
            KernelFixture f;
            GameState game;
            // The kernel keeps only a pointer, so the game must live until the action has ended.
            f.kernel.links.game = &game;
            Combatant& gunner = c.inGear ? f.riding(0, 1000, 1000) : f.standing(0, 100);
            gunner.character = 4;
            (c.inGear ? gunner.gearAmmoA : gunner.ammoItemA) = kItemA;
            (c.inGear ? gunner.gearAmmoB : gunner.ammoItemB) = kItemB;
            game.setAmmunitionCharge(c.inGear, kItemA, 5);
            game.setAmmunitionCharge(c.inGear, kItemB, 5);
            // The item list's counts, which the charges must leave alone, hold 5 of everything.
            std::ranges::fill(game.inventoryCounts(InventoryKind::Items), 5);
            // Ammunition is spent even with no target in the mask, which keeps blows and their
            // draws out of this test.
            beginAction(f.kernel, 0, static_cast<u8>(action), 0, 0);
            EXPECT_FALSE(f.kernel.failed());
            EXPECT_EQ(chargeByte(game, c.inGear, kItemA), c.spendsA ? 4 : 5);
            EXPECT_EQ(chargeByte(game, c.inGear, kItemB), c.spendsB ? 4 : 5);
            EXPECT_THAT(game.inventoryCounts(InventoryKind::Items), ::testing::Each(5));
        }
    }

    KernelFixture empty;
    GameState game;
    empty.kernel.links.game = &game;
    Combatant& gunner = empty.standing(0, 100);
    gunner.character = 4;
    gunner.ammoItemA = kItemA;
    // Byte 8,838 + 210 = 9,048 is the first one past the state. Action 0 spends only item A, so
    // the bad item B does no harm until action 6 asks for it.
    gunner.ammoItemB = 210;
    beginAction(empty.kernel, 0, 0, 0, 0);
    EXPECT_EQ(chargeByte(game, false, kItemA), 0) << "a charge of 0 stays 0";
    beginAction(empty.kernel, 0, 6, 0, 0);
    EXPECT_EQ(empty.kernel.fault, RulesFault::ReadPastTable) << "item 210 is past the state";

    // Item 209's charge is the state's last byte.
    KernelFixture last;
    GameState lastGame;
    last.kernel.links.game = &lastGame;
    Combatant& lastGunner = last.standing(0, 100);
    lastGunner.character = 4;
    lastGunner.ammoItemB = 209;
    lastGame.setAmmunitionCharge(false, 209, 5);
    beginAction(last.kernel, 0, 6, 0, 0);
    EXPECT_FALSE(last.kernel.failed());
    // 8,838 + 209 = 9,047 is still inside, so this charge falls from 5 to 4 without a fault.
    EXPECT_EQ(lastGame.block().back(), 4);
}

// A gunner's shot needs a charge of the item loaded for it: the item list may hold none of that item, and the item
// in the list's place of that number is not what he shoots.
TEST(ActionResolution, AGunnersShotHitsWhileItsLoadedItemHasACharge)
{
    constexpr u8 kBolts = 50;
    // The charge of 1 is the edge: the last shot still hits and leaves 0.
    for (const u8 charge : {100, 1, 0}) {
        SCOPED_TRACE("charge " + std::to_string(charge));
        StrikeFixture f;
        GameState game;
        f.kernel.links.game = &game;
        f.landing();
        f.user().character = 4;
        f.user().ammoItemA = kBolts;
        game.setAmmunitionCharge(false, kBolts, charge);
        // The item list says the opposite of the charge, none where there is a charge and 9 where
        // there is none, so a rule that read the list would get all three cases wrong.
        game.inventoryCounts(InventoryKind::Items)[kBolts] = charge == 0 ? 9 : 0;
        f.strike();
        EXPECT_EQ(f.kernel.action.outcomes[kEnemy], charge == 0 ? ActionOutcome::Miss : ActionOutcome::HpDamage);
        EXPECT_EQ(f.kernel.action.outOfAmmunition, charge == 0 ? 1 : 0);
        // A shot that missed for want of ammunition spends nothing, so 0 does not wrap to 255.
        EXPECT_EQ(chargeByte(game, false, kBolts), charge == 0 ? 0 : charge - 1);
    }

    // An item past the state has no charge to shoot: a miss, and the rules' fault.
    StrikeFixture past;
    GameState game;
    past.kernel.links.game = &game;
    past.landing();
    past.user().character = 4;
    past.user().ammoItemA = 210;
    past.strike();
    EXPECT_EQ(past.kernel.action.outcomes[kEnemy], ActionOutcome::Miss);
    EXPECT_EQ(past.kernel.action.outOfAmmunition, 1);
    EXPECT_EQ(past.kernel.fault, RulesFault::ReadPastTable);
}

TEST(ActionResolution, GearMovesRaiseTheAttackLevelOrSetItAndAddToItsGain)
{
    struct Case {
        u8 action;
        u8 level, normalGain, alternativeGain;
    };
    // Noted at the turn's start: 6. Actions 0 to 2 raise 2 towards its maximum 3; 3 to 11 set 6 - n/3 and add
    // n/3 (or 2n), and n/3 once more for 5, 8 and 11; 12 on leave both.
    const Case cases[] = {
        {0, 3, 0, 0},  {2, 3, 0, 0},  {3, 5, 1, 6},  {4, 5, 1, 8},   {5, 5, 2, 11},  {6, 4, 2, 12},
        {7, 4, 2, 14}, {8, 4, 4, 18}, {9, 3, 3, 18}, {10, 3, 3, 20}, {11, 3, 6, 25}, {12, 2, 0, 0},
    };
    // For action 5, n / 3 is 1: the level becomes 6 - 1 = 5, and the gain is 1 + 1 = 2, or 10 + 1
    // = 11 under the alternative rules. Action 11 gives level 3 and a gain of 3 + 3 = 6, or 22 + 3
    // = 25.
    for (const bool alternative : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((alternative ? "alternative rules, action " : "action ") + std::to_string(c.action));
            KernelFixture f;
            Combatant& member = f.riding(0, 1000, 1000);
            f.riding(kEnemy, 1000, 1000);
            member.attackLevel = 2;
            member.attackLevelMax = 3;
            // The level noted for the turn differs from the member's own 2, so the results tell
            // which of them a move starts from. The set level may exceed the maximum of 3, as the
            // 5 after action 3 does.
            f.kernel.gearTurn.attackLevel = 6;
            f.kernel.options.alternativeRules = alternative;
            f.kernel.attacks[114 + c.action].kind = 2; // the wear reset, which draws nothing
            beginAction(f.kernel, 0, c.action, 1u << kEnemy, 0);
            EXPECT_FALSE(f.kernel.failed());
            EXPECT_EQ(member.attackLevel, c.level);
            EXPECT_EQ(member.attackLevelGain, alternative ? c.alternativeGain : c.normalGain);
        }
    }
    KernelFixture full;
    Combatant& member = full.riding(0, 1000, 1000);
    full.riding(kEnemy, 1000, 1000);
    // Already at the maximum, where the raise of action 0 has nothing left to give.
    member.attackLevel = member.attackLevelMax = 3;
    full.kernel.attacks[114].kind = 2;
    beginAction(full.kernel, 0, 0, 1u << kEnemy, 0);
    EXPECT_EQ(member.attackLevel, 3) << "never past its maximum";
}

TEST(ActionResolution, RatiosAndDrainsKeepTheGamesWrapping)
{
    StrikeFixture f;
    AttackRecord& record = f.kernel.attacks[0];
    record.chanceSource = 1;
    record.statusChance = 100;
    record.kind = 4; // a ratio of the target's hit points
    // The ratio divides by the power, and a division by 0 gives -1, which reads as 0xFFFFFFFF
    // without a sign.
    record.power = 0;
    f.strike();
    EXPECT_EQ(f.kernel.action.amounts[kEnemy], 0xFFFFFFFFu) << "a ratio by 0";
    record.kind = 3; // a drain of all but one hit point
    record.powerMode = 5;
    // All but one of 0 hit points is 0 - 1, which wraps in 16 bits to 65,535.
    f.target().hp = 0;
    f.strike();
    EXPECT_EQ(f.kernel.action.amounts[kEnemy], 65535u);
    // The drained amount goes to the user, so his own slot shows a recovery.
    EXPECT_EQ(f.kernel.action.outcomes[0], ActionOutcome::HpRecovery);
}

} // namespace
} // namespace corvath
