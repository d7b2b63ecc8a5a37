#include "Formats/SectorWriter.h"
#include "Support/TestFiles.h"
#include "disc/identity/DiscFolderStamp.h"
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

    std::optional<DiscFolderStamp> stamp() const
    {
        return stampDiscFolder(folder / "games", knownDigestPaths(folder / "content", folder / "games"));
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
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        GamesFolder games;
        const std::optional<DiscFolderStamp> before = games.stamp();
        ASSERT_TRUE(before);
        EXPECT_EQ(games.stamp(), before);
        make(games.folder);
        games.dateFreshFiles(30min);
        EXPECT_NE(games.stamp(), before);
    }
}

TEST(FolderStamps, LeaveOutHiddenFilesAndAreNotTakenWhileAFileIsFresh)
{
    const GamesFolder games;
    const std::optional<DiscFolderStamp> before = games.stamp();
    games.folder.write("games/.hidden/c.bin", "changed");
    games.folder.write("games/.d.bin", "changed");
    EXPECT_EQ(games.stamp(), before);

    games.folder.write("games/deep/b.bin", "disc");
    EXPECT_EQ(games.stamp(), std::nullopt);
}

} // namespace
} // namespace corvath::test
