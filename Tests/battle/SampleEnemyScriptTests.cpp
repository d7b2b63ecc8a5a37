// The sample's enemy scripts as the enemies' script machine runs them.
#include "Formats/BuildError.h"
#include "Formats/EnemyScriptWriter.h"
#include "battle/enemyscript/EnemyScript.h"
#include "battle/support/KernelFixture.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

constexpr u32 kGearEnemy = 3;
constexpr u8 kMove = 7, kPerformance = 9;

/// The battle's generator: the seed moves on, and a draw of 0 to 2 is bits 16 to 23 of the new seed modulo 3.
u8 drawSlot(u32& seed)
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<u8>((seed >> 16 & 0xFF) % 3);
}

/// Party slots drawn until one in `fits` comes up or all three have; the slot, or 255.
u8 retryPick(u32& seed, u8 fits)
{
    u8 tried = 0;
    while (tried != 0x7) {
        const u8 slot = drawSlot(seed);
        tried |= static_cast<u8>(1 << slot);
        if (fits & 1 << slot)
            return slot;
    }
    return 255;
}

struct Request {
    u8 kind, move, performance, parameter;
    u16 target;
};

Request requestAt(const BattleKernel& kernel, u32 n)
{
    const u8* r = kernel.enemyScripts.requests.data() + 8 * n;
    return {r[0], r[1], r[2], r[4], static_cast<u16>(r[6] | r[7] << 8)};
}

constexpr u16 kDown = 0x8000;

/// Wren rides in slot 0, Tobin and Isa stand on foot in slots 1 and 2, those in `fallen` are down; the enemy in
/// slot 3, on a place of its own, takes the turn `turn`.
struct EnemyTurn : testing::KernelFixture {
    EnemyTurn(const std::vector<sample::EnemyStep>& turn, u32 startSeed, u8 fallen)
    {
        seed = startSeed;
        riding(0, 500, 500);
        standing(1, 80);
        standing(2, 80);
        for (u32 slot = 0; slot < 3; ++slot)
            kernel.combatants[slot].status0 = fallen & 1 << slot ? kDown : 0;
        riding(kGearEnemy, 600, 600);
        kernel.places[kGearEnemy].position = 1;
        script = sample::writeEnemyScript({turn});
        kernel.enemyScripts.scriptBytes = script;
        kernel.enemyScripts.banks[0].entries[0] = static_cast<u32>(script[0] | script[1] << 8);
        runEnemyTurnScript(kernel, kGearEnemy);
    }

    Bytes script;
};

struct GearEnemyTurn : EnemyTurn {
    GearEnemyTurn(u32 startSeed, bool gearStands)
        : EnemyTurn(sample::approachPartyGear(kMove, kPerformance), startSeed, gearStands ? 0 : 0b001)
    {
    }
};

TEST(SampleEnemyScripts, AGearEnemyGoesUpToAStandingGearAndOnceNoneStandsStrikesOneOnFoot)
{
    for (const u32 startSeed : {1u, 2u, 12345u, 0xDEADBEEFu}) {
        SCOPED_TRACE(startSeed);
        // While the gear stands: only the pick of a gear draws, as before the test for a standing one was made.
        const GearEnemyTurn stands(startSeed, true);
        ASSERT_FALSE(stands.kernel.failed());
        u32 expected = startSeed;
        EXPECT_EQ(retryPick(expected, 0b001), 0);
        EXPECT_EQ(stands.seed, expected);
        const Request approach = requestAt(stands.kernel, 0), blow = requestAt(stands.kernel, 1);
        EXPECT_EQ(approach.kind, 2);
        EXPECT_EQ(approach.parameter, 1) << "the move keeps the mover's place";
        EXPECT_EQ(approach.target, 0b001);
        EXPECT_EQ(blow.kind, 1);
        EXPECT_EQ(blow.move, kMove);
        EXPECT_EQ(blow.performance, kPerformance);
        EXPECT_EQ(blow.target, 0b001);
        EXPECT_EQ(requestAt(stands.kernel, 2).kind, 0);

        // Once it has fallen: the gear's pick draws all three slots in vain, then one on foot is drawn and struck
        // where he stands.
        const GearEnemyTurn fallen(startSeed, false);
        ASSERT_FALSE(fallen.kernel.failed());
        expected = startSeed;
        EXPECT_EQ(retryPick(expected, 0), 255);
        const u8 onFoot = retryPick(expected, 0b110);
        EXPECT_EQ(fallen.seed, expected);
        const Request strike = requestAt(fallen.kernel, 0);
        EXPECT_EQ(strike.kind, 1);
        EXPECT_EQ(strike.move, kMove);
        EXPECT_EQ(strike.performance, kPerformance);
        EXPECT_EQ(strike.target, 1 << onFoot);
        EXPECT_EQ(requestAt(fallen.kernel, 1).kind, 0);
    }
}

/// The warden's charge at the last one standing also takes in whoever stands in a gear; his other charges aim at
/// one on foot.
TEST(SampleEnemyScripts, TheWardensLastChargeTakesInARiderAndHisOthersOnlyThoseOnFoot)
{
    constexpr u8 kLastCharge = 11, kCharge = 12;
    const auto turn = sample::whenOneIsLeft(sample::attackPartyMemberOrGear(kMove, kLastCharge),
                                            sample::attackPartyMember(kMove, kCharge));
    const struct {
        u8 fallen;
        u8 onFootFits; ///< Those whom the pick of one on foot may take.
        u16 riders;    ///< Those in a gear whom the charge also takes in.
        u8 performance;
    } cases[] = {
        {0b110, 0b000, 0b001, kLastCharge},
        {0b101, 0b010, 0b000, kLastCharge},
        {0b100, 0b010, 0b000, kCharge},
        {0b000, 0b110, 0b000, kCharge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fallen);
        const EnemyTurn f(turn, 99, c.fallen);
        ASSERT_FALSE(f.kernel.failed());
        u32 expected = 99;
        const u8 onFoot = retryPick(expected, c.onFootFits);
        EXPECT_EQ(f.seed, expected);
        const Request charge = requestAt(f.kernel, 0);
        EXPECT_EQ(charge.kind, 1);
        EXPECT_EQ(charge.performance, c.performance);
        EXPECT_EQ(charge.target, (onFoot < 3 ? 1 << onFoot : 0) | c.riders);
        EXPECT_EQ(requestAt(f.kernel, 1).kind, 0);
    }
}

/// A count that fails skips on to the first condition behind it: a last stand with one of its own would catch it, and
/// the turn would never reach its other half; a condition in the other half is met only after the count's own.
TEST(SampleEnemyScripts, ALastStandWithAConditionOfItsOwnIsRefused)
{
    EXPECT_THROW(sample::whenOneIsLeft(sample::approachPartyGear(kMove, kPerformance),
                                       sample::attackPartyMember(kMove, kPerformance)),
                 sample::BuildError);
    EXPECT_NO_THROW(sample::whenOneIsLeft(sample::attackPartyMember(kMove, kPerformance),
                                          sample::approachPartyGear(kMove, kPerformance)));
}

} // namespace
} // namespace corvath
