/*
 * Exports the files of a small built disc into a temporary folder and compares what lands there
 * with what was put on the disc. A test makes a DiscExport, from an opened asset folder or from
 * records written by hand, and calls exportNext with a byte budget until it gives true. A file
 * grows under a ".partial" name and gets its own name once complete, so some tests look at both
 * names between calls. Others cover files that are already there, cancelling, and paths that the
 * export refuses.
 */
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "disc/SmallDisc.h"
#include "mods/AssetFolder.h"
#include "mods/DiscExport.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

class DiscExports : public testing::Test {
protected:
    std::shared_ptr<AssetFolder> open()
    {
        return openAssetFolder(folder.path(), "usa.disc1", disc.image, disc.index).value();
    }

    /// Runs calls until the export ends, and gives how many it took.
    int runToEnd(DiscExport& job, u64 budget = DiscExport::kTickBudget)
    {
        // No limit is set on the calls, so a failed one must end the loop too; ok() is tested
        // before the value is read.
        for (int calls = 1;; ++calls) {
            const Result<bool> done = job.exportNext(budget);
            EXPECT_OK(done);
            if (!done.ok() || *done)
                return calls;
        }
    }

    TemporaryFolder folder;
    // Built from the same recipe as disc, and kept for its raw image bytes, from which dd cuts the
    // movie.
    sample::BuiltDisc built = smallDisc().build();
    sample::OpenedDisc disc = smallDisc().open();
    // Initialised from folder, so it must stay declared after it.
    const fs::path root = folder / "usa.disc1";
};

TEST_F(DiscExports, EveryFileOfTheIndexIsCopiedUnderItsManifestPath)
{
    const auto assets = open();
    auto job = startDiscExport(*assets).value();
    EXPECT_EQ(readText(root / "manifest.tsv"), assets->manifestText());
    EXPECT_EQ(job->progress().filesTotal, assets->records().size());
    EXPECT_EQ(runToEnd(*job), 1);
    EXPECT_EQ(job->progress().filesDone, job->progress().filesTotal);
    EXPECT_EQ(job->progress().bytesDone, job->progress().bytesTotal);

    // Files are exported in whole 2048-byte sectors: 3000 bytes take two, 4096 bytes, and the
    // 20000 bytes of file 3 take ten, 20480. The padding is cut off before comparing.
    Bytes file = readBytes(root / "files/04/0001.bin");
    ASSERT_EQ(file.size(), 4096u);
    file.resize(3000);
    EXPECT_EQ(file, patternedBytes(3000));
    EXPECT_EQ(readBytes(root / "files/04/0003.bin").size(), 20480u);

    // The movie is the image's own sectors, as an outside tool cuts them from the image.
    const u32 first = disc.index.movieExtent(0)->firstSector;
    folder.write("image.bin", built.image);
    // A raw CD sector has 2352 bytes, so 18 of them make 42336 bytes, sector headers included.
    const std::string cut = concat("dd if=image.bin of=movie.str bs=2352 skip=", first, " count=18 status=none");
    folder.run(cut);
    EXPECT_EQ(readBytes(root / "movies/00.str"), readBytes(folder / "movie.str"));
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
    EXPECT_TRUE(job->exportNext(1).value()) << "a finished export stays finished";
}

TEST_F(DiscExports, AFileIsNamedByItsDirectoryAndFileNumbers)
{
    sample::DiscBuilder builder = smallDisc();
    // 2048 bytes fill one sector exactly, so this file can be compared without trimming.
    builder.addFile(7, 12, patternedBytes(2048, 3));
    const sample::OpenedDisc opened = builder.open();
    const auto assets = openAssetFolder(folder.path(), "usa.disc1", opened.image, opened.index).value();
    auto job = startDiscExport(*assets).value();
    EXPECT_EQ(runToEnd(*job), 1);
    EXPECT_EQ(readBytes(root / "files/07/0012.bin"), patternedBytes(2048, 3));
    EXPECT_TRUE(fs::exists(root / "manifest.tsv"));
}

TEST_F(DiscExports, ALargeFileIsWrittenOverSeveralCallsAndOneUnitAtLeast)
{
    const auto assets = open();
    // Covers just the first three sectors of a longer file, which makes the number of calls per
    // budget easy to work out.
    const AssetRecord record{
        .onDisc = {disc.index.find(4, 3)->firstSector, 6144}, .path = "files/04/0003.bin", .storedBytes = 6144};
    struct Case {
        u64 budget;
        int calls;
    };
    // The budget is checked between sectors, so a call may overshoot it: with 3000, one sector
    // (2048) is too little and a second brings it to 4096, which leaves one for call two. A budget
    // of 0 still moves one sector per call, or the export would never end.
    for (const Case& c : {Case{2048, 3}, Case{0, 3}, Case{3000, 2}, Case{4096, 2}, Case{6144, 1}}) {
        // A finished file from the previous case would be counted as done and not written again.
        fs::remove_all(root);
        DiscExport job(root, assets->disc(), {record});
        for (int call = 1; call < c.calls; ++call) {
            EXPECT_FALSE(job.exportNext(c.budget).value()) << c.budget;
            EXPECT_TRUE(fs::exists(root / "files/04/0003.bin.partial"));
            EXPECT_FALSE(fs::exists(root / "files/04/0003.bin"));
        }
        EXPECT_TRUE(job.exportNext(c.budget).value()) << c.budget;
        Bytes expected = patternedBytes(20000, 7);
        expected.resize(6144);
        EXPECT_EQ(readBytes(root / "files/04/0003.bin"), expected) << c.budget;
        EXPECT_EQ(job.progress().currentPath, "files/04/0003.bin");
    }
}

