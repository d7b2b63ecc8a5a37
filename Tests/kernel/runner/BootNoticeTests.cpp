/*
 * Builds boot notice pictures in memory, packs them into an executable or a disc file, and checks
 * what the notice reader accepts and how the result plays. A notice is stepped once a frame with
 * the held buttons and then drawn, until step returns false. Two sources are covered: the
 * executable's own 256 x 48 picture and a translation's 320 x 224 pictures.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/TimWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "kernel/overlays/BootNotice.h"

namespace corvath::test {
namespace {

constexpr Colour15 kInk = 0x1234;

/// Filled with index 1.
Bytes packedPicture(int width, int height, size_t colours)
{
    // The colour count picks the depth: 16 gives four-bit pixels and 256 gives eight-bit ones.
    const sample::IndexedPicture picture(width, height, std::vector<Colour15>(colours, kInk), 1);
    return sample::packLzss(sample::writeTim(picture, 0, 0, {}));
}

Result<BootNotice> readOwnNotice(const Bytes& packed)
{
    // The header stays zeroed, and the packed picture follows it directly, so it sits at the
    // image's load address.
    ExeImage executable{Bytes(kExeHeaderSize), 0, 0, 0x8004EABC, static_cast<u32>(packed.size())};
    executable.bytes.insert(executable.bytes.end(), packed.begin(), packed.end());
    return readBootNotice(executable, {}, {});
}

/// The file is the translation's picture `number`.
sample::OpenedDisc translatedDisc(const Bytes& file, u32 number)
{
    sample::DiscBuilder builder;
    builder.executable().place("the mark", 0x80019D6C, std::array<u32, 1>{0x08013AAF});
    // The executable's own notice is valid here too, so a test that sees the translation's
    // picture, or its error, knows that the translation was preferred.
    builder.executable().place("the notice", 0x8004EABC, packedPicture(256, 48, 16));
    builder.addFile(4, 20, file);
    sample::OpenedDisc disc = builder.open();
    // Pictures count from 1, so the base lies number - 1 records before the file: 11 before it for
    // picture 12.
    disc.index.recordBase = disc.index.find(4, 20) - disc.index.records.data() - (number - 1);
    return disc;
}

TEST(BootNotice, FadesInAndOutAndRunsOutAt143)
{
    BootNotice notice = readOwnNotice(packedPicture(256, 48, 16)).value();
    EXPECT_EQ(notice.vram.pixel(1, 240), kInk);
    // At four bits a pixel, 256 pixels fill 64 words, so this is the picture's last word, holding
    // four pixels of index 1.
    EXPECT_EQ(notice.vram.pixel(640 + 63, 47), 0x1111);

    std::vector<ScreenQuad> quads(1);
    notice.draw(quads);
    EXPECT_TRUE(quads.empty());

    // The level is (count - 1) x 8 up to 120 at count 16, holds there, touches 128 at 127, then
    // falls as (143 - count) x 8.
    std::map<s32, int> levels;
    while (notice.step(GameButton::Start)) {
        notice.draw(quads);
        levels[notice.count] = quads.at(0).vertices[0].colour.r;
    }
    EXPECT_EQ(notice.count, 143);
    for (const auto& [count, level] :
         {std::pair{1, 0}, {2, 8}, {16, 120}, {126, 120}, {127, 128}, {128, 120}, {142, 8}})
        EXPECT_EQ(levels[count], level) << count;
    EXPECT_EQ(quads[0].vertices[3].x, 288);
    EXPECT_EQ(quads[0].vertices[3].y, 136);
    EXPECT_EQ(quads[0].texture->page, decodeTexturePage(10));
}

TEST(BootNotice, RefusesPicturesOfAnotherForm)
{
    EXPECT_EQ(readOwnNotice(Bytes(3)).error(), "the executable does not carry the boot notice");
    EXPECT_EQ(readOwnNotice(packedPicture(256, 47, 16)).error(), "the boot notice's picture is not 256 x 48");
    const Bytes direct = sample::writeTim(16, {}, {{0, 0, 2, 1}, {1, 2}});
    EXPECT_EQ(readOwnNotice(sample::packLzss(direct)).error(), "the boot notice's picture has no CLUT");

    const Bytes tim = sample::writeTim(sample::IndexedPicture(256, 48, {0, kInk}), 0, 0, {});
    // The bytes are changed before packing, so the packing itself stays sound and the damage
    // reaches the picture's reader.
    const auto reads = [](const Bytes& bytes) { return readOwnNotice(sample::packLzss(bytes)).ok(); };
    EXPECT_GT(forEachMutation(tim, reads, {.cases = 80, .focusLength = 64}), 0);

    sample::OpenedDisc disc = translatedDisc(packedPicture(320, 224, 16), 12);
    EXPECT_EQ(readBootNotice(disc.executable, disc.image, disc.index).error(),
              "the translation's picture 12 is not an 8-bit 320 x 224");
    EXPECT_EQ(readTranslationPicture(disc.image, disc.index, 5000).error(),
              "the disc lacks the translation's picture 5000");
    disc.index.recordBase.reset();
    EXPECT_EQ(readTranslationNotice(disc.image, disc.index).error(), "the disc lacks the translation's picture 13");
}

TEST(BootNotice, ATranslationShowsItsOwnOnTwoPages)
{
    const sample::OpenedDisc disc = translatedDisc(packedPicture(320, 224, 256), 12);
    BootNotice notice = readBootNotice(disc.executable, disc.image, disc.index).value();
    while (notice.step({})) {
    }
    EXPECT_EQ(notice.count, 361);
    ASSERT_EQ(notice.parts.size(), 2u);
    // A page reaches 256 pixels across, so the 320 are split into 256 and 64. At eight bits, 256
    // pixels take 128 words, which is two page steps: 138, then 140.
    EXPECT_EQ(notice.parts[0].texture.page, decodeTexturePage(138));
    EXPECT_EQ(notice.parts[1].texture.page, decodeTexturePage(140));
    EXPECT_EQ(notice.parts[1].area, (PixelRect{256, 8, 64, 224}));
}

TEST(BootNotice, TheFieldsPictureWaitsForANewPress)
{
    const sample::OpenedDisc disc = translatedDisc(packedPicture(320, 224, 256), 13);
    BootNotice notice = readTranslationNotice(disc.image, disc.index).value();
    for (int frame = 0; frame < 200; ++frame)
        notice.step(GameButtons::fromBits(0x0020));
    EXPECT_EQ(notice.endCount, 184);

    // The button held for 200 frames counted for nothing. Release is step 201 and the new press
    // step 202, and the notice ends 17 steps later. The limit of 1000 stops the loop if the end is
    // not reached.
    notice.step({});
    notice.step(GameButtons::fromBits(0x0020));
    while (notice.step({}) && notice.count < 1000) {
    }
    EXPECT_EQ(notice.count, 202 + 17);
}

} // namespace
} // namespace corvath::test
