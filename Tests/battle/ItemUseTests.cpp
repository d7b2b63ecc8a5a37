/*
 * Uses items on a fighter and checks the outcome, amount and messages left in the kernel's action,
 * or the fighter's own fields. Each test describes a record with item(), adjusts the target or the
 * options, and calls use(), so the record must be in place before the use. The user is fighter 0
 * and the target fighter 1 throughout.
 */
#include "battle/actions/ItemUse.h"
#include "battle/data/ItemRecord.h"
#include "battle/session/BattleKernel.h"
#include "battle/support/KernelFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

constexpr u8 kUser = 0;
constexpr u8 kTarget = 1;
constexpr u8 kItem = 5;

struct ItemFixture : KernelFixture {
    ItemFixture()
    {
        standing(kUser, 100);
        // 100 hit points of a maximum of 400, which the revival test takes its tenths from.
        standing(kTarget, 100, 400);
        kernel.standingMask = 0b11;
    }
    void item(u16 flags, u8 amount, u16 value = 0, u8 turns = 0)
    {
        // 77 is the record's action code, which the recovery test finds again in the kernel. The
        // cast below compiles only while ItemRecord is exactly kItemRecordSize bytes.
        const ItemRecord record{0, amount, turns, flags, value, 77};
        kernel.items.table[kItem] = std::bit_cast<std::array<u8, kItemRecordSize>>(record);
    }
    // Targets are passed as a bit mask, so fighter 1 is 0b10.
    void use(u8 id = kItem) { useItem(kernel, kUser, 1u << kTarget, id); }
    Combatant& target() { return kernel.combatants[kTarget]; }
    ActionOutcome outcome() const { return kernel.action.outcomes[kTarget]; }
    u32 amount() const { return kernel.action.amounts[kTarget]; }
};

TEST(ItemUse, RecoveryByItsFlags)
{
    struct Case {
        const char* name;
        u16 flags;
        u16 hitReactFlags;
        ActionOutcome outcome;
        u32 amount;
    };
    // The amount 3 counts units: 3 * 50 = 150 hit points or 3 * 10 = 30 EP. 0xC000 holds both
    // bits, and the EP bit 0x4000 decides.
    const Case cases[] = {
        {"hit points in fifties", 0x8000, 0, ActionOutcome::HpRecovery, 150},
        {"as damage on a target that turns healing", 0x8000, 0x8000, ActionOutcome::HpDamage, 150},
        {"EP in tens", 0x4000, 0, ActionOutcome::EpRecovery, 30},
        {"EP even with the hit points' bit", 0xC000, 0, ActionOutcome::EpRecovery, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemFixture f;
        f.item(c.flags, 3);
        f.target().hitReactFlags = c.hitReactFlags;
        f.use();
        EXPECT_EQ(f.outcome(), c.outcome);
        EXPECT_EQ(f.amount(), c.amount);
        EXPECT_EQ(f.kernel.action.actionCode, 77);
    }
}

TEST(ItemUse, AStatusItemCannotActOnAGear)
{
    ItemFixture f;
    f.item(0x0800, 0, 0x1000);
    f.target().presence.set(Presence::InGear);
    f.use();
    EXPECT_EQ(f.target().status5, 0);
    EXPECT_EQ(f.kernel.action.messageCode, 48);
    // The refusal replaces the record's own action code, 77, with 194.
    EXPECT_EQ(f.kernel.action.actionCode, 194);
    EXPECT_EQ(f.outcome(), ActionOutcome::Untouched);
}

TEST(ItemUse, ARevivalGivesTenthsOfTheMaximumAndClearsTheStatuses)
{
    ItemFixture f;
    f.item(0x0100, 3);
    Combatant& t = f.target();
    t.hp = 0;
    t.status0 = 0x8000;
    t.status2 = t.status5 = t.status7 = t.status9 = 0x0101;
    f.use();
    // Three tenths of 400, written straight to the fighter.
    EXPECT_EQ(t.hp, 120);
    // The values are joined with "or", so one leftover bit in any of the five would fail the
    // check.
    EXPECT_EQ(t.status0 | t.status2 | t.status5 | t.status7 | t.status9, 0);
    EXPECT_EQ(f.kernel.action.revivedMask, 1u << kTarget);
}

TEST(ItemUse, ABuffCountsDownFromItsUserOnlyWithTheFix)
{
    for (const bool fix : {false, true}) {
        ItemFixture f;
        f.kernel.options.itemBuffsByItsUser = fix;
        // Fighter 2 lacks the doubling trait and the user has it, so the countdown shows whose
        // traits were read: 5 turns from the actor, 10 from the user.
        f.kernel.action.actor = 2; // some earlier actor, not the item's user
        f.standing(2, 100);
        f.kernel.combatants[kUser].innate7 = 0x2000; // the user doubles the statuses he gives
        f.item(0x0800, 0, 0x8000);
        f.use();
        EXPECT_EQ(f.target().status5, 0x8000);
        EXPECT_EQ(f.target().statusCountdown[4], fix ? 10 : 5);
        EXPECT_EQ(f.kernel.action.messageCode, 14);
    }
}

TEST(ItemUse, ImmunityItemsGuardOnlyWithTheFix)
{
    for (const bool fix : {false, true}) {
        ItemFixture f;
        f.kernel.options.immunityItemsWork = fix;
        f.item(0x00C0, 0, 0);
        f.use();
        // 0xFFFE is every bit except 0x0001; without the option the field stays 0.
        EXPECT_EQ(f.target().immune0, fix ? 0xFFFE : 0);
    }
}

TEST(ItemUse, FaultsStopTheUse)
{
    ItemFixture f;
    // No record is filled in for this use; the id alone brings the fault.
    f.use(48);
    EXPECT_EQ(f.kernel.fault, RulesFault::InvalidAttackRecord) << "id 48";
    ItemFixture g;
    g.item(0x0008, 6);
    g.use();
    EXPECT_EQ(g.kernel.fault, RulesFault::StatusGroupPastTable);
}

} // namespace
} // namespace corvath
