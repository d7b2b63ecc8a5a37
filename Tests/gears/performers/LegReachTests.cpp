/*
 * Checks the geometry that bends a leg so that its ankle reaches a target. rotationBetween()
 * supplies a turn from one direction to another; bendLeg() returns the new knee with a turn for
 * the thigh and one for the shin, or nothing when there is no direction to reach in.
 */
#include "gears/performers/LegReach.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvath {
namespace {

void expectNear(const Vector3d& a, const Vector3d& b)
{
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << i;
}

TEST(LegReach, ARotationTurnsOneDirectionIntoTheOther)
{
    // The second direction has length 2, yet the result has length 1: directions count, lengths
    // don't.
    expectNear(rotationBetween({1, 0, 0}, {0, 2, 0}) * Vector3d{1, 0, 0}, {0, 1, 0});
    // Opposite directions: a half turn about an axis across them.
    const Rotation3d half = rotationBetween({1, 0, 0}, {-3, 0, 0});
    expectNear(half * Vector3d{1, 0, 0}, {-1, 0, 0});
    EXPECT_FALSE(std::isnan(half[0][0]));
}

TEST(LegReach, TheLegReachesNoFurtherThanItsLengths)
{
    struct Case {
        double targetY;
        double legLength;
        double reach; ///< Of the ankle from the hip after the bend.
    };
    // Thigh 100 and shin 60: at least |100 - 60| + 1, at most 160 or the stored length.
    for (const Case& c : {Case{10, 500, 41}, Case{120, 500, 120}, Case{400, 500, 160}, Case{400, 150, 150}}) {
        SCOPED_TRACE(c.targetY);
        const Vector3d hip{0, 0, 0}, knee{0, 100, 0}, ankle{0, 160, 0};
        const auto bend = bendLeg(hip, knee, ankle, {0, c.targetY, 0}, c.legLength);
        ASSERT_TRUE(bend.has_value());
        const Vector3d thigh = bend->thigh * (knee - hip);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(thigh[i], bend->knee[i] - hip[i], 1e-6);
        // The shin's turn comes on top of the thigh's, so the thigh's is applied to the old shin
        // first. The other way round the ankle would end elsewhere.
        const Vector3d reached = bend->knee + bend->shin * (bend->thigh * (ankle - knee));
        EXPECT_NEAR(reached[1], c.reach, 1e-6);
        EXPECT_NEAR(reached[0], 0, 1e-6);
    }
}

TEST(LegReach, AKneeOnTheLineBendsTowardsPlusZ)
{
    // Hip, knee and ankle on one line give no plane to bend in. The target at 120 is nearer than
    // the full 160, so the knee must leave the line, and +Z is the side chosen.
    const auto bend = bendLeg({0, 0, 0}, {0, 100, 0}, {0, 160, 0}, {0, 120, 0}, 500);
    ASSERT_TRUE(bend.has_value());
    EXPECT_GT(bend->knee[2], 0);
}

TEST(LegReach, ATargetOnTheHipLeavesTheLegAsItIs)
{
    EXPECT_FALSE(bendLeg({5, 5, 5}, {5, 105, 5}, {5, 165, 5}, {5, 5, 5}, 500).has_value());
}

} // namespace
} // namespace corvath
