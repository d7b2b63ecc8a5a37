#include "battle/actions/ActionResolution.h"
#include "battle/actions/Resolution.h"
#include "battle/session/BattleKernel.h"
#include "battle/support/KernelFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

constexpr u8 kEnemy = 3;

/// The seed after `n` draws from `seed`.
u32 seedAfter(u32 seed, u32 n)
{
    while (n-- != 0)
        seed = seed * 1103515245u + 12345u;
    return seed;
}

/// Party slot 0 strikes enemy slot 3 with its action 0, a physical blow that cannot miss by the hit values.
struct StrikeFixture : KernelFixture {
    StrikeFixture()
    {
        seed = 12345;
        Combatant& u = standing(0, 500);
        u.hitValue = 100;
        standing(kEnemy, 999);
        AttackRecord& record = kernel.attacks[0];
        record.powerFlags = 0x80;
        record.power = 30;
    }

    void strike(u16 targets = 1u << kEnemy) { beginAction(kernel, 0, 0, targets, 0); }

    Combatant& user() { return kernel.combatants[0]; }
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
        EXPECT_EQ(f.seed, seedAfter(12345, c.draws));
        EXPECT_FALSE(f.kernel.failed());
    }
}

TEST(ActionResolution, ATargetImmuneToBlowsTakesNothingAndNoDrawIsMade)
{
    StrikeFixture f;
    f.target().guardFlags = 0x8000;
    f.strike();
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
    for (const Case& c : cases) {
        StrikeFixture f;
        f.seed = c.seed;
        f.user().attackA = 50;
        f.user().attackBase = 30;
        f.target().bonuses.defenceBase = 20;
        f.target().defence = 10;
        f.target().reactionFlags = 0x0080;
        f.strike();
        EXPECT_EQ(f.kernel.action.amounts[kEnemy], c.amount) << "seed " << c.seed;
    }
}

TEST(ActionResolution, FinishingBlowsAreCountedUpTo65000)
{
    for (const u16 before : {u16{64999}, u16{65000}}) {
        StrikeFixture f;
        f.user().finishingBlows = before;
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
        kernel.combatants[0].status7 = 0x1000;
        standing(kAttacker, 999).hitValue = 100;
        kernel.attacks[240].power = 20;
        kernel.attacks[20].power = 20;
    }
};

TEST(ActionResolution, ACounterCutsAGroupAttackShortUnlessTheFixKeepsIt)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "fix on" : "fix off");
        CounterFixture f;
        f.kernel.options.counterKeepsGroupAttack = keep;
        beginAction(f.kernel, CounterFixture::kAttacker, 0, 0b111, 0);
        const ActionRegisters& r = f.kernel.action;
        EXPECT_EQ(r.outcomes[0], ActionOutcome::Countered);
        EXPECT_EQ(r.messageCode, 52);
        EXPECT_NE(r.outcomes[CounterFixture::kAttacker], ActionOutcome::Untouched) << "the counter's blow";
        const ActionOutcome rest = keep ? ActionOutcome::HpDamage : ActionOutcome::Untouched;
        EXPECT_EQ(r.outcomes[1], rest);
        EXPECT_EQ(r.outcomes[2], rest);
        // The counter's registers are the final ones either way.
        EXPECT_EQ(r.actor, 0);
        EXPECT_EQ(r.attackRecord, 20);
    }
}

TEST(ActionResolution, CharacterZeroCountersOnARollOfAtMost60)
{
    // The first roll is 60 from seed 14 and 61 from seed 162.
    for (const auto& [start, counters] : {std::pair<u32, bool>{14, true}, {162, false}}) {
        CounterFixture f;
        f.seed = start;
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
    const Case cases[] = {
        {"no such fighter", 11, 0, 0, RulesFault::CombatantOutOfRange},
        {"an enemy move past the 98", kEnemy, 98, 0, RulesFault::InvalidAttackRecord},
        {"a kind past the eight", 0, 0, 8, RulesFault::AttackKindPastTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeFixture f;
        f.kernel.attacks[0].kind = c.kind;
        beginAction(f.kernel, c.actor, c.action, 1u << kEnemy, 0);
        EXPECT_EQ(f.kernel.fault, c.fault);
    }
}

TEST(ActionResolution, RecordAndRegisterFaultsStopTheRulesWithTheirSentence)
{
    struct Case {
        const char* name;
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
        c.set(f);
        f.strike();
        EXPECT_EQ(f.kernel.fault, c.fault);
        EXPECT_EQ(rulesFaultSentence(f.kernel.fault), c.sentence);
    }

    StrikeFixture past;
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
    for (const u32 n : {126u, 129u, 132u})
        f.kernel.attacks[n].kind = 2; // the wear reset, which draws nothing
    beginAction(f.kernel, 0, 12, 0b11000, 0);
    EXPECT_EQ(f.kernel.action.attackRecord, 132);
    EXPECT_FALSE(f.kernel.failed());
}

TEST(ActionResolution, RatiosAndDrainsKeepTheGamesWrapping)
{
    StrikeFixture f;
    AttackRecord& record = f.kernel.attacks[0];
    record.chanceSource = 1;
    record.statusChance = 100;
    record.kind = 4; // a ratio of the target's hit points
    record.power = 0;
    f.strike();
    EXPECT_EQ(f.kernel.action.amounts[kEnemy], 0xFFFFFFFFu) << "a ratio by 0";
    record.kind = 3; // a drain of all but one hit point
    record.powerMode = 5;
    f.target().hp = 0;
    f.strike();
    EXPECT_EQ(f.kernel.action.amounts[kEnemy], 65535u);
    EXPECT_EQ(f.kernel.action.outcomes[0], ActionOutcome::HpRecovery);
}

} // namespace
} // namespace corvath
