/*
 * Writes translation packs and movie patches into a temporary mod folder, assembles a set of small
 * discs with them, and reads the discs back. The settings choose a variant of each file and which
 * movie patch is used. The discs live through a whole test while assemble scans the folder anew,
 * so a second assembly must also undo what the first one did. Further tests cover broken packs,
 * failures halfway through the discs, and the list of expansion folders.
 */
#include "Formats/PpfWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "disc/SmallDisc.h"
#include "disc/identity/DiscSet.h"
#include "kernel/settings/ModSettings.h"
#include "mods/DiscSetAssembly.h"
#include "mods/ModList.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using enum DiscRelease;
using testing::ElementsAre;

// Six variant bits, 1 to 32, all set. Subtracting one of them leaves that variant out, as in 63 -
// 8 = 55.
constexpr u32 kEveryVariant = 63;

/// File 1 of directory 4 on a small disc 1.
constexpr u16 kFileRecord = 383;

struct PackedFile {
    u16 record;
    u32 variants;
    Bytes bytes;
};

// Writes a 16-byte header that starts with the number of files, then one 16-byte entry per file (2
// + 4 + 4 + 4 bytes and 2 of filler), then the contents in the same order. Offsets count from the
// start of the pack: with two files the first content begins at 16 + 32 = 48.
Bytes writePack(const std::vector<PackedFile>& files)
{
    ByteWriter out;
    out.array<u32>(std::array<u32, 4>{static_cast<u32>(files.size()), 1, 0, 0});
    size_t offset = 16 + 16 * files.size();
    for (const PackedFile& file : files) {
        out.write<u16>(file.record);
        out.write<u32>(offset);
        out.write<u32>(file.bytes.size());
        out.write<u32>(file.variants);
        out.fill(2);
        offset += file.bytes.size();
    }
    for (const PackedFile& file : files)
        out.bytes(file.bytes);
    return out.take();
}

class Translation : public testing::Test {
protected:
    Translation()
    {
        settings.italian.enabled = true;
        sample::DiscBuilder undub = smallDisc();
        undub.setExecutable("SLUS_081.52", "executable.usa.undub.disc1");
        discs.add(UsaDisc1, {smallDisc(1).open().image});
        discs.add(UsaDisc2, {smallDisc(2).open().image});
        discs.add(UsaUndubDisc1, {undub.open().image});

        // This executable comes from a differently filled disc, so its own file index does not fit
        // the small discs. The byte 42 marks it as the translated one.
        sample::DiscBuilder translated;
        translated.executable().place("a mark", 0x80019000, Bytes{42});
        translated.addFile(4, 1, {1});
        executable = translated.build().executable;
    }

    Outcome assemble()
    {
        ContentMods mods = findContentMods(folder.path(), {});
        return assembleDiscSet(discs, mods, settings);
    }

    // The kind of movies and the disc are told by the ending of the description, not by the file
    // name.
    void writeMoviePatch(const std::string& name, const std::string& ending,
                         std::vector<sample::PpfRecord> records = {})
    {
        folder.write(name, sample::writePpf({records, "Tessarine: Traduzione filmati " + ending}));
    }

    // One index serves for the discs of the set, since file 1 of directory 4 has the same place on
    // each. A replaced file gives its new bytes, otherwise the 3000 original ones come back.
    Bytes fileOf(DiscRelease release) { return discs.find(release)->readFileExact(*index.find(4, 1)).value(); }

    TemporaryFolder folder;
    DiscSet discs;
    ModSettings settings;
    Bytes executable;
    const DiscFileIndex index = smallDisc().open().index;
};

