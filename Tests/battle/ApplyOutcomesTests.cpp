/*
 * Drives the battle kernel through a fixture: a test sets up combatants, gives a fighter an
 * outcome and an amount, and commits them into a numbered record of the queue. It then reads back
 * the combatants, the record and what the stage was told. Committing covers damage, recovery, EP
 * and fuel, with their bounds and the total shown for a turn. The end-of-turn tests call
 * applyTurnEndStatus instead, which works out its losses from status bits and uses the same queue.
 * Each scenario builds its own fixture, because hit points, queue and running totals live in the
 * kernel and would leak into the next one.
 */
#include "battle/session/BattleKernel.h"
#include "battle/support/KernelFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

/// Commits one hit on fighter 3 as the next record of the turn.
void hit(KernelFixture& f, ActionOutcome outcome, u32 amount)
{
    // Clearing has to come before the result is set, or it would wipe the outcome of fighter 3 as
    // well.
    f.kernel.action.outcomes.fill(ActionOutcome::Untouched);
    f.result(3, outcome, amount);
    // The count is raised after its old value is taken, so the record just written is at
    // queueCount - 1.
    f.kernel.commitOutcome(f.kernel.queueCount++);
}

TEST(ApplyOutcomes, HitsOfOneTurnAreShownAsOneTotal)
{
    struct Case {
        const char* name;
        std::vector<std::pair<ActionOutcome, u32>> hits;
        u16 shown;
        ShownKind kind;
    };
    // Damage and recovery add up with opposite signs, and the sign of the total picks the kind. 30
    // + 50 - 100 gives -20, shown as 20 of recovery. A total of exactly 0 also counts as recovery.
    const Case cases[] = {
        {"two hits", {{ActionOutcome::HpDamage, 30}, {ActionOutcome::HpDamage, 50}}, 80, ShownKind::Damage},
        {"a greater recovery after them",
         {{ActionOutcome::HpDamage, 30}, {ActionOutcome::HpDamage, 50}, {ActionOutcome::HpRecovery, 100}},
         20,
         ShownKind::Recovery},
        {"a recovery of the same",
         {{ActionOutcome::HpDamage, 30}, {ActionOutcome::HpDamage, 50}, {ActionOutcome::HpRecovery, 80}},
         0,
         ShownKind::Recovery},
        {"a smaller recovery", {{ActionOutcome::HpDamage, 80}, {ActionOutcome::HpRecovery, 30}}, 50, ShownKind::Damage},
        {"guarded damage keeps its kind", {{ActionOutcome::Guarded, 40}}, 40, ShownKind::GuardedDamage},
        {"a miss shows what was there", {{ActionOutcome::HpDamage, 7}, {ActionOutcome::Miss, 0}}, 7, ShownKind::Damage},
    };
    for (const Case& c : cases) {
        KernelFixture f;
        f.standing(3, 500);
        for (const auto& [outcome, amount] : c.hits)
            hit(f, outcome, amount);
        // Needs at least one hit in each case, since a count of 0 has no last record.
        const PerformanceRecord& last = f.kernel.queue[f.kernel.queueCount - 1];
        EXPECT_EQ(last.shownAmounts[3], c.shown) << c.name;
        EXPECT_EQ(last.shownKinds[3], c.kind) << c.name;
        EXPECT_EQ(last.shownWholeAmounts[3], c.shown) << c.name;
        // Fighter 4 is never hit, so a total must not spill over to a neighbour.
        EXPECT_EQ(last.shownKinds[4], ShownKind::Nothing) << c.name;
    }
}

