// Worked values, and the whole range of each operation against double precision.
#include "Formats/ArctangentMaker.h"
#include "base/Random.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

namespace corvath {
namespace {

// A full turn is 4096 units, so 1024 is a right angle.
constexpr double kRadiansPerAngle = 2 * std::numbers::pi / 4096;
constexpr s32 kLowest = std::numeric_limits<s32>::min();
constexpr s32 kHighest = std::numeric_limits<s32>::max();

// Maps a draw of 16384 to 0 and a draw of 0 to -reach. The seed is advanced in place by three
// draws, so successive calls give different vectors.
ShortVector randomVector(u32& seed, s32 reach)
{
    const auto component = [&] { return (nextRandom(seed) - 16384) * reach / 16384; };
    return toShortVector({component(), component(), component()});
}

TEST(Trigonometry, SineAndCosineAreTheNearestValuesAtEveryAngle)
{
    // Covers more than a full turn either way, so negative angles and wrapping are included. An
    // error of at most 0.5 means the nearest integer.
    for (s32 angle = -5000; angle <= 5000; ++angle) {
        ASSERT_NEAR(rsin(angle), std::sin(angle * kRadiansPerAngle) * 4096, 0.5) << angle;
        ASSERT_NEAR(rcos(angle), std::cos(angle * kRadiansPerAngle) * 4096, 0.5) << angle;
    }
}

TEST(Trigonometry, ArctangentGoesThroughTheGivenTable)
{
    // Two marked entries in an otherwise zero table show which entry is read and how it is folded
    // into the other directions.
    ArctangentTable table{};
    table[0] = 7;
    table[1024] = 500;
    EXPECT_EQ(ratan2(0, 0, table), 0);
    EXPECT_EQ(ratan2(0, 5, table), 7);
    // With y the larger side, the entry is subtracted from a right angle: 1024 - 7 = 1017.
    EXPECT_EQ(ratan2(5, 0, table), 1024 - 7);
    EXPECT_EQ(ratan2(0, -5, table), 2048 - 7);
    // Equal sides read the last entry: 1024 - 500 = 524, then 2048 - 524 = 1524, negated because y
    // is negative.
    EXPECT_EQ(ratan2(-5, -5, table), -(2048 - (1024 - 500)));
    // The exact quotient lies just below 1, yet the last entry is expected, not the one before it.
    EXPECT_EQ(ratan2(kHighest - 1, kHighest, table), 500);
    EXPECT_EQ(ratan2(kHighest, kLowest, table), 2048);
}

TEST(Trigonometry, ArctangentFollowsEveryDirectionAtEveryScale)
{
    const ArctangentTable table = sample::makeArctangentTable();
    // The radii 2.1e6 and 3e6 lie above 2^21, where a coordinate times 1024 no longer fits in 32
    // signed bits.
    for (const double radius : {3.0, 1e3, 2.1e6, 3e6, 2147483647.0}) {
        for (s32 angle = -2047; angle < 2048; ++angle) {
            // Truncation moves the direction, so the expected angle is taken from the integers. At
            // radius 3, angle 256 becomes (2, 1), which lies at about 302.
            const auto x = static_cast<s32>(radius * std::cos(angle * kRadiansPerAngle));
            const auto y = static_cast<s32>(radius * std::sin(angle * kRadiansPerAngle));
            // Half a step from the table's rounding, and 0.64 from cutting the tangent to 1024ths.
            ASSERT_NEAR(ratan2(y, x, table), std::atan2(y, x) / kRadiansPerAngle, 1.14) << y << ", " << x;
        }
    }
}

TEST(SquareRoot, IsNeverHighAndAtMostOneTableStepLow)
{
    EXPECT_EQ(squareRoot(64), 8);
    EXPECT_EQ(squareRoot(0), 0);
    EXPECT_EQ(squareRoot(-4), 0);
    // Visits each integer up to 1000 and then moves on by about a thousandth. The counter has 64
    // bits so that it can pass kHighest and end the loop.
    for (s64 n = 1; n <= kHighest; n += 1 + n / 1000) {
        ASSERT_LE(squareRoot(wrap32(n)), std::sqrt(n)) << n;
        // The factor allows for the table's step and the 1 for cutting to an integer.
        ASSERT_GT(squareRoot(wrap32(n)), std::sqrt(n) * 0.992 - 1) << n;
    }
}

TEST(Vectors, NormalizingKeepsTheDirectionAtEveryLength)
{
    EXPECT_EQ(normalizeVector({4096, 0, 0}), (LongVector{4096, 0, 0}));
    // The square of 0x10000 is 2^32, which is 0 in 32 bits, so the result is the zero vector.
    EXPECT_EQ(normalizeVector({0x10000, 0, 0}), LongVector{});
    u32 seed = 1;
    for (int i = 0; i < 15000; ++i) {
        // The remainder binds tighter than the shift, so the reach runs from 2 to 32768 in powers
        // of two.
        const LongVector v = toLongVector(randomVector(seed, 2 << i % 15));
        // Short reaches can give the zero vector; a length of at least 1 avoids dividing by zero
        // and expects zero back.
        const double length = std::max(1.0, std::hypot(v.x, v.y, v.z));
        for (size_t axis = 0; axis < 3; ++axis)
            ASSERT_NEAR(normalizeVector(v)[axis], v[axis] / length * 4096, 4096 / 128 + 1);
    }
}

TEST(Vectors, FacingFollowsTheWinding)
{
    // The normal points against the cross product of the two edges from the first corner: x cross
    // y is +z, and the result is -z.
    EXPECT_EQ(triangleNormal({}, {64, 0, 0}, {0, 64, 0}), (ShortVector{0, 0, -4096}));
    // The edges are (4, 0) and (0, 3), so the result is 4 * 3 - 0 * 0 = 12. Swapping the last two
    // corners flips the sign.
    EXPECT_EQ(normalClip(10, 20, 14, 20, 10, 23), 12);
    EXPECT_EQ(normalClip(10, 20, 10, 23, 14, 20), -12);
    // The product is near 2^93, beyond 64 bits, and its sign must still come out right.
    EXPECT_TRUE(isTripleProductPositive({kHighest, 0, 0}, {0, kHighest, 0}, {0, 0, kHighest}));
    EXPECT_FALSE(isTripleProductPositive({0, 1, 0}, {1, 0, 0}, {0, 0, 1}));
    // These rows are linearly dependent, so the product is 0, which does not count as positive.
    EXPECT_FALSE(isTripleProductPositive({1, 2, 3}, {4, 5, 6}, {7, 8, 9}));
}

using ExactVector = std::array<double, 3>;

// Turns the plane of the two axes that follow `axis` cyclically: x and y for axis 2, z and x for
// axis 1.
ExactVector turnedAbout(size_t axis, s32 angle, ExactVector v)
{
    const double s = std::sin(angle * kRadiansPerAngle), c = std::cos(angle * kRadiansPerAngle);
    double &a = v[(axis + 1) % 3], &b = v[(axis + 2) % 3];
    // The pair holds both new values before either is assigned; otherwise b would be computed from
    // the changed a.
    std::tie(a, b) = std::pair(a * c - b * s, a * s + b * c);
    return v;
}

/// `axes` are the turns in the order in which they are applied.
double worstError(const Matrix& matrix, const ShortVector& angles, std::initializer_list<size_t> axes)
{
    // A column of the matrix is the image of one unit axis, so turning 4096 along that axis gives
    // the exact column to compare with.
    double worst = 0;
    for (size_t column = 0; column < 3; ++column) {
        ExactVector exact{};
        exact[column] = 4096;
        for (const size_t axis : axes)
            exact = turnedAbout(axis, angles[axis], exact);
        for (size_t row = 0; row < 3; ++row)
            worst = std::max(worst, std::abs(matrix.m[row][column] - exact[row]));
    }
    return worst;
}

TEST(Matrices, RotationsTurnInTheirOrder)
{
    u32 seed = 1;
    for (int i = 0; i < 5000; ++i) {
        const ShortVector a = randomVector(seed, 32768);
        ASSERT_LE(worstError(makeRotationX(a.x), a, {0}), 0.5);
        ASSERT_LE(worstError(makeRotationY(a.y), a, {1}), 0.5);
        // The transpose of a rotation is its inverse, so transposing the turn by -z must give the
        // turn by z.
        ASSERT_LE(worstError(transposeMatrix(makeRotationZ(-a.z)), a, {2}), 0.5);
        // The combined matrices multiply rounded factors, so they get a wider bound than the
        // single turns.
        ASSERT_LE(worstError(makeRotationMatrix(a), a, {2, 1, 0}), 5);
        ASSERT_LE(worstError(makeRotationMatrixZyx(a), a, {0, 1, 2}), 5);
        ASSERT_LE(worstError(makeRotationMatrixYxz(a), a, {2, 0, 1}), 5);
    }
}

TEST(Matrices, ProductsSaturateWhereScalingWraps)
{
    // A scale of 16384 is 4.0, so the diagonal holds 16384.
    Matrix four = scaleMatrix(kIdentityMatrix, {16384, 16384, 16384});
    four.t = {1, 0x10002, 3};
    // 4 * 4 = 16.0 would be 65536 and is clamped to 32767, while 16384 * 2 = 32768 below wraps to
    // -32768.
    EXPECT_EQ(multiplyMatrix(four, four).m[0][0], 32767);
    EXPECT_EQ(scaleMatrixRows(four, {8192, 0, 0}).m[0][0], -32768);
    // The translation 0x10002 keeps its low 16 bits here and becomes 2.
    EXPECT_EQ(composeMatrix(kIdentityMatrix, four).t, (LongVector{1, 2, 3}));
    EXPECT_EQ(transposeMatrix(four).t, LongVector{});
    // The sums are -9000 * 4 + 1 = -35999 and 65538, which are both clamped, and 4 + 3 = 7.
    EXPECT_EQ(rotateTranslateShort(four, {-9000, 0, 1}), (ShortVector{-32768, 32767, 7}));
}

TEST(Projection, TheDivideIsWithinAPixelAtEveryDepth)
{
    GteContext context{.rotation = kIdentityMatrix, .offsetX = 160 << 16, .offsetY = 112 << 16, .projection = 512};
    // The quotient 512 / z must stay below 2, so the first depth is one more than half of 512.
    for (s32 z = 257; z <= 0xFFFF; ++z) {
        context.rotation.t.z = z;
        const ShortVector vertex = toShortVector({z / 2, -z / 3, 0});
        const ProjectedVertex out = projectVertex(context, vertex);
        ASSERT_FALSE(out.hasError()) << z;
        // Screen positions are rounded down, so half a pixel centres the error before the
        // comparison.
        ASSERT_NEAR(out.x + 0.5, 160 + vertex.x * 512.0 / z, 0.8) << z;
        ASSERT_NEAR(out.y + 0.5, 112 + vertex.y * 512.0 / z, 0.8) << z;
    }
}

TEST(Projection, PointsAtOrBehindTheEyeAreFlagged)
{
    const GteContext context{.rotation = kIdentityMatrix, .projection = 512};
    const ProjectedVertex atTheEye = projectVertex(context, {100, 0, 0});
    EXPECT_EQ(atTheEye.flags, 0x80020000u);
    // The quotient is held at 0x1FFFF, just below 2, which gives 199 and not 200.
    EXPECT_EQ(atTheEye.x, 100 * 0x1FFFF >> 16);
    // The negative depth sets one more flag than depth 0 did; z is clamped to 0 while the view
    // keeps -5.
    const ProjectedVertex behind = projectVertex(context, {0, 0, -5});
    EXPECT_EQ(behind.flags, 0x80060000u);
    EXPECT_EQ(behind.z, 0);
    EXPECT_EQ(behind.view.z, -5);
}

TEST(Projection, ARunOfVerticesGivesWhatEachGivesAloneAsFarAsBothRunsGo)
{
    u32 seed = 7;
    // The second view's translation leaves the quick sum, so its rows are summed term by term.
    for (const s32 depth : {600, 1 << 30}) {
        GteContext context{.rotation = makeRotationMatrix({300, -700, 90}), .offsetX = 160 << 16, .projection = 300};
        context.rotation.t = {-40, 25, depth};
        ASSERT_TRUE(setFogNearFar(context, 500, 4000, 300));
        std::array<ShortVector, 40> vertices{};
        for (ShortVector& vertex : vertices)
            vertex = randomVector(seed, 32768);
        std::array<ProjectedVertex, 41> out{};
        // Marks the two entries past the output span. Vertex 39 exists but has no room in the
        // span, so the run must stop at the shorter of the two.
        out[39].z = out[40].z = 1234;
        projectVertices(context, vertices, std::span(out).first(39));
        for (size_t i = 0; i < 39; ++i) {
            const ProjectedVertex alone = projectVertex(context, vertices[i]);
            EXPECT_EQ(std::tie(out[i].x, out[i].y, out[i].z, out[i].depthCue, out[i].flags, out[i].view),
                      std::tie(alone.x, alone.y, alone.z, alone.depthCue, alone.flags, alone.view))
                << depth << " " << i;
        }
        EXPECT_EQ(out[39].z, 1234);
        EXPECT_EQ(out[40].z, 1234);
    }
}

TEST(Projection, AverageDepthsAreClamped)
{
    // 600 * 1365 / 4096 is 199.95, cut to 199.
    EXPECT_EQ(averageZ3({.zScale3 = 1365}, 100, 200, 300), 199);
    EXPECT_EQ(averageZ3({.zScale3 = -1}, 1, 2, 3), 0);
    // The sum is 2^32, which would wrap to 0 in 32 bits; the clamped maximum shows that it is kept
    // wider.
    EXPECT_EQ(averageZ3({.zScale3 = 4096}, 0xFFFFFFFF, 1, 0), 0xFFFF);
    EXPECT_EQ(averageZ4({.zScale4 = 1024}, 100, 200, 300, 400), 250);
}

TEST(Projection, FogRunsFromNearToFar)
{
    GteContext context{.rotation = kIdentityMatrix, .projection = 512};
    ASSERT_TRUE(setFogNearFar(context, 1000, 3000, 512));
    // A range below 100 returns true even with a zero projection, while a range of 100 is refused.
    // Both calls leave the context as it was, which the values below confirm.
    EXPECT_TRUE(setFogNearFar(context, 1000, 1099, 0));
    EXPECT_FALSE(setFogNearFar(context, 1000, 1100, 0));
    // -1000 * 3000 / 2000 = -1500, and 256 / 512 of that is -750. The other term is 3000 / 2000 *
    // 4096 = 6144.
    EXPECT_EQ(context.depthA, -750);
    EXPECT_EQ(context.depthB, 6144 << 12);
    EXPECT_NEAR(projectVertex(context, {0, 0, 1000}).depthCue, 0, 1);
    EXPECT_NEAR(projectVertex(context, {0, 0, 3000}).depthCue, 4096, 1);
}

} // namespace
} // namespace corvath