TEST_F(Translation, ReplacesTheFilesOfTheChosenVariant)
{
    // Masks 21 (1 + 4 + 16) and 37 (1 + 4 + 32) lie within 55, so the first entry for record 383
    // fits wherever the other two do, and still the later one must be used. Disc 2 gets its file
    // through record 383 + 5 = 388.
    folder.write("it/a.XPT", writePack({{22, kEveryVariant, executable},
                                        {kFileRecord, kEveryVariant - 8, {1}},
                                        {kFileRecord, 1 + 4 + 16, {2}},
                                        {kFileRecord, 1 + 4 + 32, {3}},
                                        {kFileRecord + 5, 2 + 8 + 16, {4}},
                                        {4, kEveryVariant, {5}},
                                        {9999, kEveryVariant, {6}}}));
    ASSERT_OK(assemble());
    EXPECT_EQ(fileOf(UsaDisc1), Bytes{1});
    EXPECT_EQ(fileOf(UsaDisc2), Bytes{4});
    EXPECT_EQ(fileOf(UsaUndubDisc1), patternedBytes(3000));
    for (const DiscRelease release : {UsaDisc1, UsaDisc2}) {
        const ExeImage booted = loadBootExecutable(*discs.find(release)).value();
        EXPECT_THAT(booted.bytesAt(0x80019000, 1), ElementsAre(42));
        // The translated executable must carry the index of the disc it boots from, or the game
        // would look for files in the wrong sectors.
        EXPECT_EQ(readDiscFileIndex(booted, {})->records[kFileRecord], *index.find(4, 1));
    }

    settings.italian.japaneseVoices = true;
    ASSERT_OK(assemble());
    EXPECT_EQ(fileOf(UsaDisc1), Bytes{2});
    settings.italian.japaneseCommands = true;
    ASSERT_OK(assemble());
    EXPECT_EQ(fileOf(UsaDisc1), Bytes{3});
    // Assembling without the translation has to take the earlier replacements off again.
    settings.italian.enabled = false;
    ASSERT_OK(assemble());
    EXPECT_EQ(fileOf(UsaDisc1), patternedBytes(3000));
}

TEST_F(Translation, KeepsTheContentModOffEveryDisc)
{
    folder.write("it/a.xpt", writePack({{22, kEveryVariant, executable}}));
    // An empty file is enough here: the folder bug_fix1 must exist for the mod's layout to be
    // recognised.
    folder.write("QUILLMARK/gamefiles/bug_fix1/0001", "");
    folder.write("QUILLMARK/gamefiles/script1/0383", Bytes{7});
    settings.quillmark.enabled = true;
    ASSERT_OK(assemble());
    EXPECT_EQ(fileOf(UsaDisc1), patternedBytes(3000));
    // The undubbed disc gets no translation, yet the content mod stays off it as well while the
    // translation is enabled.
    EXPECT_EQ(fileOf(UsaUndubDisc1), patternedBytes(3000));
    settings.italian.enabled = false;
    ASSERT_OK(assemble());
    EXPECT_EQ(fileOf(UsaDisc1), Bytes{7});
    EXPECT_EQ(fileOf(UsaUndubDisc1), Bytes{7});
}

TEST_F(Translation, PatchesTheMoviesThatTheSettingAsksFor)
{
    const u32 sector = index.movieExtent(0)->firstSector;
    const auto firstByte = [&] { return discs.find(UsaDisc1)->sectorData(sector)->front(); };
    // User data starts 24 bytes into a raw 2352-byte sector, after sync, header and subheader, so
    // this is the byte that firstByte reads.
    const u64 offset = sector * 2352 + 24;
    folder.write("it/a.xpt", writePack({{22, kEveryVariant, executable}}));
    writeMoviePatch("it/a.ppf", "audio jap CD3", {{offset, {1}}});
    // Both b and c are for disc 1, and the first by name wins. The upper-case extension and the
    // trailing blanks must not matter.
    writeMoviePatch("it/b.PPF", "CD1  ", {{offset, {2}}});
    writeMoviePatch("it/c.ppf", "CD1", {{offset, {3}}});
    ASSERT_OK(assemble());
    EXPECT_EQ(firstByte(), 2);
    EXPECT_FALSE(discs.find(UsaDisc2)->moviePatch);

    settings.italian.movies = ItalianMovies::Japanese;
    ASSERT_OK(assemble());
    // The one patch with Japanese audio so far is for CD3, so disc 1 shows its original byte
    // again.
    EXPECT_EQ(firstByte(), 0);
    writeMoviePatch("it/d.ppf", "audio jap CD1", {{offset, {4}}});
    ASSERT_OK(assemble());
    EXPECT_EQ(firstByte(), 4);

    // Offset 0 after a higher offset breaks the ascending order. The failed assembly must leave
    // neither the old movie patch on disc 1 nor replaced files on disc 2.
    writeMoviePatch("it/d.ppf", "audio jap CD1", {{offset, {4}}, {0, {4}}});
    EXPECT_EQ(assemble().error(), concat("a PPF patch's records are out of order: ", folder / "it/d.ppf"));
    EXPECT_EQ(firstByte(), 0);
    EXPECT_FALSE(discs.find(UsaDisc2)->modFiles);
}

