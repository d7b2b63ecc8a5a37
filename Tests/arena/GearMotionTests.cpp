#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowRing.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/SquareRoot.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct GearMotion : testing::Test {
    GearMotion()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        arena = std::make_unique<SkirrowArena>(data, seed);
        arena->camera.lagDivisor = 64;
    }

    SkirrowGear& gear() { return arena->gears[0]; }

    SkirrowData data;
    u32 seed = 1;
    std::unique_ptr<SkirrowArena> arena;
};

TEST_F(GearMotion, AKnockedDownGearBouncesOnlyFromAFastFall)
{
    struct Case {
        s32 fall;
        s32 y, velocityY;
    };
    for (const Case& c : {Case{90, -30, -30}, Case{60, 0, 0}}) {
        gear() = {};
        gear().motionState = SkirrowMotionState::Down;
        gear().position = {16000, -5, 16256};
        gear().velocity.y = c.fall;
        gear().followGround(*arena);
        EXPECT_EQ(gear().position.y, c.y) << c.fall;
        EXPECT_EQ(gear().velocity.y, c.velocityY) << c.fall;
        EXPECT_TRUE(gear().status.has(SkirrowGearStatus::OnGround));
    }
}

TEST_F(GearMotion, AGearAboveTheGroundFallsByItsVelocity)
{
    gear().position = {16000, -100, 16256};
    gear().velocity = {3, 90, -4};
    gear().followGround(*arena);
    EXPECT_EQ(gear().position, (LongVector{16003, -10, 16252}));
    EXPECT_FALSE(gear().status.has(SkirrowGearStatus::OnGround));
}

TEST_F(GearMotion, TheGroundKeepsTheGearInsideTheRing)
{
    gear().position = {kSkirrowRingCentre + 15990, 0, kSkirrowRingCentre};
    gear().velocity = {40, 0, 0};
    gear().followGround(*arena);
    EXPECT_LE(gear().position.x, kSkirrowRingCentre + 16000);
    EXPECT_EQ(arena->fault, SkirrowFault::None);

    gear().position = {1000, 0, -600};
    gear().followGround(*arena);
    EXPECT_EQ(arena->fault, SkirrowFault::OffTheField);
}

TEST_F(GearMotion, AStandingGearTurnsToItsOpponentAndDrives)
{
    // Gear 1 faces the bearing plus half a turn; it turns 256 a frame.
    SkirrowGear& gear1 = arena->gears[1];
    arena->bout.bearing = -1024;
    gear1.headingBase = 0;
    gear1.driveSpeed = 100;
    gear1.integrate(*arena);
    EXPECT_EQ(gear1.headingBase, 256);
    EXPECT_EQ(gear1.heading, 256);
    EXPECT_EQ(arena->camera.lagDivisor, 4);
    EXPECT_EQ(gear1.velocity.x, -(100 * rsin(256)) >> 12);
    EXPECT_EQ(gear1.velocity.z, -(100 * rcos(256)) >> 12);
    EXPECT_EQ(gear1.velocity.y, 10);
}

TEST_F(GearMotion, AnAttackingGearFacesItsSavedHeadingButDrivesAlongItsBaseAndOffset)
{
    gear().actionState = SkirrowActionState::Attacking;
    gear().status.set(SkirrowGearStatus::AttackStarted);
    gear().headingOffset = 1024;
    gear().driveSpeed = 100;
    arena->bout.bearing = 0;
    gear().integrate(*arena);
    EXPECT_EQ(gear().heading, 0) << "the saved heading, refreshed to the bearing as the attack starts";
    // Along 0 + 1024, whose sine is 4096 and cosine 0.
    EXPECT_EQ(gear().velocity.x, -100);
    EXPECT_EQ(gear().velocity.z, 0);
    EXPECT_TRUE(gear().status.has(SkirrowGearStatus::Braking));
}

