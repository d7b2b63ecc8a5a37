/*
 * Checks how statuses are inflicted, worded, timed and ended by calling the status functions
 * directly on the fixture's kernel. Each case builds a new fixture in which slot 0 acts on slot 4,
 * so status words, countdowns and message codes cannot carry over from the case before. A test
 * sets words and options first, makes its call, then reads the target's words and
 * kernel.action.messageCode, because the return value alone does not tell whether a status took
 * hold.
 */
#include "battle/actions/StatusEffects.h"
#include "battle/session/BattleKernel.h"
#include "battle/support/KernelFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

constexpr u8 kTarget = 4;
constexpr u8 kSure = 100;

struct StatusFixture : KernelFixture {
    StatusFixture()
    {
        standing(0, 100);
        standing(kTarget, 100);
        kernel.action.actor = 0;
        kernel.action.target = kernel.action.targetIndex = kTarget;
    }
    Combatant& target() { return kernel.combatants[kTarget]; }
};

TEST(StatusEffects, TheConditionThatTakesCommandsNeedsThePartysLeave)
{
    for (const u8 members : {u8{1}, u8{2}}) {
        StatusFixture f;
        f.kernel.party.presentCount = members;
        // The call returns true even when the status is refused: with one member present the bit
        // stays clear, the message is 50 rather than 49 and commandFlags stays 0. With two, 0xFFEF
        // leaves out just bit 0x0010.
        EXPECT_TRUE(applyStatus(f.kernel, kSure, 0, 0x0002));
        const bool allowed = members == 2;
        EXPECT_EQ((f.target().status0 & 0x0002) != 0, allowed);
        EXPECT_EQ(f.kernel.action.messageCode, allowed ? 49 : 50);
        EXPECT_EQ(f.target().commandFlags, allowed ? 0xFFEF : 0);
    }
}

TEST(StatusEffects, AStepCancelsItsOppositeWithoutTakingHold)
{
    struct Case {
        u16 bits, before, after;
        bool cancels;
    };
    // Steps 0x000A and 0x0005 cancel each other; a step with no opposite standing takes hold.
    const Case cases[] = {
        {0x0002, 0x0001, 0x0000, true},  {0x0008, 0x0004, 0x0000, true},  {0x0001, 0x0002, 0x0000, true},
        {0x0004, 0x0008, 0x0000, true},  {0x0001, 0x0100, 0x0101, false}, {0x0002, 0x0000, 0x0002, false},
        {0x0001, 0x0004, 0x0005, false},
    };
    for (const Case& c : cases) {
        StatusFixture f;
        f.target().status7 = c.before;
        // 0x0002 on 0x0001 clears the old step without setting the new one, leaving 0. 0x0001 on
        // 0x0004 meets a step of the other pair, so both stand as 0x0005.
        EXPECT_TRUE(applyStatus(f.kernel, kSure, 7, c.bits));
        EXPECT_EQ(f.target().status7, c.after) << c.bits << " on " << c.before;
        if (c.cancels) {
            EXPECT_EQ(f.kernel.action.messageCode, 0) << c.bits << " on " << c.before;
        }
    }
}

TEST(StatusEffects, AnEtherBuffClearsTheElementFieldUnlessTheFixSetsItDirectly)
{
    for (const bool direct : {false, true}) {
        StatusFixture f;
        f.kernel.options.etherBuffsSetDirectly = direct;
        f.target().status9 = 0x3004;
        EXPECT_TRUE(applyStatus(f.kernel, kSure, 7, 0x1000));
        // The class 7 buff reaches into status9: without the option 0x3004 loses its 0x3000 bits
        // and keeps 0x0004.
        EXPECT_EQ(f.target().status9, direct ? 0x3004 : 0x0004);
        EXPECT_EQ(f.target().status7, 0x1000);
        EXPECT_EQ(f.kernel.action.messageCode, 24);
    }
}

TEST(StatusEffects, TheAlternativeRulesWordTwoStatusesTheirOwnWayAndLeaveTheRest)
{
    struct Case {
        u8 statusClass;
        u16 bits;
        u8 normal, alternative;
    };
    // Class 0 bits 0x0040 has no row (the message stays 0); the others are the table's rows.
    const Case cases[] = {
        {0, 0x0040, 0, 40},
        {2, 0x0800, 11, 13},
        {2, 0x2000, 9, 9},
        {5, 0x1800, 19, 19},
    };
    for (const Case& c : cases)
        for (const bool alternative : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "class " << int{c.statusClass} << " bits " << c.bits
                                              << (alternative ? " alternative" : " normal"));
            StatusFixture f;
            f.kernel.options.alternativeRules = alternative;
            statusMessage(f.kernel, c.statusClass, c.bits);
            EXPECT_EQ(f.kernel.action.messageCode, alternative ? c.alternative : c.normal);
        }
}

