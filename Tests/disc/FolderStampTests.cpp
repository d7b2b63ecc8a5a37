#include "Formats/SectorWriter.h"
#include "Support/TestFiles.h"
#include "disc/SmallDisc.h"
#include "disc/identity/DiscFolderStamp.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigestFiles.h"

#include <gmock/gmock.h>

#include <functional>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// A folder of images written an hour ago, with a sheet whose second track lies outside it.
struct GamesFolder {
    GamesFolder()
    {
        folder.write("games/a.cue", sample::writeCueSheet("b.bin") + "FILE ../music.bin\nTRACK 2 AUDIO");
        folder.write("games/b.bin", "disc");
        folder.write("games/deep/b.bin", "disc");
        folder.write("music.bin", "music");
        folder.write("games/.hidden/c.bin", "disc");
        folder.write("games/.d.bin", "disc");
        folder.write("content/KnownDigests.txt", "");
        dateFreshFiles(1h);
    }

    /// As it is judged later on, when every file has settled: a file's status changes at once, and no one can date
    /// that change back.
    std::optional<DiscFolderStamp> stamp() const
    {
        return stampDiscFolder(folder / "games", knownDigestPaths(folder / "content", folder / "games"),
                               std::chrono::system_clock::now() + 1h);
    }

    /// As if the files written since the last call had been written that long ago.
    void dateFreshFiles(std::chrono::minutes ago) const
    {
        const fs::file_time_type now = fs::file_time_type::clock::now();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path())) {
            if (entry.is_regular_file() && entry.last_write_time() > now - 1min)
                fs::last_write_time(entry.path(), now - ago);
        }
    }

    TemporaryFolder folder;
};

/// What a copy that keeps the original's time leaves: other bytes under the same name, size and time.
void replaceKeepingTime(const TemporaryFolder& folder, const fs::path& name, std::string_view bytes, bool inPlace)
{
    const fs::file_time_type written = fs::last_write_time(folder / name);
    const fs::path copy = inPlace ? folder / name : folder.write("copy", bytes);
    if (inPlace)
        folder.write(name, bytes);
    fs::last_write_time(copy, written);
    if (!inPlace)
        fs::rename(copy, folder / name);
}

TEST(FolderStamps, ChangeWithEveryFileThatAScanReads)
{
    const std::pair<const char*, std::function<void(const TemporaryFolder&)>> changes[] = {
        {"an image written again, its size kept", [](auto& folder) { folder.write("games/b.bin", "DISC"); }},
        {"an image grown", [](auto& folder) { folder.write("games/b.bin", "disc!"); }},
        {"an image added deeper down", [](auto& folder) { folder.write("games/deep/e.iso", ""); }},
        {"an image taken away", [](auto& folder) { fs::remove(folder / "games/deep/b.bin"); }},
        {"a sheet's track outside the folder written again", [](auto& folder) { folder.write("music.bin", "MUSIC"); }},
        {"the shipped digests changed", [](auto& folder) { folder.write("content/KnownDigests.txt", "#"); }},
        {"digests put in the games folder", [](auto& folder) { folder.write("games/KnownGearSprites.txt", ""); }},
        {"an image moved in over another, with its size and time",
         [](auto& folder) { replaceKeepingTime(folder, "games/b.bin", "DISC", false); }},
        {"an image copied over another, with its size and time",
         [](auto& folder) { replaceKeepingTime(folder, "games/deep/b.bin", "DISC", true); }},
        {"a sheet's track copied over, with its size and time",
         [](auto& folder) { replaceKeepingTime(folder, "music.bin", "MUSIC", true); }},
        {"the digests copied over, with their size and time",
         [](auto& folder) { replaceKeepingTime(folder, "content/KnownDigests.txt", "", false); }},
        {"an image that could not be read made readable",
         [](auto& folder) { fs::permissions(folder / "games/b.bin", fs::perms::others_read, fs::perm_options::add); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        GamesFolder games;
        fs::permissions(games.folder / "games/b.bin", fs::perms::others_read, fs::perm_options::remove);
        const std::optional<DiscFolderStamp> before = games.stamp();
        ASSERT_TRUE(before);
        EXPECT_EQ(games.stamp(), before);
        make(games.folder);
        games.dateFreshFiles(30min);
        const std::optional<DiscFolderStamp> after = games.stamp();
        ASSERT_TRUE(after);
        EXPECT_NE(after, before);
    }
}

// Reading a file moves only its time of last access, which the stamp leaves out: a look that finds nothing new does not
// make the next one read the folder again.
TEST(FolderStamps, StayAsTheyWereOnceAScanHasReadEveryFile)
{
    GamesFolder games;
    sample::DiscBuilder builder = smallDisc();
    builder.setExecutable("SLUS_081.52", "executable.usa.disc1");
    const sample::BuiltDisc disc = builder.build();
    KnownDigests digests;
    digests.addLines(disc.digests.text());
    games.folder.write("games/game.bin", disc.image);
    games.folder.write("games/game.cue", sample::writeCueSheet("game.bin"));
    games.dateFreshFiles(1h);
    const std::optional<DiscFolderStamp> before = games.stamp();
    ASSERT_TRUE(before);

    EXPECT_NE(scanDiscFolder(games.folder / "games", digests).discs.findForDiscNumber(1), nullptr);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(games.folder.path())) {
        if (entry.is_regular_file())
            readBytes(entry.path());
    }
    EXPECT_EQ(games.stamp(), before);
}

TEST(FolderStamps, LeaveOutHiddenFilesAndAreNotTakenWhileAFileIsFresh)
{
    const GamesFolder games;
    const std::optional<DiscFolderStamp> before = games.stamp();
    games.folder.write("games/.hidden/c.bin", "changed");
    games.folder.write("games/.d.bin", "changed");
    EXPECT_EQ(games.stamp(), before);

    const auto stampAt = [&](std::chrono::system_clock::time_point now) {
        return stampDiscFolder(games.folder / "games",
                               knownDigestPaths(games.folder / "content", games.folder / "games"), now);
    };
    // Dated back, the file still changed a moment ago; two seconds on, it has settled.
    games.folder.write("games/deep/b.bin", "disc");
    games.dateFreshFiles(30min);
    const auto written = std::chrono::system_clock::now();
    EXPECT_EQ(stampDiscFolder(games.folder / "games", {}), std::nullopt);
    EXPECT_EQ(stampAt(written + 1900ms), std::nullopt);
    EXPECT_NE(stampAt(written + 2100ms), std::nullopt);
}

} // namespace
} // namespace corvath::test