TEST_F(DiscExports, FilesAlreadyThereAreCountedSixtyFourAtATimeWithoutReadingTheDisc)
{
    std::vector<AssetRecord> records;
    for (u32 i = 0; i < 130; ++i) {
        // Sectors far past the image: a read would fail.
        records.push_back({.onDisc = {1'000'000 + i, 2048}, .path = concat("files/", i, ".bin"), .storedBytes = 2048});
        // Four bytes where the record says 2048: being there is enough, and the size is not
        // compared.
        folder.write(concat("usa.disc1/files/", i, ".bin"), "mine");
    }
    DiscExport job(root, disc.image, records);
    // With no budget at all, present files still count, 64 a call: 64, 128, then the last 2 of
    // 130. Their recorded sizes go into bytesDone, not the 4 bytes on the host.
    EXPECT_FALSE(job.exportNext(0).value());
    EXPECT_EQ(job.progress().filesDone, 64u);
    EXPECT_FALSE(job.exportNext(0).value());
    EXPECT_TRUE(job.exportNext(0).value());
    EXPECT_EQ(job.progress().bytesDone, 130u * 2048);
    EXPECT_EQ(readText(root / "files/7.bin"), "mine");
}

TEST_F(DiscExports, CancellingDropsTheUnfinishedFile)
{
    const auto assets = open();
    const fs::path partial = root / "files/04/0003.bin.partial";
    {
        auto job = startDiscExport(*assets).value();
        // One sector per call stops the export in the middle of this file, after those before it
        // are complete.
        while (!fs::exists(partial))
            ASSERT_FALSE(job->exportNext(2048).value());
        job->cancel();
        EXPECT_FALSE(fs::exists(partial));
        EXPECT_TRUE(job->progress().cancelled);
        // A cancelled job reports that it is finished, though the file was not written.
        EXPECT_TRUE(job->exportNext(1 << 20).value());
        EXPECT_FALSE(fs::exists(root / "files/04/0003.bin"));
    }
    {
        // This job is left unfinished on purpose, so that its destructor has to remove the partial
        // file.
        auto job = startDiscExport(*assets).value();
        while (!fs::exists(partial))
            ASSERT_FALSE(job->exportNext(2048).value());
    }
    EXPECT_FALSE(fs::exists(partial)) << "an export that goes away unfinished is cancelled";

    auto again = startDiscExport(*assets).value();
    EXPECT_EQ(runToEnd(*again), 1);
    EXPECT_EQ(readBytes(root / "files/04/0003.bin").size(), 20480u);
}

TEST_F(DiscExports, NothingIsWrittenInPlaceOfAFolderALinkOrAnotherLayout)
{
    const auto assets = open();
    fs::create_directories(root / "files/04/0001.bin");
    auto job = startDiscExport(*assets).value();
    EXPECT_EQ(job->exportNext(1 << 20).error(), "asset output is not a regular file");
    fs::remove(root / "files/04/0001.bin");

    const fs::path outside = folder.write("outside/0003.bin", "mine");
    fs::create_symlink(outside, root / "files/04/0003.bin");
    job = startDiscExport(*assets).value();
    EXPECT_EQ(job->exportNext(1 << 20).error(),
              concat("asset paths cannot contain symbolic links: ", root / "files/04/0003.bin"));
    EXPECT_EQ(readText(outside), "mine");
    // Removes the link itself and leaves its target alone.
    fs::remove(root / "files/04/0003.bin");

    fs::remove_all(root / "movies");
    fs::create_directory_symlink(folder / "outside", root / "movies");
    job = startDiscExport(*assets).value();
    Result<bool> step = job->exportNext(1 << 20);
    // The movie comes after the files, so it may take several calls to reach it. The error then
    // names the linked folder, not the movie below it.
    while (step.ok() && !*step)
        step = job->exportNext(1 << 20);
    EXPECT_EQ(step.error(), concat("asset paths cannot contain symbolic links: ", root / "movies"));
    EXPECT_EQ(job->progress().currentPath, "movies/00.str");
    EXPECT_FALSE(fs::exists(folder / "outside/00.str"));

    // One path climbs out at once, one is absolute and would replace root when joined to it, and
    // one climbs out only after going down a folder.
    for (const fs::path& path : {fs::path("../escape.bin"), fs::path("/tmp/escape.bin"), fs::path("a/../../x")}) {
        DiscExport bad(root, disc.image, {{.onDisc = {20, 2048}, .path = path, .storedBytes = 2048}});
        EXPECT_EQ(bad.exportNext(0).error(), "invalid asset path") << path;
    }
    EXPECT_FALSE(fs::exists(folder / "escape.bin"));

    folder.write("usa.disc1/manifest.tsv", "another layout\n");
    EXPECT_EQ(startDiscExport(*assets).error(),
              "asset manifest belongs to a different disc layout; choose a fresh asset folder");
}

} // namespace
} // namespace corvath::test
