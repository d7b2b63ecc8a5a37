#include "arena/gears/SkirrowAngles.h"
#include "arena/gears/SkirrowRing.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/SquareRoot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace corvath {
namespace {

constexpr s32 kCentre = kSkirrowRingCentre;

double trueDistance(const LongVector& p)
{
    return std::hypot(p.x - kCentre, p.z - kCentre);
}

TEST(SkirrowRing, AGearMovingOutwardAtTheEdgeStopsAtTheRing)
{
    const LongVector position{kCentre + 15990, -100, kCentre};
    LongVector outward{40, 7, 0};
    keepInsideRing(position, outward, kSkirrowRingRadius, 0);
    EXPECT_EQ(outward, (LongVector{0, 7, 0}));

    // The outward part goes, the part along the ring and the vertical stay, within the 4.12 rounding.
    LongVector velocity{40, 7, 30};
    keepInsideRing(position, velocity, kSkirrowRingRadius, 0);
    EXPECT_NEAR(velocity.x, 0, 1);
    EXPECT_EQ(velocity.y, 7);
    EXPECT_NEAR(velocity.z, 30, 1);

    LongVector inward{-40, 0, 0};
    keepInsideRing(position, inward, kSkirrowRingRadius, 0);
    EXPECT_EQ(inward, (LongVector{-40, 0, 0}));
}

TEST(SkirrowRing, TheRingIsMeasuredByTheConsolesSquareRoot)
{
    // 13,662 and 8,367 from the centre: 256,656,933, whose table root is 2 x floor(512 x sqrt(244)) = 15,994,
    // though it lies 16,020 away. The gear goes on as it was moving.
    const LongVector position{kCentre + 13662 - 43, 40, kCentre + 8367 - 57};
    LongVector velocity{43, 40, 57};
    keepInsideRing(position, velocity, kSkirrowRingRadius, -216);
    EXPECT_EQ(velocity, (LongVector{43, 40, 57}));
    EXPECT_GT(trueDistance({position.x + velocity.x, 0, position.z + velocity.z}), 16020);
}

TEST(SkirrowRing, AGearSlidingRoundTheEdgeIsDrawnBackInside)
{
    // On a diagonal, with fast movement along the ring that alone would carry it out.
    for (s32 vy : {0, 900, -30000}) {
        const LongVector position{kCentre + 11300, 0, kCentre + 11300};
        LongVector velocity{300, 0, -100};
        keepInsideRing(position, velocity, kSkirrowRingRadius, vy);
        const LongVector next{position.x + velocity.x, 0, position.z + velocity.z};
        const s32 dx = next.x - kCentre, dz = next.z - kCentre;
        EXPECT_LE(squareRoot(dx * dx + dz * dz), kSkirrowRingRadius) << vy;
        // The console's root is at most 1% low.
        EXPECT_LE(trueDistance(next), kSkirrowRingRadius * 1.01) << vy;
    }
}

TEST(SkirrowAngles, AHeadingTurnsTheShorterWayAndStopsAtItsTarget)
{
    u32 seed = 5;
    EXPECT_EQ(approachAngle(100, 4196, 256, seed), 100);
    EXPECT_EQ(approachAngle(1000, 0, 256, seed), 744);
    EXPECT_EQ(approachAngle(200, 0, 256, seed), 0);
    EXPECT_EQ(approachAngle(100, 4000, 256, seed), 4000);
    EXPECT_EQ(approachAngle(3000, 100, 256, seed), 3256);
    EXPECT_EQ(seed, 5u);
}

TEST(SkirrowAngles, AnOppositeHeadingTurnsAsTheDrawSays)
{
    std::set<s32> turned;
    for (u32 start = 1; start < 20; ++start) {
        u32 seed = start;
        turned.insert(approachAngle(2048, 0, 256, seed));
        EXPECT_NE(seed, start);
    }
    EXPECT_EQ(turned, (std::set<s32>{1792, 2304}));
}

} // namespace
} // namespace corvath
