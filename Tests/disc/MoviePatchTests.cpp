/*
 * Writes PPF patches into a temporary folder, opens them with openMoviePatch and checks what they
 * change. The results are compared with the same records copied into a plain buffer, with a disc
 * that has the patch laid over a range of sectors, and with the expected error sentences. Opening
 * and checkRecords are separate steps, so the fixture asks both for a fault. Each open writes to
 * the same file name, so a test is done with one patch before it opens the next.
 */
#include "Formats/PpfWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "disc/SmallDisc.h"
#include "disc/overlays/MoviePatch.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using sample::writePpf;

class MoviePatches : public testing::Test {
protected:
    Result<std::shared_ptr<const MoviePatch>> open(ByteSpan file)
    {
        return openMoviePatch(folder.write("a.ppf", file));
    }

    /// What opening or indexing says, without the path.
    std::string faultOf(ByteSpan file)
    {
        const auto patch = open(file);
        const std::string sentence = patch.failed() ? patch.error() : (*patch)->checkRecords().error();
        return sentence.substr(0, sentence.find(": " + folder.path().string()));
    }

    TemporaryFolder folder;
};

TEST_F(MoviePatches, GiveWhatPatchingTheImageWould)
{
    // Over a megabyte of records, so that both read-ahead windows move, and some cross a sector's end.
    Bytes expected(400 * 2352);
    sample::PpfPatch patch{.withUndo = true, .fileId = "about"};
    // Records are 100 to 250 bytes long and start 256 apart, so they ascend without overlapping.
    // The first, at 2345, has 180 bytes: 7 end sector 0 and 173 open sector 1.
    for (size_t offset = 2345; offset + 255 < expected.size(); offset += 256) {
        patch.records.push_back({offset, patternedBytes(100 + offset % 151, offset / 256)});
        std::ranges::copy(patch.records.back().data, &expected[offset]);
    }
    const auto opened = open(writePpf(patch)).value();
    Bytes patched(expected.size());
    for (u32 sector = 0; sector < 400; ++sector)
        ASSERT_TRUE(opened->readSector(sector, std::span(patched).subspan(sector * 2352, 2352)));
    EXPECT_TRUE(patched == expected);
}

TEST_F(MoviePatches, ApplyOnlyToStreamedSectorsInTheirRange)
{
    DiscImage disc = smallDisc().open().image;
    const auto patch =
        open(writePpf({{{2 * 2352 + 24, {7}}, {3 * 2352 + 17, {9}}, {3 * 2352 + 24, {8}}, {4 * 2352 + 24, {7}}}}));
    // The end of the range is exclusive: sector 4 has a record too but keeps its 0. Byte 24 of a
    // raw sector opens its data, and byte 17 is the channel in its subheader.
    disc.setMoviePatch(*patch, 3, 4);
    EXPECT_EQ(disc.sectorData(2)->front(), 0);
    EXPECT_EQ(disc.sectorData(3)->front(), 8);
    EXPECT_EQ(disc.sectorData(4)->front(), 0);
    EXPECT_EQ(disc.sectorHeader(3)->channel, 9);
    EXPECT_EQ(disc.readRawSector(3)->at(24), 8);
    EXPECT_EQ(disc.readSectors(3, 1)->front(), 0);
}

TEST_F(MoviePatches, AreMatchedToTheirDiscByTheValidationBlock)
{
    const Bytes raw = smallDisc().build().image;
    const DiscImage disc = makeDiscImage(sample::makeMemorySource(raw), 2352, 0);
    // 0x9320 is 16 * 2352 + 32, so the 1024 bytes lie inside sector 16, where ISO 9660 puts its
    // first volume descriptor.
    const auto patch = open(writePpf({.validationBlock = Bytes(&raw[0x9320], &raw[0x9320 + 1024])})).value();
    EXPECT_TRUE(patch->matchesImage(disc));
    EXPECT_FALSE(patch->matchesImage(smallDisc(2).open().image));
    EXPECT_FALSE(patch->matchesImage(makeDiscImage(sample::makeMemorySource(sample::dataOnlyImage(raw)), 2048, 0)));
    EXPECT_TRUE(open(writePpf({})).value()->matchesImage(disc));
}

TEST_F(MoviePatches, DamageEndsInASentence)
{
    const Bytes sound = writePpf({.records = {{5, {1, 2, 3}}, {2350, {4, 5, 6}}}, .withUndo = true, .fileId = "about"});
    const auto changed = [&](size_t offset, u8 value) {
        Bytes file = sound;
        file[offset] = value;
        return file;
    };
    EXPECT_EQ(faultOf(sound), "");
    EXPECT_EQ(faultOf(changed(5, 1)), "not a PPF 3.0 patch");
    EXPECT_EQ(faultOf(changed(56, 1)), "a PPF patch of another kind of image than a plain one");
    EXPECT_EQ(faultOf(changed(57, 1)), "a PPF patch cut short");
    EXPECT_EQ(faultOf(changed(sound.size() - 1, 1)), "a PPF patch's FILE_ID.DIZ is malformed");
    // The first record fills bytes 60 to 74: 8 of offset, 1 of length, 3 of data and 3 of undo.
    // The cuts fall in its offset, in its data and before its last undo byte.
    for (const size_t length : {64, 70, 74})
        EXPECT_EQ(faultOf(ByteSpan(sound).first(length)), "a PPF patch cut short") << length;
    // The first record covers 9 and 10, so one that starts at 10 overlaps it, and that counts as
    // out of order.
    EXPECT_EQ(faultOf(writePpf({{{9, {1, 2}}, {10, {3}}}})), "a PPF patch's records are out of order");
    EXPECT_EQ(faultOf(writePpf({{{~u64{0}, {1, 2}}}})), "a PPF patch's record lies outside any disc");
    EXPECT_THAT(openMoviePatch(folder / "none").error(), testing::StartsWith("cannot open a movie patch: "));

    const auto read = [&](const Bytes& file) {
        const auto patch = open(file);
        Bytes sector(2352);
        return patch.ok() && (*patch)->readSector(0, sector) && (*patch)->readSector(1, sector);
    };
    EXPECT_GT(forEachMutation(sound, read), 0);
}

} // namespace
} // namespace corvath::test
