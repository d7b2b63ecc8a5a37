/*
 * Exercises file reading, atomic writing, publishing and folder lookup on a real file system, with
 * a temporary folder made afresh in each test. Failures are compared as whole sentences, including
 * the system's own error text. The folder test needs a file system that tells upper from lower
 * case.
 */
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/Folders.h"
#include "base/PlainFiles.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace corvath::test {

namespace fs = std::filesystem;

TEST(PlainFiles, OnlyAnAbsentFileCountsAsMissing)
{
    const TemporaryFolder folder;
    EXPECT_EQ(readFileIfPresent(folder / "none").value(), std::nullopt);
    EXPECT_EQ(readFileIfPresent(folder.write("empty", "")).value(), Bytes{});

    // The link points to itself, so opening it fails with a loop error, which must not be taken
    // for absence.
    fs::create_symlink("loop", folder / "loop");
    // A link to a device that never ends, as a mod's mod.txt may be.
    fs::create_symlink("/dev/zero", folder / "endless");
    // A plain blocking open of a pipe without a writer would wait forever, so this also shows that
    // the read returns.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    for (const fs::path& path : {folder / "loop", folder.path(), folder / "endless", folder / "pipe"})
        EXPECT_EQ(readFileIfPresent(path).error(), concat("the file ", path, " cannot be read"));
}

TEST(PlainFiles, AWriteMakesItsFolderAndReplacesInOneStep)
{
    const TemporaryFolder folder;
    ASSERT_OK(writeFileAtomically(folder / "a/b/save", asBytes("the first")));
    // The second text is shorter than the first; a write over the old bytes would leave the tail
    // of "the first" behind.
    ASSERT_OK(writeFileAtomically(folder / "a/b/save", asBytes("second")));
    EXPECT_EQ(readText(folder / "a/b/save"), "second");
    // One entry means that the temporary twin is gone.
    EXPECT_EQ(listVisibleEntries(folder / "a/b").size(), 1U);

    // Here save is a file standing where a parent folder is needed.
    EXPECT_EQ(writeFileAtomically(folder / "a/b/save/c", {}).error(),
              concat("the folder ", folder / "a/b/save", " cannot be made: Not a directory"));
    EXPECT_EQ(writeFileAtomically(folder / "a", {}).error(),
              concat("the file ", folder / "a", " cannot be put in place: Is a directory"));
}

TEST(PlainFiles, AWriteThatRunsOutOfRoomLeavesTheOldFile)
{
    const TemporaryFolder folder;
    const fs::path path = folder.write("save", "old");

    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit drops to 100 bytes; the hard one stays, so the old limit can be
    // restored.
    const rlimit small{100, before.rlim_max};
    // By default this signal ends the process; ignored, it lets the write fail with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Outcome outcome = writeFileAtomically(path, Bytes(1000));
    ::setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_EQ(outcome.error(),
              concat("the file ", path, ".new cannot be written: File too large; the earlier ", path, " is kept"));
    EXPECT_EQ(readText(path), "old");
    EXPECT_FALSE(fs::exists(concat(path, ".new")));
}

TEST(PlainFiles, AWriteNeverGoesThroughWhatHoldsItsTemporaryName)
{
    const TemporaryFolder folder;
    const fs::path target = folder.write("elsewhere", "theirs");
    const fs::path twin = folder.write("twin", "shared");
    // Writing through either link would change the file behind it, which the last two checks would
    // show.
    for (const bool hardLink : {false, true}) {
        const fs::path save = folder / "No02.sav";
        if (hardLink)
            fs::create_hard_link(twin, concat(save, ".new"));
        else
            fs::create_symlink(target, concat(save, ".new"));
        ASSERT_OK(writeFileAtomically(save, asBytes("ours")));
        EXPECT_FALSE(fs::is_symlink(save));
        EXPECT_EQ(readText(save), "ours");
    }
    EXPECT_EQ(readText(target), "theirs");
    EXPECT_EQ(readText(twin), "shared");
}

TEST(PlainFiles, PublishingNeverReplaces)
{
    const TemporaryFolder folder;
    EXPECT_TRUE(publishFile(folder.write("a.partial", "first"), folder / "a").value());
    // A taken name is no error: the result is false, and the partial file is removed all the same.
    EXPECT_FALSE(publishFile(folder.write("a.partial", "second"), folder / "a").value());
    EXPECT_EQ(readText(folder / "a"), "first");
    EXPECT_FALSE(fs::exists(folder / "a.partial"));
    EXPECT_EQ(publishFile(folder / "none", folder / "b").error(),
              concat("cannot publish ", folder / "b", ": No such file or directory"));
}

TEST(Folders, TheExactNameWinsAndThenTheFirstInByteOrder)
{
    const TemporaryFolder folder;
    // A file does not count as a match. With no folder found, the name comes back as it was asked
    // for.
    folder.write("MODS", "a file");
    EXPECT_EQ(findFolderIgnoringCase(folder.path(), "mods"), folder / "mods");
    fs::create_directory(folder / "Mods");
    fs::create_directory(folder / "MOds");
    // Byte order puts "MOds" first, since O is 0x4F and o is 0x6F.
    EXPECT_EQ(findFolderIgnoringCase(folder.path(), "mods"), folder / "MOds");
    EXPECT_EQ(findFolderIgnoringCase(folder.path(), "Mods"), folder / "Mods");

    EXPECT_TRUE(isHiddenEntry("a/.b"));
    EXPECT_FALSE(isHiddenEntry(".a/"));
}

} // namespace corvath::test
