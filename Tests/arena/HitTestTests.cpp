/*
 * Flies projectiles and swings hit slots at a gear in a SkirrowArena, and checks when, where and
 * how hard they land. For a shot the order is launch, then stepSkirrowProjectiles for the shooter,
 * then testSkirrowHits for the target, which looks along the step just made. Blades and areas need
 * no step: a test fills one of the attacker's slots and calls testSkirrowHits directly. The
 * outcome is read from the target's damage fields, the attacker's shots and slots, and the arena's
 * effects.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowHitTest.h"
#include "arena/gears/SkirrowProjectiles.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using enum SkirrowProjectileMotion;
using enum SkirrowProjectileBehaviour;

// Packs a projectile kind into its seven stored bytes, the turn with its low byte first: 4096,
// which is 0x1000, becomes 0x00 then 0x10.
SkirrowProjectileKind kindBytes(s16 turn, SkirrowProjectileMotion motion, u8 countdown, u8 speed,
                                SkirrowProjectileBehaviour behaviour)
{
    return {static_cast<u8>(turn),
            static_cast<u8>(turn >> 8),
            static_cast<u8>(motion),
            countdown,
            speed,
            static_cast<u8>(behaviour),
            0};
}

/// Gear 0 stands at (16000, 16000), its body from its feet on the ground up to y -300, hit radius 60; gear 1 shoots.
struct HitTest : testing::Test {
    HitTest()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        data.program.projectileKinds[0] = kindBytes(0, Puffs, 30, 64, Straight);
        data.program.projectileKinds[1] = kindBytes(0, HalfSteps, 0, 64, None);
        data.program.projectileKinds[2] = kindBytes(4096, Sparks, 30, 100, Accelerating);
        file.body.kept19 = 60;
        arena = std::make_unique<SkirrowArena>(data, seed);
        SkirrowGear& gear = target();
        gear.file = &file;
        // y grows downwards: heights above the ground are negative, and a point at y 20 is below
        // it.
        gear.position = gear.centrePoint = {16000, 0, 16000};
        gear.bodyPoint = {16000, -300, 16000};
        gear.headPoint = {16000, -150, 16000};
        shooter().position = {16000, 0, 17000};
    }

    SkirrowGear& target() { return arena->gears[0]; }
    SkirrowGear& shooter() { return arena->gears[1]; }

    /// Frames until the target is hit, or -1.
    s32 flyUntilHit(s32 most = 40)
    {
        for (s32 frame = 1; frame <= most; ++frame) {
            // The step comes before the hit test, so the frame returned is also the number of
            // steps flown. A non-zero hitReaction is taken as the hit, so the tests call this on a
            // target that has not been hit yet.
            stepSkirrowProjectiles(*arena, shooter());
            testSkirrowHits(*arena, target());
            if (target().hitReaction != 0)
                return frame;
        }
        return -1;
    }

    void launchTowardTarget(s32 kind, s32 damage, s32 y = -150)
    {
        const LongVector origin{16000, y, 16400};
        // The shot flies from this second point through the origin. Lying 100 further from the
        // target, it gives a course straight along -z, through the middle of the body at the
        // default height.
        const LongVector behind{16000, y, 16500};
        launchSkirrowProjectile(*arena, shooter(), origin, &behind, kind, damage, 0);
    }

    // The arena goes on reading this data after it is built, as the half-step test shows by
    // changing a projectile kind, and the gear holds a pointer to the file. Members are destroyed
    // in reverse order, so the arena goes before both.
    SkirrowData data;
    SkirrowGearFile file;
    u32 seed = 3;
    std::unique_ptr<SkirrowArena> arena;
};

TEST_F(HitTest, AFrontalProjectileOf30Costs40)
{
    launchTowardTarget(0, 30);
    const SkirrowProjectile& shot = shooter().projectiles[0];
    EXPECT_EQ(shot.direction, normalizeVectorShort({0, 0, -10}));
    EXPECT_EQ(shot.velocity, (ShortVector{0, 0, -64}));
    // From z 16,400 at 64 a frame, the step from 16,080 to 16,016 is the first to reach within 60 of 16,000.
    EXPECT_EQ(flyUntilHit(), 6);
    EXPECT_EQ(target().damageTotal, 40);
    EXPECT_EQ(target().recovery, 32);
    // hitDamage keeps the weighed 60, while damageTotal takes the 40 that it costs.
    EXPECT_EQ(target().hitDamage, 60);
    // The reaction is the weighed level plus one, here 3 + 1, so even a hit of level 0 leaves a
    // non-zero reaction.
    EXPECT_EQ(target().hitReaction, 4);
    EXPECT_EQ(target().hitSource, (LongVector{16000, -150, 16000}));
    EXPECT_EQ(target().hitFlash, 255);
    EXPECT_EQ(target().hitsReceived, 1);
    EXPECT_EQ(arena->lastHitFrames, 16);
    EXPECT_FALSE(shot.flying());
}

TEST_F(HitTest, ProjectilesEndWhenTheirTimeIsUpOrInTheGround)
{
    launchTowardTarget(1, 10);
    stepSkirrowProjectiles(*arena, shooter());
    EXPECT_FALSE(shooter().projectiles[0].flying()) << "a countdown of 0 ends on the first step";

    launchTowardTarget(0, 10, 20);
    stepSkirrowProjectiles(*arena, shooter());
    EXPECT_FALSE(shooter().projectiles[0].flying());
    EXPECT_EQ(arena->effects.effects[0].index, 1) << "a burst where it went in";
    EXPECT_EQ(arena->effects.effects[0].point.y, 20);
}

TEST_F(HitTest, AProjectileThatLeavesTheFieldEndsWithoutStoppingTheBout)
{
    const LongVector origin{16000, -150, 40};
    const LongVector behind{16000, -150, 140};
    launchSkirrowProjectile(*arena, shooter(), origin, &behind, 0, 10, 0);
    // The first step already leaves the field, as 40 - 64 is -24. A ground query at such a point
    // would set OffTheField, so the fault is checked as well as the shot.
    for (int frame = 0; frame < 3; ++frame)
        stepSkirrowProjectiles(*arena, shooter());
    EXPECT_FALSE(shooter().projectiles[0].flying());
    EXPECT_EQ(arena->fault, SkirrowFault::None);
}

TEST_F(HitTest, OnlyTheFirstOfTwoProjectilesHitsInAFrame)
{
    launchTowardTarget(0, 10);
    launchTowardTarget(0, 20);
    // Both shots fly the same course and reach the body on the same frame, so only their order in
    // the list decides which one lands.
    EXPECT_EQ(flyUntilHit(), 6);
    EXPECT_EQ(target().hitDamage, 20) << "the game's rules double a frontal hit";
    EXPECT_FALSE(shooter().projectiles[0].flying());
    ASSERT_TRUE(shooter().projectiles[1].flying());
    // No step is made in between: the second shot's last step still crosses the body, and the next
    // hit test finds it there.
    testSkirrowHits(*arena, target());
    EXPECT_EQ(target().hitDamage, 40);
    EXPECT_EQ(target().hitsReceived, 2);
}

TEST_F(HitTest, AProjectileLevelWithTheFeetIsNotTestedAlongItsStep)
{
    // Out of the body's span, only its distance to the opponent's middle, 150 above, could bring it down.
    launchTowardTarget(0, 10, 0);
    // Twelve steps of 64 carry the shot from 16,400 to 15,632, right through the body's circle and
    // out behind it.
    EXPECT_EQ(flyUntilHit(12), -1);
    EXPECT_TRUE(shooter().projectiles[0].flying());
    EXPECT_LT(shooter().projectiles[0].position.z, 16000);
}

TEST_F(HitTest, AimingAtTheOpponentHomingAndAcceleration)
{
    // Without a second point a shot aims 144 above the opponent's feet: here straight down onto gear 1's place.
    launchSkirrowProjectile(*arena, target(), {16000, -144 - 4096, 17000}, nullptr, 0, 5, 0);
    // The aim point is (16000, -144, 17000), exactly 4096 below the start. Directions are unit
    // vectors with 4096 for a length of one.
    EXPECT_EQ(target().projectiles[0].direction, (ShortVector{0, 4096, 0}));
    // A point of no length flies along (1, 1, 1).
    launchSkirrowProjectile(*arena, target(), {16000, -144, 17000}, nullptr, 0, 5, 0);
    EXPECT_EQ(target().projectiles[1].direction, normalizeVectorShort({1, 1, 1}));

    // Turn 4096 points the shot at the opponent's middle every frame; speed grows by 16 up to 127.
    const LongVector origin{16400, -150, 16000};
    const LongVector behind{16400, -150, 15900};
    // The second point sends the shot along +z, while the target lies towards -x, so the velocity
    // along -x after one step comes from the homing alone.
    launchSkirrowProjectile(*arena, shooter(), origin, &behind, 2, 5, 0);
    const SkirrowProjectile& shot = shooter().projectiles[0];
    stepSkirrowProjectiles(*arena, shooter());
    // The game's square roots and unit vectors are within 1%.
    EXPECT_NEAR(shot.velocity.x, -100, 1);
    EXPECT_EQ(shot.velocity.z, 0);
    EXPECT_NEAR(shot.position.x, 16300, 1);
    // The step is flown at the old speed of 100, and only then does the speed grow to 116.
    EXPECT_EQ(shot.speed, 116);
    // The distance is taken before the shot moves: 400 from the target's middle, though the step
    // brings it to about 300.
    EXPECT_NEAR(shooter().nearestProjectileDistance, 400, 4);
    EXPECT_EQ(arena->effects.sparkCount, 1);
    stepSkirrowProjectiles(*arena, shooter());
    // 111 + 16 is exactly the top speed of 127. From 116 a further 16 would make 132, so the speed
    // stays as it is.
    EXPECT_EQ(shot.speed, 116) << "no faster past 111";
}

TEST_F(HitTest, HalfStepsLeaveAPuffAtEach)
{
    data.program.projectileKinds[1] = kindBytes(0, HalfSteps, 10, 63, None);
    launchTowardTarget(1, 10);
    stepSkirrowProjectiles(*arena, shooter());
    // Each half step is 63 / 2 with the fraction dropped, so the frame covers 62 and not 63.
    EXPECT_EQ(shooter().projectiles[0].position.z, 16400 - 31 - 31);
    EXPECT_EQ(arena->effects.effects[1].index, 2);
    EXPECT_TRUE(arena->effects.effects[1].active);
}

struct SlotCase {
    SkirrowRules rules;
    bool guarding;
    bool down;
    u8 damage;
    s32 total;
    u8 storedAfter;
};

// A blow of 10 costs 12, guarded 6; a knocked-down target under the content mod's rules lowers the slot for good.
TEST_F(HitTest, ABladeLandsUnderEachRule)
{
    // A knocked-down target lowers the blow from 10 to 8, which is also what the slot keeps, and a
    // fifth more than 8 is 9 with the fraction dropped. The guarded blow is halved for the target
    // only, so its slot still holds 10.
    const SlotCase cases[] = {
        {SkirrowRules::Game, false, false, 10, 12, 10},
        {SkirrowRules::Game, true, false, 10, 6, 10},
        {SkirrowRules::Basic, false, true, 10, 9, 8},
        {SkirrowRules::Expert, false, true, 10, 9, 8},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rules " << int(c.rules) << " guarding " << c.guarding);
        arena->match.rules = c.rules;
        // One arena serves all the cases, so whatever a hit changes is put back first: the total,
        // the slot, the waiting slot and the BladeLive flag.
        target().damageTotal = 0;
        target().status.set(SkirrowGearStatus::GuardActive, c.guarding);
        target().motionState = c.down ? SkirrowMotionState::Down : SkirrowMotionState::Standing;
        SkirrowHitSlot& slot = shooter().hitSlots[3];
        slot = {};
        // A blade is the line from corner 0 to corner 1. This one starts 40 from the body's axis
        // and runs out to 300, so it crosses the circle of radius 60 at z 16,060.
        slot.corners[0] = {16000, -100, 16040};
        slot.corners[1] = {16000, -100, 16300};
        slot.flags = SkirrowHitSlotFlag::Blade;
        slot.state = SkirrowHitSlotState::Armed;
        slot.damage = c.damage;
        slot.reactionLevel = 2;
        // A hit turns this slot from Waiting to Armed, so it has to be set to Waiting again for
        // every case.
        shooter().hitSlots[5].state = SkirrowHitSlotState::Waiting;
        shooter().status.set(SkirrowGearStatus::BladeLive);
        testSkirrowHits(*arena, target());
        EXPECT_EQ(target().damageTotal, c.total);
        EXPECT_EQ(slot.damage, c.storedAfter);
        EXPECT_EQ(target().hitReaction, 3);
        EXPECT_EQ(target().hitSource, slot.corners[0]);
        EXPECT_NEAR(arena->contactZ, 16060, 1) << "where the blade enters the body's circle";
        EXPECT_FALSE(shooter().status.has(SkirrowGearStatus::BladeLive));
        EXPECT_EQ(slot.state, SkirrowHitSlotState::Off) << "the attacker's slots are rearmed";
        EXPECT_EQ(shooter().hitSlots[5].state, SkirrowHitSlotState::Armed);
    }
}

TEST_F(HitTest, AnAreaLandsAlongItsEdgesAndAnUntestedSlotWaits)
{
    SkirrowHitSlot& slot = shooter().hitSlots[0];
    slot.corners = {{{16100, -80, 15900}, {16100, -120, 16100}, {16300, -80, 15900}, {16300, -120, 16100}}};
    slot.state = SkirrowHitSlotState::Armed;
    slot.damage = 20;
    slot.flags = SkirrowHitSlotFlag::NotTested;
    testSkirrowHits(*arena, target());
    EXPECT_EQ(target().hitReaction, 0);

    // With the flag gone the slot is tested, and it misses because of its distance, 100 against a
    // radius of 60.
    slot.flags = {};
    testSkirrowHits(*arena, target());
    EXPECT_EQ(target().hitReaction, 0) << "the edge from corner 1 to 0 lies 100 from the body's axis";

    // Moving corners 0 and 1 brings their edge within 50 of the axis, while the other two corners
    // stay far outside the radius.
    slot.corners[1].x = slot.corners[0].x = 16050;
    slot.state = SkirrowHitSlotState::Armed;
    testSkirrowHits(*arena, target());
    EXPECT_EQ(target().hitReaction, 1);
    EXPECT_EQ(target().damageTotal, 24);
    // The hit is placed on the body's axis, at the height where the edge passes z 16,000: halfway
    // between -80 and -120.
    EXPECT_EQ(target().lastHitPosition, (LongVector{16000, -100, 16000}));
    EXPECT_EQ(arena->effects.effects[0].index, 0) << "a flare at a clean hit";
}

} // namespace
} // namespace corvath