TEST(StatusEffects, APermanentElementRefusesWithItsMessage)
{
    StatusFixture f;
    f.target().innate9 = 0x0200;
    // The standing element is 0x0200 and the new one 0x0400, so a permanent element blocks a
    // different one too. The refusal is an ordinary result, not a fault.
    EXPECT_FALSE(applyStatus(f.kernel, kSure, 9, 0x0400));
    EXPECT_EQ(f.kernel.action.messageCode, 57);
    EXPECT_FALSE(f.kernel.failed());
}

TEST(StatusEffects, NothingIsInflictedOnAFighterInAGearAndNothingIsDrawn)
{
    StatusFixture f;
    f.target().presence.set(Presence::InGear);
    EXPECT_FALSE(applyStatus(f.kernel, kSure, 0, 0x2000));
    // A draw would move the seed on, so the refusal has to come before any hit roll, even at a
    // chance of 100.
    EXPECT_EQ(f.seed, 1u);
}

TEST(StatusEffects, CountdownsAreScaledByTheSourceTheOtherAndTheTarget)
{
    struct Case {
        const char* name;
        u16 sourceInnate7, otherStatus7, targetReactions;
        u8 statusClass;
        u8 turns;
    };
    // Halving drops the remainder, so 5 becomes 2. Doubling comes first: 5 goes to 10 and back to
    // 5, where halving first would give 4.
    const Case cases[] = {
        {"as given", 0, 0, 0, 5, 5},
        {"a source that doubles its statuses", 0x2000, 0, 0, 5, 10},
        {"another whose steps double", 0, 0x0001, 0, 5, 10},
        {"another whose steps halve", 0, 0x0002, 0, 5, 2},
        {"another whose other bit doubles", 0, 0x0004, 0, 5, 10},
        {"another whose other bit halves", 0, 0x0008, 0, 5, 2},
        {"another that doubles and then halves", 0, 0x0009, 0, 5, 5},
        {"a target whose reactions double", 0, 0, 0x0040, 5, 10},
        {"class 0 takes only the source", 0x2000, 0x0001, 0x0040, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFixture f;
        f.kernel.combatants[0].innate7 = c.sourceInnate7;
        f.kernel.combatants[kTarget].status7 = c.otherStatus7;
        f.target().reactionFlags = c.targetReactions;
        const u16 bits = c.statusClass == 5 ? 0x8000 : 0x2000;
        // 0x8000 of class 5 counts in entry 4 and 0x2000 of class 0 in entry 0, so bits and index
        // must change together.
        const u32 index = c.statusClass == 5 ? 4 : 0;
        startStatusCountdown(f.kernel, kTarget, c.statusClass, bits, 5);
        EXPECT_EQ(f.target().statusCountdown[index], c.turns);
    }
}

TEST(StatusEffects, EveryBuffExpiresOnlyWithTheFix)
{
    for (const bool fix : {false, true}) {
        StatusFixture f;
        f.kernel.options.everyBuffExpires = fix;
        // 0x3800 holds three bits, 0x2000, 0x1000 and 0x0800, which count in the three entries 6
        // to 8.
        startStatusCountdown(f.kernel, kTarget, 5, 0x3800, 4);
        EXPECT_EQ(f.target().statusCountdown[6], fix ? 4 : 0);
        EXPECT_EQ(f.target().statusCountdown[7], fix ? 4 : 0);
        EXPECT_EQ(f.target().statusCountdown[8], fix ? 4 : 0);
    }
}

TEST(StatusEffects, CountdownsRunOutAtZeroAndPermanentBitsNeverCount)
{
    StatusFixture f;
    Combatant& t = f.target();
    t.status5 = 0x8000 | 0x4000 | 0x2000;
    t.innate5 = 0x2000;
    t.statusCountdown[4] = 1;
    t.statusCountdown[5] = 0;
    t.statusCountdown[6] = 1;
    // Entry 4 falls from 1 to 0 and takes 0x8000 off status5, yet the result reports it as 0x0800,
    // so the returned mask cannot be compared with status5 directly.
    EXPECT_EQ(tickStatusCountdowns(f.kernel, kTarget), 0x0800);
    EXPECT_EQ(t.status5, 0x4000 | 0x2000);
    EXPECT_EQ(t.statusCountdown[5], 255) << "a countdown of 0 wraps while its bit is set";
    EXPECT_EQ(t.statusCountdown[6], 1) << "a permanent bit";
}

TEST(StatusEffects, AGearsElementCountdownsActOnItsStatusWordWithoutTheFix)
{
    for (const bool fix : {false, true}) {
        StatusFixture f;
        Combatant& t = f.riding(kTarget, 100, 100);
        t.gearStatus = 0x2000;
        t.gearElementWord = 0x2000;
        t.statusCountdown[7] = 1;
        f.kernel.options.gearElementsExpire = fix;
        EXPECT_EQ(tickStatusCountdowns(f.kernel, kTarget), 0);
        // Entry 7 runs out either way; the option decides which of the two words loses 0x2000, and
        // the result is 0 in both cases.
        EXPECT_EQ(t.gearStatus, fix ? 0x2000 : 0);
        EXPECT_EQ(t.gearElementWord, fix ? 0 : 0x2000);
    }
}

} // namespace
} // namespace corvath
