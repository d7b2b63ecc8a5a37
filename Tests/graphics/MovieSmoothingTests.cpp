/*
 * Checks the smoothing of block edges on a made-up picture, first on one row of samples and then
 * on whole planes. The planes are computed from their coordinates alone, so a second call with the
 * same size gives the unsmoothed original to compare with.
 */
#include "base/Crc32.h"
#include "graphics/movie/MovieSmoothing.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using Samples = std::vector<s16>;

/// Blocks of different levels on a slope, noisier toward the bottom.
Samples blockyPlane(int width, int height)
{
    Samples plane;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane.push_back(static_cast<s16>((x / 8 * 7 + y / 8 * 3) % 5 * 20 + x * 20 - 300 +
                                             (x * x * 31 + y * 17 + x * y * 7) % (4 + y * 3)));
    return plane;
}

MoviePicturePlanes blockyPicture(int width, int height)
{
    const Samples half = blockyPlane(width / 2, height / 2);
    return {width, height, blockyPlane(width, height), half, half, 3};
}

u32 crcOf(const Samples& plane)
{
    // Negative samples wrap to 16 bits, so -1 counts as 0xFFFF.
    return crc32Words(std::vector<u16>(plane.begin(), plane.end()));
}

TEST(MovieSmoothing, AStepIsSmoothedOnlyWhenTheQuantiserExplainsIt)
{
    const Samples step{0, 0, 0, 0, 0, 48, 48, 48, 48, 48};
    Samples row = step;
    deblockEdge(row.data(), 1, 16);
    EXPECT_EQ(row, step);
    // The edge lies between the fifth and sixth sample. The step of 48 stays at quantiser 16 and
    // becomes a symmetric ramp at 32: samples at equal distance from the edge add up to 48.
    deblockEdge(row.data(), 1, 32);
    EXPECT_EQ(row, (Samples{0, 3, 6, 12, 18, 30, 36, 42, 45, 48}));
}

TEST(MovieSmoothing, AWholePictureMatchesAnIndependentCalculation)
{
    MoviePicturePlanes picture = blockyPicture(32, 32);
    smoothMoviePicture(picture);
    EXPECT_EQ(crcOf(picture.luma), 0x4e6e852cu);
    EXPECT_EQ(crcOf(picture.cb), 0x432722d4u);
    EXPECT_EQ(picture.cr, picture.cb);
}

TEST(MovieSmoothing, APictureOfPartialBlocksIsLeftAlone)
{
    // 24 rows are three whole luma blocks, but the halved chroma has 12 rows, a block and a half.
    for (const auto& [width, height] : {std::pair(36, 32), std::pair(32, 24)}) {
        MoviePicturePlanes picture = blockyPicture(width, height);
        smoothMoviePicture(picture);
        EXPECT_EQ(picture.luma, blockyPlane(width, height));
    }
}

} // namespace
} // namespace corvath::test
