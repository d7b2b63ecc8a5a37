#include "PlatformSupport/GpuTest.h"
#include "Rendering/VramMirror.h"
#include "graphics/vram/Vram.h"

#include <functional>

namespace corvath::test {
namespace {

constexpr int kUpscale = 4;
constexpr int kSide = 16; ///< Texels across and down each test image.

/// A 16 x 16 image of 4-bit texels at unit `x` of row 0.
VramImage fourBitImage(s16 x, const std::function<u16(int, int)>& index, bool markEdges = true)
{
    VramImage image{.rect = {x, 0, kSide / 4, kSide}, .markEdges = markEdges};
    for (int y = 0; y < kSide; ++y) {
        for (int unit = 0; unit < kSide / 4; ++unit) {
            u16 word = 0;
            for (int texel = 0; texel < 4; ++texel)
                word |= index(unit * 4 + texel, y) << (4 * texel);
            image.pixels.push_back(word);
        }
    }
    return image;
}

struct TexelUpscaling : GpuTest {
    void SetUp() override
    {
        GpuTest::SetUp();
        mirror_.emplace();
    }

    /// The upscaled 4-bit indices of the image at unit `x`, row by row.
    std::vector<u8> upscaledImage(const FUpscaledTexels& texels, int x)
    {
        const std::vector<u8> all = texels.FourBit->read<u8>();
        const int width = texels.FourBit->size().width;
        std::vector<u8> image;
        for (int y = 0; y < kSide * kUpscale; ++y) {
            const auto row = all.begin() + y * width + x * 4 * kUpscale;
            image.insert(image.end(), row, row + kSide * kUpscale);
        }
        return image;
    }

    static u8 at(const std::vector<u8>& image, int x, int y) { return image[y * kSide * kUpscale + x]; }

    FVramMirror& mirror() { return *mirror_; }

    Vram vram;

private:
    std::optional<FVramMirror> mirror_; ///< Made once the GPU is there.
};

TEST_F(TexelUpscaling, DiagonalsBecomeSmoothAndOnlyTheImagesOwnIndicesAppear)
{
    // 5 above the anti-diagonal, 7 below it.
    vram.writeImage(fourBitImage(64, [](int x, int y) { return x + y < kSide ? 5 : 7; }));
    mirror().SetKeepChanges(true);
    mirror().FollowVram(vram);
    const std::vector<u8> image = upscaledImage(mirror().AddUpscalePasses(gpu()), 64);

    EXPECT_THAT(image, testing::Each(testing::AnyOf(5, 7)));
    // Enlarged as blocks, the edge would step four pixels every four rows; here no step is wider than two.
    const auto edgeOfRow = [&](int y) {
        int x = 0;
        while (x < kSide * kUpscale && at(image, x, y) == 5)
            ++x;
        return x;
    };
    for (int y = 8; y < kSide * kUpscale - 8; ++y) {
        EXPECT_THAT(edgeOfRow(y + 1) - edgeOfRow(y), testing::AllOf(testing::Ge(-2), testing::Le(0))) << "row " << y;
        EXPECT_EQ(edgeOfRow(y + 4) - edgeOfRow(y), -4) << "row " << y;
    }
    EXPECT_EQ(at(image, 0, 0), 5);
    EXPECT_EQ(at(image, 63, 63), 7);
}

TEST_F(TexelUpscaling, AnImageNeverTakesItsNeighboursTexels)
{
    // The upper half of the left image's last column matches its right neighbour, which would pull the texel below
    // them towards that neighbour.
    const auto left = [](int x, int y) { return x == kSide - 1 && y < kSide / 2 ? 5 : 7; };
    const auto right = [](int, int) { return 5; };
    for (const bool markEdges : {true, false}) {
        SCOPED_TRACE(markEdges ? "with edges" : "without edges");
        vram.writeImage(fourBitImage(64, left, markEdges));
        vram.writeImage(fourBitImage(68, right, markEdges));
        mirror().SetKeepChanges(true);
        mirror().FollowVram(vram);
        const std::vector<u8> image = upscaledImage(mirror().AddUpscalePasses(gpu()), 64);
        // The top right corner of texel (15, 8).
        EXPECT_EQ(at(image, 63, 32), markEdges ? 7 : 5);
        mirror().SetKeepChanges(false);
    }
}

TEST_F(TexelUpscaling, LaterChangesAreEnlargedAndNothingIsMadeWithoutTheEdges)
{
    mirror().FollowVram(vram);
    const FUpscaledTexels none = mirror().AddUpscalePasses(gpu());
    EXPECT_EQ(none.FourBit, nullptr);
    EXPECT_EQ(none.EightBit, nullptr);

    mirror().SetKeepChanges(true);
    mirror().FollowVram(vram);
    const FUpscaledTexels first = mirror().AddUpscalePasses(gpu());
    ASSERT_NE(first.EightBit, nullptr);
    EXPECT_EQ(first.FourBit->size(), (platform::Size{16384, 2048}));
    EXPECT_EQ(first.EightBit->size(), (platform::Size{8192, 2048}));
    EXPECT_THAT(upscaledImage(first, 512), testing::Each(0));

    vram.writeImage(fourBitImage(512, [](int, int) { return 9; }));
    mirror().FollowVram(vram);
    const FUpscaledTexels later = mirror().AddUpscalePasses(gpu());
    EXPECT_EQ(later.FourBit, first.FourBit);
    EXPECT_THAT(upscaledImage(later, 512), testing::Each(9));
    // As 8-bit texels the same words read 0x99 twice.
    const std::vector<u8> bytes = later.EightBit->read<u8>();
    EXPECT_EQ(bytes[512 * 2 * kUpscale], 0x99);
}

} // namespace
} // namespace corvath::test
