/*
 * Checks how a folder of replacement pictures is indexed by file name, matched to an upload in
 * VRAM and composed into a picture for a texture page. Apart from the test of names alone, a test
 * writes an upload to the fixture's VRAM, derives from it the file name that a picture needs, puts
 * a PNG of that name in the temporary folder, then configures the packs and looks the page up. The
 * order matters: the name comes from VRAM as it stands, and the folder has to be filled before it
 * is scanned.
 */
#include "Platform/Image/ImageFile.h"
#include "PlatformSupport/CapturedLog.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Support/Mutation.h"
#include "Support/TestFiles.h"
#include "base/Sha1.h"
#include "graphics/vram/Vram.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty;

/// Every pixel the same.
Bytes pngOf(platform::Size size, std::array<u8, 4> pixel)
{
    std::vector<std::uint8_t> rgba;
    for (size_t i = 0; i < size.area(); ++i)
        rgba.insert(rgba.end(), pixel.begin(), pixel.end());
    return *platform::encodePng(size, rgba);
}

struct BeetlePackTest : testing::Test {
    BeetlePackTest()
    {
        VramImage palette{.rect = {0, 480, 16, 1}};
        // Sixteen different words, 0x8000 to 0x800F. The uploads use index 1 throughout, so their
        // one colour is 0x8001.
        for (u16 i = 0; i < 16; ++i)
            palette.pixels.push_back(0x8000 | i);
        vram.writeImage(palette);
    }

    // The default mask has all eight category bits set. Waiting for the index here lets a test
    // read it, and the scan's warnings, straight afterwards.
    void configure(u8 categories = 255)
    {
        packs.Configure({folder.path(), true, false, categories});
        packs.WaitForTexturePackIndex();
    }

    /// A 4-bit upload of `units` x `rows` at unit 64, whose picture in the pack is named as it should be.
    std::string uploadNamed(s16 units, s16 rows, SourceKind kind = SourceKind::Unspecified)
    {
        vram.writeImage({.rect = {64, 0, units, rows},
                         .pixels = std::vector<u16>(size_t(units) * rows, 0x1111),
                         .sourceKind = kind});
        // Key and hash come from the same VRAM that is looked up later, so no test holds a fixed
        // hash. Taking element 0 needs the upload to lie within the page.
        const TextureSourcePiece piece = findTextureSources(vram, page())[0];
        char name[32];
        std::snprintf(name, sizeof name, "%08x-%08x.png", piece.UploadKey, piece.PaletteHash);
        return name;
    }

    static TextureRef page() { return makePageTextureRef(encodeTextureFlags({64, 0, TexelDepth::Bits4}, {0, 480})); }

    // The first lookup starts the load and the second, after the wait, collects the result. If the
    // first is not pending the answer is an empty lookup, whose null picture the tests check for.
    FTexturePackLookup find(u64 budget = FTexturePacks::kPixelBudget)
    {
        const TextureRef texture = page();
        const TextureKey key = vram.textureKey(texture);
        if (!packs.FindBeetlePackPicture(vram, texture, key, budget).bPending)
            return {};
        EXPECT_TRUE(packs.WaitForTexturePackLoads(-1));
        return packs.FindBeetlePackPicture(vram, texture, key, budget);
    }

    std::vector<std::string> warnings() { return log.take(platform::LogLevel::Warning); }

    CapturedLog log;
    TemporaryFolder folder;
    Vram vram;
    // Declared last and so destroyed first, while the VRAM, the folder and the log still exist.
    FTexturePacks packs;
};