TEST_F(GearMotion, AStunnedGearIsPushedBackFacingItsOpponent)
{
    gear().actionState = SkirrowActionState::Stunned;
    gear().motionState = SkirrowMotionState::Down;
    gear().stunFrames = 6;
    gear().headingOffset = 300;
    arena->bout.bearing = 1024;
    gear().integrate(*arena);
    EXPECT_EQ(gear().heading, 1024);
    EXPECT_EQ(gear().headingOffset, 0);
    // Speed -(6 x 80 / 3) = -160 along heading 1024, whose sine is 4096.
    EXPECT_EQ(gear().velocity.x, 160);
}

TEST_F(GearMotion, TheRubberBandPullsDistantGearsTogether)
{
    arena->match.rubberBand = true;
    arena->bout.distance = 641;
    gear().motionState = SkirrowMotionState::Falling;
    gear().position = {16000, 0, 16256};
    arena->gears[1].position = {16960, -96, 16256};
    gear().integrate(*arena);
    EXPECT_EQ(gear().velocity, (LongVector{20, 10 - 2, 0}));

    arena->bout.distance = 640;
    gear().velocity = {};
    gear().integrate(*arena);
    EXPECT_EQ(gear().velocity, (LongVector{0, 10, 0}));
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

struct Separation : GearMotion {
    Separation()
    {
        // 64 apart, a distance whose root the console takes exactly, with 74 of radii between them.
        file.body.radius = 37;
        place(arena->gears[0], 16000);
        place(arena->gears[1], 16064);
        arena->bout.groundDistance = 64;
    }

    void place(SkirrowGear& gear, s32 x)
    {
        gear.file = &file;
        gear.position = gear.previousPosition = {x, 0, 16256};
        gear.bodyPoint = {x, -100, 16256};
        gear.centrePoint = {x, -40, 16256};
    }

    s32 x(u32 side) const { return arena->gears[side].position.x; }

    SkirrowGearFile file;
};

TEST_F(Separation, StillGearsOverlappingBy10AreEachPushed5Apart)
{
    arena->separateGears();
    ASSERT_EQ(squareRoot(64 * 64), 64);
    EXPECT_EQ(x(0), 15995);
    EXPECT_EQ(x(1), 16069);
}

TEST_F(Separation, AStillGearTakesTheWholePushOfAMovingOne)
{
    arena->gears[1].velocity = {-100, 0, 0};
    arena->separateGears();
    EXPECT_EQ(x(0), 15990);
    EXPECT_EQ(x(1), 16064);
}

TEST_F(Separation, APushNeverCarriesAGearPastTheRing)
{
    // Gear 1 stands still 10 inside the ring, straight toward the field's last row, and takes the whole push of the
    // moving gear 0; unheld, those 336 units would carry it off the field.
    file.body.radius = 200;
    const s32 edge = kSkirrowRingCentre + kSkirrowRingRadius - 10;
    for (u32 side : {0u, 1u}) {
        SkirrowGear& gear = arena->gears[side];
        const s32 z = side == 0 ? edge - 64 : edge;
        gear.position = gear.previousPosition = {kSkirrowRingCentre, 0, z};
        gear.bodyPoint = {kSkirrowRingCentre, -100, z};
        gear.centrePoint = {kSkirrowRingCentre, -40, z};
    }
    arena->gears[0].velocity = {0, 0, 100};
    arena->separateGears();
    const SkirrowGear& pushed = arena->gears[1];
    // Straight outward, the push loses all of itself, as the gear's own velocity would.
    EXPECT_EQ(pushed.position.z, edge);
    EXPECT_EQ(pushed.position.x, kSkirrowRingCentre);
    EXPECT_EQ(arena->gears[0].position.z, edge - 64);

    arena->gears[1].followGround(*arena);
    EXPECT_EQ(arena->fault, SkirrowFault::None);
}

TEST_F(Separation, GearsApartOrAtOtherHeightsAreLeft)
{
    arena->bout.groundDistance = 769;
    arena->separateGears();
    EXPECT_EQ(x(0), 16000);

    arena->bout.groundDistance = 64;
    arena->gears[1].bodyPoint.y = -300;
    arena->gears[1].centrePoint.y = -101;
    arena->separateGears();
    EXPECT_EQ(x(0), 16000);
    EXPECT_EQ(x(1), 16064);
}

} // namespace
} // namespace corvath