TEST_F(Translation, KnowsAMoviePatchByItsDescriptionAlone)
{
    folder.write("it/a.xpt", writePack({{22, kEveryVariant, executable}}));
    Bytes patch = sample::writePpf({{}, "Tessarine: Traduzione filmati CD2"});
    // Changes the last character of the "PPF30" mark, so the scan still lists the patch by its
    // description and applying it fails.
    patch[4] = '1';
    const auto path = folder.write("it/a.ppf", patch);
    EXPECT_EQ(scanItalianPatches(folder.path())->movies[2].path, path);
    EXPECT_EQ(assemble().error(), concat("not a PPF 3.0 patch: ", path));
    // Mark, method byte and description take 5 + 1 + 50 = 56 bytes. With 55 the description is
    // incomplete, so the file is ignored and causes no error.
    folder.write("it/a.ppf", ByteSpan(patch).first(55));
    EXPECT_OK(assemble());
}

TEST_F(Translation, NeedsAnExecutableWithAFileIndex)
{
    folder.write("it/a.xpt", writePack({{22, kEveryVariant - 8, executable}}));
    EXPECT_EQ(assemble().error(), "the Italian translation's patch has no executable for disc 2");
    // Disc 1 is handled before disc 2 fails, and it keeps its files.
    EXPECT_TRUE(discs.find(UsaDisc1)->modFiles);
    executable.resize(4096);
    folder.write("it/a.xpt", writePack({{22, kEveryVariant, executable}}));
    EXPECT_EQ(assemble().error(), "the Italian translation's executable for disc 1 holds no file index");
}

TEST_F(Translation, ABrokenPackIsPassedOver)
{
    const Bytes sound = writePack({{22, kEveryVariant, executable}, {kFileRecord, kEveryVariant, {1}}});
    folder.write(".hidden/a.xpt", sound);
    // One byte short, so the last file would run past the end of the pack.
    folder.write("a/cut.xpt", ByteSpan(sound).first(sound.size() - 1));
    folder.write("a/empty entry.xpt", writePack({{22, kEveryVariant, {}}}));
    folder.write("a/no entries.xpt", writePack({}));
    // These are the header's words after the count, which the sound pack holds as 1, 0 and 0.
    for (const size_t word : {4, 8, 12}) {
        Bytes pack = sound;
        pack[word] = 2;
        folder.write(concat("a/", word, ".xpt"), pack);
    }
    folder.write("c/a.xpt", sound);
    // Packs are tried in order of their path: b/z.xpt comes before c/a.xpt, although its file name
    // sorts later.
    const auto chosen = folder.write("b/z.xpt", sound);
    EXPECT_EQ(scanItalianPatches(folder.path())->packPath, chosen);

    const auto read = [&](const Bytes& pack) {
        // c/a.xpt stays sound, so assembly can succeed even when this pack is rejected.
        folder.write("b/z.xpt", pack);
        return assemble().ok();
    };
    EXPECT_GT(forEachMutation(sound, read, {.cases = 150, .focusLength = 80}), 0);
}

TEST(ModList, ListsTheFoldersThatHoldAnExpansion)
{
    const TemporaryFolder mods;
    mods.write("beta/DISC2/a", "");
    mods.write("alpha/disc2/a", "");
    // The last line for a key wins, so the version is 2. "Name" with a capital is not the key, and
    // a line starting with a semicolon is skipped, which leaves "A tale".
    mods.write("alpha/mod.txt",
               "\xEF\xBB\xBFname  A tale \r\n; name no\r\nName no\r\nauthor\tAnn\r\nversion 1\nversion 2");
    mods.write("Gamma/disc2/a", "");
    // The second line empties the name, so the folder's name is used instead.
    mods.write("Gamma/mod.txt", "name x\nname");
    mods.write(".hidden/disc2/a", "");
    // Here disc2 is a plain file, so the folder is not listed.
    mods.write("file/disc2", "");

    using testing::FieldsAre;
    // Upper case sorts before lower case, which puts Gamma first.
    EXPECT_THAT(listDisc2Expansions(mods.path()),
                ElementsAre(FieldsAre("Gamma", mods / "Gamma/disc2", "Gamma", "", ""),
                            FieldsAre("alpha", mods / "alpha/disc2", "A tale", "Ann", "2"),
                            FieldsAre("beta", mods / "beta/DISC2", "beta", "", "")));
    EXPECT_TRUE(listDisc2Expansions(mods / "missing").empty());
    forEachMutation(readBytes(mods / "alpha/mod.txt"),
                    [](const Bytes& text) { return !parseModDescription(asText(text)).name.empty(); });
}

} // namespace
} // namespace corvath::test
