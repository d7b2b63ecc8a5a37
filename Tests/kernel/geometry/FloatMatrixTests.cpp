/*
 * Checks floating-point matrices built from fixed-point ones: applying, multiplying, inverting and
 * blending them. Two scaled and turned placements and one point serve most tests, and results are
 * compared by the distance between points, as rounding rules out exact equality after several
 * steps.
 */
#include "kernel/geometry/FloatMatrix.h"
#include "kernel/geometry/Matrix.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

FloatMatrix placed(const ShortVector& angles, const LongVector& scale, const LongVector& position)
{
    return toFloatMatrix({scaleMatrix(makeRotationMatrix(angles), scale).m, position});
}

const FloatMatrix kFirst = placed({100, 200, 300}, {4096, 8192, 2048}, {10, -20, 30});
const FloatMatrix kSecond = placed({150, 400, 200}, {8192, 4096, 4096}, {-50, 60, 70});
constexpr FloatVector kPoint{3, -5, 7};

TEST(FloatMatrix, AppliesWhatTheFixedMatrixDoes)
{
    const FloatMatrix matrix = toFloatMatrix({makeRotationZ(1024).m, {1, 2, 3}});
    // A quarter turn about z takes (3, -5) to (5, 3); the translation then gives (6, 5, 10).
    EXPECT_EQ(matrix.apply(kPoint), (FloatVector{6, 5, 10}));
    EXPECT_EQ(matrix.toTransform().rows[0], (std::array<float, 4>{0, -1, 0, 1}));
    EXPECT_EQ(matrix.toTransform().apply(kPoint), matrix.apply(kPoint));
    EXPECT_EQ(FloatTransform{}.apply(kPoint), kPoint) << "the identity until set";
    EXPECT_LT(length(multiplyFloatMatrices(kFirst, kSecond).apply(kPoint) - kFirst.apply(kSecond.apply(kPoint))), 1e-4);
}

TEST(FloatMatrix, InvertsUnlessFlat)
{
    FloatMatrix inverse;
    ASSERT_TRUE(kFirst.invert(inverse));
    EXPECT_LT(length(inverse.apply(kFirst.apply(kPoint)) - kPoint), 1e-4);

    // The output starts as a known matrix to show that a failed inversion does not write to it.
    FloatMatrix flat = kFirst, untouched = kSecond;
    flat.m[1] = {};
    EXPECT_FALSE(flat.invert(untouched));
    EXPECT_EQ(untouched, kSecond);
    EXPECT_EQ(computeInterpolationCorrection(flat, flat, 0.5f), FloatTransform{});
}

TEST(FloatMatrix, BlendsLengthsApartFromDirections)
{
    FloatMatrix blend;
    ASSERT_TRUE(interpolateFloatMatrix({}, placed({0, 0, 1024}, {8192, 4096, 4096}, {10, 0, 0}), blend, 0.5f));
    // Lengths 1 and 2 blend to 1.5. Averaging the perpendicular columns directly would give about
    // 1.12.
    EXPECT_NEAR(length(blend.column(0)), 1.5, 1e-6);
    EXPECT_NEAR(length(blend.column(1)), 1, 1e-6);
    EXPECT_EQ(blend.t, (FloatVector{5, 0, 0}));
}

TEST(FloatMatrix, TheCorrectionCarriesPointsBackUnlessAnAxisFlipped)
{
    const FloatVector now = kSecond.apply(kPoint);
    EXPECT_LT(length(computeInterpolationCorrection(kFirst, kSecond, 0).apply(now) - kFirst.apply(kPoint)), 1e-3);
    EXPECT_LT(length(computeInterpolationCorrection(kFirst, kSecond, 1).apply(now) - now), 1e-3);
    // One unit past a right angle, the old and new axes point apart, and the correction falls back
    // to the identity.
    EXPECT_EQ(computeInterpolationCorrection({}, toFloatMatrix(makeRotationY(1025)), 0.5f), FloatTransform{});
}

} // namespace
} // namespace corvath