TEST_F(BeetlePackTest, PicturesAreNamedByTwoHexNumbersAndTheShallowestWins)
{
    // Two names count: 1a2b3c4d-00ff00ff, and 0-0, which stands at two depths. The others have a
    // third part, nine digits, no second number, or a folder of whole pages.
    for (const char* name : {"1a2b3c4d-00ff00ff.png", "b/c/0-0.bmp", "a/0-0.png", "1a2b3c4d-00ff00ff-2.png",
                             "123456789-1.png", "1a2b3c4d.png", "GAME-texture-replacements-pages/1-2.png"})
        folder.write(name, "x");
    for (int i = 0; i < 10; ++i)
        folder.write(std::to_string(i) + "-1.webp", "x");
    configure();
    EXPECT_THAT(warnings(),
                ElementsAre("10 texture pack pictures are WEBP or DDS, which are not read: convert them to PNG",
                            HasSubstr("1 texture pack pictures name whole VRAM pages")));
    EXPECT_EQ(packs.Index().BeetlePack.Size(), 2u);
    EXPECT_THAT(log.take(platform::LogLevel::Log),
                testing::Contains("Texture pack pictures found: 2, and 1 more of the same names in folders farther in, "
                                  "not used"));
}

TEST_F(BeetlePackTest, DamagedNamesAreReadOrLeftOut)
{
    const std::string name = uploadNamed(64, 256);
    const auto scan = [&](ByteSpan bytes) {
        // Without this a picture left from one damaged name would answer for the next.
        fs::remove_all(folder / "pack");
        const std::optional<std::string> damaged = fileNameOf(bytes);
        if (!damaged)
            return false;
        folder.write(fs::path("pack") / *damaged, pngOf({64, 64}, {200, 100, 50, 255}));
        configure();
        const FTexturePicturePtr composed = find().Picture;
        EXPECT_TRUE(!composed || composed->Rgba.size() <= FTexturePacks::kPixelBudget * 4);
        return !packs.Index().BeetlePack.Empty();
    };
    // The undamaged name has to be found first, or a damaged one being left out would prove
    // nothing.
    ASSERT_TRUE(scan(asBytes(name)));
    forEachMutation(asBytes(name), scan, {.cases = 200, .seed = 9});
    warnings();
}

TEST_F(BeetlePackTest, APictureOverAnUploadComposesAtItsScaleWithinTheBudget)
{
    // 64 units of four texels by 256 rows are 256 x 256 texels, so this picture has a scale of 2.
    folder.write(uploadNamed(64, 256), pngOf({512, 512}, {200, 100, 50, 255}));
    configure();
    const FTexturePicturePtr composed = find().Picture;
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(composed->Width, 512);
    EXPECT_EQ(composed->Height, 512);
    EXPECT_TRUE(composed->bComposed);
    EXPECT_EQ((std::array{composed->Rgba[0], composed->Rgba[1], composed->Rgba[2], composed->Rgba[3]}),
              (std::array<u8, 4>{200, 100, 50, 255}));

    configure(0xFD); // Anew, with a mask that still lets in uploads of no particular kind.
    // At scale 2 the page takes 512 x 512 = 262144 pixels, more than the 200000 allowed, so it
    // falls to scale 1 and a width of 256.
    const FTexturePicturePtr smaller = find(200000).Picture;
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller->Width, 256);
}

TEST_F(BeetlePackTest, PackAlphaIsWholeOrHalfAndASmallPictureKeepsTheGamesTexels)
{
    folder.write(uploadNamed(64, 256), pngOf({256, 256}, {10, 20, 30, 100}));
    configure();
    const FTexturePicturePtr composed = find().Picture;
    EXPECT_EQ(composed->Rgba[3], 128);

    Vram second;
    // Drops the first upload and the palette together, so the first picture has nothing left to
    // match. The next name is derived from the new contents.
    vram = second;
    const std::string name = uploadNamed(128, 128, SourceKind::Scenery);
    folder.write(name, pngOf({100, 100}, {1, 1, 1, 0}));
    configure(0x7F); // Anything new makes the folder be read again.
    EXPECT_EQ(find().Picture, nullptr);
    EXPECT_THAT(warnings(),
                ElementsAre(HasSubstr("Texture pack picture is smaller than its upload's 128 x 128 units: ")));

    // With its category off the upload is not even matched.
    configure(255 & ~(1 << int(SourceKind::Scenery)));
    EXPECT_FALSE(packs.FindBeetlePackPicture(vram, page(), 0, FTexturePacks::kPixelBudget).bPending);
    EXPECT_THAT(warnings(), IsEmpty());
}

} // namespace
} // namespace corvath::test
