#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowRing.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/SquareRoot.h"

#include <array>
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

TEST_F(Separation, GearsOnASlantedLinePartByTheirNearestPointsAndTheirSpeeds)
{
    // x and z on the ground of where a gear stood, how far it moved this frame (its velocity too), and its body and
    // centre points as they were drawn there.
    struct Stand {
        s32 x, z, moveX, moveZ, bodyX, bodyZ, centreX, centreZ;
        u8 radius;
    };
    struct Case {
        const char* what;
        Stand gear0, gear1;
        s32 groundDistance;
        std::array<s32, 4> end; // gear 0's x and z, then gear 1's
    };
    // 160 apart up a slope of 3 across to 4 along, with 110 and 90 of radii. Gear 0's body point alone has crossed
    // the line square to the middle of the two; gear 1 has crossed with neither, and its body point is nearer the
    // middle.
    const Stand reaching{16000, 16000, 24, 32, 16050, 16068, 16000, 16010, 110};
    const Stand sidling{16096, 16128, 48, -36, 16081, 16108, 16102, 16136, 90};
    const Stand waiting{16096, 16128, 0, 0, 16081, 16108, 16102, 16136, 90};
    // 80 apart on the same slope: both of the first gear's points have crossed, its centre the farther; the second's
    // have not, and its centre is the nearer. With radii of 56 and 50 they only touch.
    const Stand leaning{16000, 16000, 0, 20, 16036, 16048, 16060, 16080, 110};
    const Stand closing{16048, 16064, -36, -48, 16072, 16096, 16042, 16056, 90};
    const Stand leaningThin{16000, 16000, 0, 20, 16036, 16048, 16060, 16080, 56};
    const Stand closingThin{16048, 16064, -36, -48, 16072, 16096, 16042, 16056, 50};
    // Body points on the dividing line itself, which is not across it: each gear takes its centre, the nearer.
    const Stand onTheLine{16000, 16000, 24, 32, 16032, 16076, 16042, 16056, 110};
    const Stand stillOnTheLine{16096, 16128, 0, 0, 16016, 16088, 16054, 16072, 90};
    // Body points that end 50 from where the still gear stood, each of them.
    const Stand still{16000, 16000, 0, 0, 16030, 16040, 16000, 16010, 110};
    const Stand coming{16096, 16128, -36, -48, 16076, 16078, 16102, 16136, 90};
    // Gear 1 one unit further along x, with its body point past the line by the least that whole units allow: it is
    // across all the same, and the still gear takes it, not its nearer centre.
    const Stand justAcross{16097, 16128, 0, 0, 16015, 16089, 16060, 16090, 90};
    const Case cases[] = {
        // Moved points (16074, 16100) and (16129, 16072), whose distance the table gives as 61 (of 3,809): an
        // overlap of (200 - 61) x 256 = 35,584, shared 60 : 40 by speeds 40 and 60, along the bearing -1629, whose
        // sine and cosine are -2455 and -3279; each push rounds down.
        {"moving at unequal speeds", reaching, sidling, 160, {15974, 15965, 16178, 16137}},
        // From the sidling gear's place the other's moved point is the nearer, so the overlap is (200 + 61) x 256
        // = 66,816, shared 40 : 60, along the bearing 419.
        {"the same pair the other way round", sidling, reaching, 160, {16206, 16175, 15931, 15907}},
        // 10 apart (of 113): the still gear takes all of (200 - 10) x 256 = 48,640. The bout's ground distance of
        // 768 is still near enough.
        {"one still", reaching, waiting, 768, {16024, 16032, 16210, 16281}},
        // Moved points (16060, 16100) and (16006, 16008), 106 apart (of 11,380), which have passed each other:
        // (200 + 106) x 256 = 78,336, shared 3 : 1 by speeds 20 and 60.
        {"points that have passed", leaning, closing, 80, {15862, 15836, 16058, 16078}},
        {"points that have passed, the other way round", closing, leaning, 80, {16057, 16077, 15863, 15837}},
        {"points that have passed, only touching", leaningThin, closingThin, 80, {16000, 16020, 16012, 16016}},
        // The centres, moved to (16066, 16088) and (16054, 16072), 20 apart, have passed: the still gear takes all of
        // (200 + 20) x 256.
        {"body points on the line", onTheLine, stillOnTheLine, 160, {16024, 16032, 16228, 16305}},
        // Equally near is not nearer: the moved points (16030, 16040) and (16040, 16030), 14 apart (of 200), give
        // (200 - 14) x 256, all the still gear's.
        {"a moved point as near as the other's", still, coming, 160, {15888, 15851, 16060, 16080}},
        // Moved points (16074, 16100) and (16015, 16089), 60 apart (of 3,602), which have passed: the still gear
        // takes all of (200 + 60) x 256 along the bearing -1625, whose sine and cosine are -2475 and -3264.
        {"a body point only just across the line", reaching, justAcross, 160, {16024, 16032, 16255, 16336}},
    };
    std::array<SkirrowGearFile, 2> files;
    for (const Case& c : cases) {
        for (u32 side : {0u, 1u}) {
            const Stand& stand = side == 0 ? c.gear0 : c.gear1;
            SkirrowGear& gear = arena->gears[side];
            files[side].body.radius = stand.radius;
            gear.file = &files[side];
            gear.previousPosition = {stand.x, 0, stand.z};
            gear.position = {stand.x + stand.moveX, 0, stand.z + stand.moveZ};
            gear.velocity = {stand.moveX, 0, stand.moveZ};
            gear.bodyPoint = {stand.bodyX, -100, stand.bodyZ};
            gear.centrePoint = {stand.centreX, -40, stand.centreZ};
        }
        arena->bout.groundDistance = c.groundDistance;
        arena->separateGears();
        const std::array<s32, 4> end{x(0), arena->gears[0].position.z, x(1), arena->gears[1].position.z};
        EXPECT_EQ(end, c.end) << c.what;
    }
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
