/*
 * Checks a folder of files that stand in for a disc's records, from its manifest to the reads that
 * use it. The fixture opens the folder over a small sample disc; install hooks it into the disc
 * image, and setModFile lays a mod's file over one record. Reads through the image then try the
 * folder, the mod and the disc in that order. The remaining tests cover which folders may be
 * opened and how files get written into them.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "disc/SmallDisc.h"
#include "disc/overlays/ModFiles.h"
#include "mods/AssetFolder.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

class Assets : public testing::Test {
protected:
    // Opening alone does not attach the folder to the image, so tests can call this repeatedly to
    // check the manifest and the paths.
    Result<std::shared_ptr<AssetFolder>> open(std::string_view name = "usa.disc1")
    {
        return openAssetFolder(folder.path(), name, disc.image, disc.index);
    }

    // The image and the caller share one folder object, so a test can switch it off and on later
    // through the returned pointer.
    std::shared_ptr<AssetFolder> install()
    {
        const auto assets = open().value();
        assets->setExternal(true);
        disc.image.externalAssets = assets;
        return assets;
    }

    /// Makes the entry a mod's replacement of `record`.
    void setModFile(ModEntry entry)
    {
        // The number is the distance from the start of the index's records, so record has to refer
        // into that array and not to a copy.
        entry.recordNumber = &record - disc.index.records.data();
        disc.image.setModFiles(makeModFiles(disc.index, 1, {entry}));
    }

    TemporaryFolder folder;
    sample::OpenedDisc disc = smallDisc().open();
    // Refers into disc.index, so it must be declared after disc. Its replacement belongs at
    // files/04/0001.bin.
    const DiscFileRecord& record = *disc.index.find(4, 1);
};

TEST_F(Assets, TheManifestDescribesEveryRecord)
{
    // Ordinary files are stored in whole sectors of 2048: 1 byte takes 2048 and 2049 take 4096.
    // The movie declares 2336 bytes a sector but is stored with 2352: 233600 / 2336 = 100 sectors,
    // or 235200 bytes.
    DiscFileIndex index{.records = {{30, 1}, {0, -1}, {100, 233600}, {40, 0}, {50, 2049}}};
    index.directoryStarts[25] = 2;
    // Starts count records from 1, so 4 makes record 3 the directory's first file and record 4 its
    // second, hence 0002.
    index.directoryStarts[7] = 4;
    disc.image.sectorCount = 500;
    const std::string body = "corvath-assets\t1\nsource\tusa.disc1\nsector-bytes\t2352\nimage-sectors\t500\n"
                             "record\tlba\tdeclared-bytes\tstored-bytes\tpath\n"
                             "0\t30\t1\t2048\trecords/000000.bin\n1\t0\t-1\t0\t-\n"
                             "2\t100\t233600\t235200\tmovies/00.str\n3\t40\t0\t0\t-\n"
                             "4\t50\t2049\t4096\tfiles/07/0002.bin\n";
    folder.write("body", body);
    const AssetManifest manifest = describeAssets("usa.disc1", disc.image, index);
    // The first line is the hash of all the lines after it, worked out here by an outside tool.
    EXPECT_EQ(manifest.text, "layout-sha1\t" + folder.run("sha1sum body").substr(0, 40) + "\n" + body);
    // Records 1 and 3 store no bytes and have no path, so they are listed in the text but left out
    // here.
    EXPECT_EQ(manifest.records.size(), 3u);
}

TEST_F(Assets, AFolderOfAnotherLayoutIsRefused)
{
    const auto assets = open().value();
    EXPECT_FALSE(fs::exists(assets->root()));
    // The second round finds the manifest already there, which has to count as success when the
    // text is the same.
    for (int time = 0; time < 2; ++time)
        EXPECT_OK(writeAssetManifest(assets->root(), assets->manifestText()));
    EXPECT_OK(open());

    // A mutation may leave the text as it was; only then must the folder open, so the expected
    // error is empty.
    const auto reopen = [&](const Bytes& text) {
        folder.write("usa.disc1/manifest.tsv", text);
        EXPECT_EQ(open().error(),
                  asText(text) == assets->manifestText()
                      ? ""
                      : "asset manifest belongs to a different disc layout; choose a fresh asset folder");
        return false;
    };
    forEachMutation(asBytes(assets->manifestText()), reopen, {.cases = 30});
    for (const std::string& name : std::vector<std::string>{"", "..", "Usa.disc1", "a/b", std::string(81, 'a')})
        EXPECT_EQ(open(name).error(), "invalid disc asset source name") << name;
}

TEST_F(Assets, WritingNeverReplacesAFileOrFollowsALink)
{
    const fs::path root = open().value()->root();
    // The result has three outcomes: true for a file written, false for a name already taken and
    // left alone, or an error.
    const auto write = [&](const fs::path& path) { return AssetFolder::writeFile(root, path, asBytes("new")); };
    const auto edited = folder.write("usa.disc1/edited", "mine");
    EXPECT_TRUE(write("a/b.bin").value());
    EXPECT_EQ(readText(root / "a/b.bin"), "new");
    EXPECT_FALSE(fs::exists(root / "a/b.bin.partial"));
    EXPECT_FALSE(write("edited").value());
    // "a" is a folder by now, made for a/b.bin, and a folder takes the name as much as a file
    // does.
    EXPECT_FALSE(write("a").value());
    for (const char* path : {"", "/tmp/x", "a/../x", "./x"})
        EXPECT_EQ(write(path).error(), "invalid asset path") << path;

    // A file is written under its .partial name first, so a link waiting there would carry the new
    // bytes into the edited file.
    fs::create_symlink(edited, root / "c.partial");
    EXPECT_EQ(write("c").error(), concat("asset paths cannot contain symbolic links: ", root / "c.partial"));
    EXPECT_EQ(readText(edited), "mine");

    fs::rename(root, folder / "moved");
    fs::create_directory_symlink(folder / "moved", root);
    EXPECT_EQ(write("d").error(), "asset folder changed its resolved location");
    EXPECT_EQ(open().error(), concat("asset paths cannot contain symbolic links: ", root));
    // The link now leads nowhere, and the write is refused for the link itself and no longer for
    // where it leads.
    fs::remove_all(folder / "moved");
    EXPECT_EQ(write("d").error(), "asset folders cannot be symbolic links");
}

TEST_F(Assets, AFileComesFromTheFolderThenFromTheModsThenFromTheDisc)
{
    const auto assets = install();
    EXPECT_EQ(disc.image.readFileExact(record).value(), patternedBytes(3000));

    setModFile({.file = folder.write("pack", "..mod.."), .offset = 2, .length = 3});
    EXPECT_EQ(asText(disc.image.readFileExact(record).value()), "mod");
    EXPECT_EQ(disc.image.readFile(record)->size(), 4096u) << "padded to the record's size";

    // Three sectors where the record has two: a longer replacement is read whole, while the exact
    // read still cuts it to the record's 3000 bytes.
    folder.write("usa.disc1/files/04/0001.bin", Bytes(6144, 9));
    EXPECT_EQ(disc.image.readFile(record).value(), Bytes(6144, 9));
    EXPECT_EQ(disc.image.readFileExact(record).value(), Bytes(3000, 9));
    // The folder's own view of the disc passes over both replacements.
    EXPECT_EQ(open().value()->disc().readFileExact(record).value(), patternedBytes(3000));

    // A replacement must be one or more whole sectors. A wrong size is an error and does not fall
    // back to the mod's file.
    for (const size_t size : {0, 2047}) {
        folder.write("usa.disc1/files/04/0001.bin", Bytes(size));
        EXPECT_EQ(disc.image.readFile(record).error(), "external asset has an invalid size: files/04/0001.bin");
    }
    assets->setExternal(false);
    EXPECT_EQ(asText(disc.image.readFileExact(record).value()), "mod");
}

TEST_F(Assets, AMovieIsReplacedWholeOrNotAtAll)
{
    const auto assets = install();
    const u32 first = disc.index.movieExtent(0)->firstSector;
    folder.write("usa.disc1/movies/00.str", Bytes(17 * 2352));
    EXPECT_EQ(disc.image.sectorData(first).error(), "movie replacement has an invalid sector count: movies/00.str");

    fs::remove(folder / "usa.disc1/movies/00.str");
    EXPECT_EQ(disc.image.sectorData(first).value(), patternedBytes(2048));
    sample::SectorWriter movie;
    // Each sector carries its own number as channel and contents, so a read shows which sector it
    // came from.
    for (u8 i = 0; i < 18; ++i)
        movie.addSector({.channel = i, .data = Bytes(2048, i)});
    folder.write("usa.disc1/movies/00.str", movie.take());
    EXPECT_EQ(disc.image.sectorData(first).value(), patternedBytes(2048)) << "its absence is remembered";

    // Switching off and on drops the remembered absence, so the new movie is found.
    assets->setExternal(false);
    assets->setExternal(true);
    EXPECT_EQ(disc.image.sectorData(first + 17).value(), Bytes(2048, 17));
    EXPECT_EQ(disc.image.sectorHeader(first + 17)->channel, 17);
    // The movie has 18 sectors, 0 to 17; the one after it comes from the disc again.
    EXPECT_EQ(disc.image.sectorData(first + 18).value(), Bytes(2048));
}

TEST_F(Assets, AModsMapTakesItsScriptsFromAnotherFile)
{
    const auto mapWithScripts = [&](ByteSpan map, std::string_view scripts) {
        setModFile({.file = folder.write("map", map), .scriptsFile = folder.write("scripts", scripts)});
        const Result<Bytes> bytes = disc.image.readFileExact(record);
        return bytes.ok() ? std::string(asText(*bytes).substr(332)) : bytes.error();
    };
    Bytes map(338, '.');
    // The two words give the start and end of the scripts, bytes 333 to 336. Shorter scripts are
    // filled up with zeros, longer ones are cut to four bytes, and the dots on both sides must
    // survive.
    storeAt<u32>(map, 324, 333);
    storeAt<u32>(map, 328, 337);
    EXPECT_EQ(mapWithScripts(map, "ab"), std::string(".ab\0\0.", 6));
    EXPECT_EQ(mapWithScripts(map, "abcdef"), ".abcd.");
    // The section ends at 337, past a map of 336 bytes. At 331 bytes even the word at 328 is
    // incomplete, which gives the other error.
    EXPECT_EQ(mapWithScripts(ByteSpan(map).first(336), "a"),
              concat("a mod's map has no place for its scripts: ", folder / "map"));
    EXPECT_EQ(mapWithScripts(ByteSpan(map).first(331), "a"),
              concat("a mod's map is too short for its sections: ", folder / "map"));
    EXPECT_EQ(mapWithScripts(map, ""), concat("a mod's file has an invalid size: ", folder / "scripts"));
    EXPECT_TRUE(readModFile(folder / "map", 338).failed());
    // Offset and length added together would wrap round to 1, so a plain check of the sum against
    // the file's size would let this through.
    EXPECT_TRUE(readModFile(folder / "map", ~u64{0}, 2).failed());
    // The damage is aimed at the eight bytes of the two section offsets.
    forEachMutation(map, [&](const Bytes& damaged) { return !mapWithScripts(damaged, "ab").empty(); },
                    {.cases = 100, .focusOffset = 324, .focusLength = 8});
}

} // namespace
} // namespace corvath::test