TEST(ApplyOutcomes, ACommitFillsItsRecordAndTellsTheHud)
{
    KernelFixture f;
    f.standing(3, 500);
    f.kernel.options.wholeAmounts = true;
    hit(f, ActionOutcome::HpDamage, 70'000);
    const PerformanceRecord& record = f.kernel.queue[0];
    // The narrow field keeps the low 16 bits: 70,000 - 65,536 = 4,464. The full number survives
    // only in wholeAmounts.
    EXPECT_EQ(record.amounts[3], 70'000 & 0xFFFF);
    EXPECT_EQ(record.wholeAmounts[3], 70'000u);
    EXPECT_EQ(record.outcomes[3], ActionOutcome::HpDamage);
    EXPECT_EQ(record.outcomes[2], ActionOutcome::Untouched);
    EXPECT_EQ(record.wholeAmountsFlag, 1);
    EXPECT_THAT(f.stage.hudCommands, ::testing::ElementsAre(std::array<u8, 3>{35, 0, 0}));
}

TEST(ApplyOutcomes, DamageFellsWhoHasNoHitPointsLeft)
{
    KernelFixture f;
    // The two fighters sit on either side of the limit: 40 - 40 leaves 0 and fells, 41 - 40 leaves
    // 1 and does not.
    f.standing(3, 40);
    f.standing(4, 41);
    f.kernel.places[3].position = 2;
    // The place starts with one occupant, so that the fall has something to clear. The checks
    // below read this entry as number 10.
    f.kernel.occupancy.entries[PlaceOccupancy::entryOf(2, true, false)] = {1, 0x01};
    f.result(3, ActionOutcome::HpDamage, 40);
    f.result(4, ActionOutcome::HpDamage, 40);
    f.kernel.commitOutcome(0);
    EXPECT_EQ(f.kernel.combatants[3].hp, 0);
    EXPECT_TRUE(f.kernel.combatants[3].status0 & 0x8000);
    EXPECT_EQ(f.kernel.occupancy.entries[10].count, 0) << "the fallen enemy leaves its place";
    EXPECT_EQ(f.kernel.occupancy.entries[10].occupants, 0);
    EXPECT_EQ(f.kernel.combatants[4].hp, 1);
    EXPECT_FALSE(f.kernel.combatants[4].status0 & 0x8000);
    // Only the felled fighter gets a bit here; fighter 4 was hit too but still stands.
    EXPECT_EQ(f.kernel.action.shownMask, 1u << 3);
    EXPECT_EQ(f.kernel.affected[3], 1);
}

TEST(ApplyOutcomes, WhoIsDownIsNotTouchedButShown)
{
    KernelFixture f;
    f.standing(5, 0).status0 = 0x8000;
    f.result(5, ActionOutcome::HpRecovery, 100);
    f.kernel.commitOutcome(0);
    EXPECT_EQ(f.kernel.combatants[5].hp, 0);
    // The bit is set although the recovery changed no hit points and the fighter does not count as
    // affected.
    EXPECT_EQ(f.kernel.action.shownMask, 1u << 5);
    EXPECT_EQ(f.kernel.affected[5], 0);
}

TEST(ApplyOutcomes, AGearTakesTheWholeAmountOnlyUnderTheFix)
{
    for (const bool whole : {true, false}) {
        KernelFixture f;
        f.riding(1, 100'000, 100'000);
        f.kernel.options.wholeAmounts = whole;
        f.result(1, ActionOutcome::HpDamage, 70'000);
        f.kernel.commitOutcome(0);
        // With the option off the gear loses only the low 16 bits, 4,464, and keeps 95,536.
        EXPECT_EQ(f.kernel.combatants[1].gearHp, whole ? 30'000u : 100'000u - (70'000 & 0xFFFF)) << whole;
        EXPECT_EQ(f.kernel.combatants[1].hp, 100) << "the rider is not hurt";
    }
}

TEST(ApplyOutcomes, ItemsHealTheRiderAndOtherRecoveriesTheGear)
{
    for (const bool item : {true, false}) {
        KernelFixture f;
        Combatant& rider = f.riding(0, 500, 1000);
        rider.hp = 50;
        rider.maxHp = 120;
        rider.ep = 5;
        rider.maxEp = 30;
        f.kernel.itemRecovery = item;
        f.result(0, ActionOutcome::HpRecovery, 100);
        f.kernel.commitOutcome(0);
        f.result(0, ActionOutcome::EpRecovery, 10);
        f.kernel.commitOutcome(1);
        // From an item the rider gets 50 + 100, cut to the maximum of 120, and the gear stays at
        // 500. Otherwise the gear goes from 500 to 600, and neither hit points nor EP of the rider
        // move.
        EXPECT_EQ(rider.hp, item ? 120 : 50) << item;
        EXPECT_EQ(rider.gearHp, item ? 500u : 600u) << item;
        EXPECT_EQ(rider.ep, item ? 15 : 5) << item;
    }
}

TEST(ApplyOutcomes, EpAndFuelStopAtTheirBounds)
{
    KernelFixture f;
    Combatant& c = f.standing(0, 10);
    c.ep = 8;
    c.fuel = 30;
    c.maxFuel = 100;
    f.result(0, ActionOutcome::EpDamage, 8);
    f.kernel.commitOutcome(0);
    EXPECT_EQ(c.ep, 0);
    // One more than the 30 left, so the loss must stop at 0 and not go below it.
    f.result(0, ActionOutcome::FuelLoss, 31);
    f.kernel.commitOutcome(1);
    EXPECT_EQ(c.fuel, 0);
    f.result(0, ActionOutcome::FuelGain, 150);
    f.kernel.commitOutcome(2);
    EXPECT_EQ(c.fuel, 100);
}

TEST(ApplyOutcomes, StatusesTakeTheirShareAtTheTurnsEnd)
{
    // A twentieth of the maximum, rounded down: 999 and 500 both lose 49.
    for (const u16 hp : {u16{500}, u16{999}}) {
        SCOPED_TRACE(hp);
        KernelFixture f;
        // Both fighters get the same default maximum, so the loss does not depend on current hit
        // points; a twentieth of 500 would be 25.
        Combatant& c = f.standing(0, hp);
        c.status0 = 0x0800;
        // A count other than 0 shows that the end of turn starts the queue again: its record lands
        // at index 0 and the count ends at 0.
        f.kernel.queueCount = 5;
        f.kernel.applyTurnEndStatus(0);
        EXPECT_EQ(c.hp, hp - 49);
        EXPECT_EQ(f.kernel.queueCount, 0u);
        EXPECT_EQ(f.kernel.queue[0].outcomes[0], ActionOutcome::StatusHpLoss);
        EXPECT_EQ(f.kernel.queue[0].amounts[0], 49);
        ASSERT_EQ(f.stage.pushedWith.size(), 1u);
        EXPECT_EQ(f.stage.pushedWith[0].value, 0);
        EXPECT_EQ(f.stage.pushedWith[0].losses.hp, 49);
        EXPECT_EQ(f.stage.pushedWith[0].losses.fuel, 0);
    }
}

TEST(ApplyOutcomes, ATooSmallShareMakesNoRecord)
{
    KernelFixture f;
    // 19 / 20 rounds down to 0. The queue is then left alone, but the stage is still told, with a
    // loss of 0.
    f.standing(0, 19, 19).status0 = 0x0800;
    f.kernel.queueCount = 5;
    f.kernel.applyTurnEndStatus(0);
    EXPECT_EQ(f.kernel.combatants[0].hp, 19);
    EXPECT_EQ(f.kernel.queueCount, 5u) << "no record was made";
    ASSERT_EQ(f.stage.pushedWith.size(), 1u);
    EXPECT_EQ(f.stage.pushedWith[0].losses.hp, 0);
}

TEST(ApplyOutcomes, GearStatusesBurnFuelAndTheAlternativeRulesCutIt)
{
    struct Case {
        bool alternative;
        u16 innate;
        u16 fuelLeft;
    };
    // Two statuses each take (1000 / 2) / 25 = 20.
    for (const Case c :
         {Case{false, 0, 960}, Case{true, 0x0004, 1000}, Case{true, 0x0001, 970}, Case{true, 0x0002, 980}}) {
        KernelFixture f;
        Combatant& rider = f.riding(0, 100, 100);
        rider.fuel = 1000;
        rider.maxFuel = 1000;
        rider.gearStatus = 0x0080;
        rider.gearStatus2 = 0x8000;
        rider.gearInnate2 = c.innate;
        f.kernel.options.alternativeRules = c.alternative;
        f.kernel.queueCount = 3;
        f.kernel.applyTurnEndStatus(0);
        EXPECT_EQ(rider.fuel, c.fuelLeft) << c.innate;
        EXPECT_EQ(f.kernel.queueCount, c.fuelLeft == 1000 ? 3u : 0u) << "no fuel record for no loss";
    }
}

TEST(ApplyOutcomes, NothingMovesOnceTheRulesHaveFailed)
{
    KernelFixture f;
    f.standing(3, 40);
    f.kernel.fail(RulesFault::CombatantOutOfRange);
    f.kernel.fail(RulesFault::ReadPastTable);
    f.result(3, ActionOutcome::HpDamage, 40);
    f.kernel.commitOutcome(0);
    // Set only after the commit, so that the second way of losing hit points is tried on the
    // failed kernel too.
    f.kernel.combatants[3].status0 = 0x0800;
    f.kernel.applyTurnEndStatus(3);
    EXPECT_EQ(f.kernel.combatants[3].hp, 40);
    EXPECT_TRUE(f.stage.hudCommands.empty());
    EXPECT_EQ(f.kernel.fault, RulesFault::CombatantOutOfRange) << "the first fault stays";
}

} // namespace
} // namespace corvath
