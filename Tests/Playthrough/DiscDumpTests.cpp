/*
 * Exports the discs' files to an Assets folder in the game's home and checks what is written, what
 * is refused and what is read back. An export begins with start(), advances as the tests run
 * frames, and is followed through status(), whose state, byte counts and revision they compare.
 * The folder is the shared state: a manifest already in it decides whether a later start goes
 * ahead. The tests therefore edit or delete files there between calls to bring about each outcome.
 */
#include "Playthrough/Harness/Playthrough.h"

namespace corvath::test {
namespace {

using namespace testing;
using platform::LogLevel;
namespace fs = std::filesystem;

// Holds a game with two discs that is built but not started; each test calls game.start() itself.
class DiscDump : public Test {
protected:
    UGameAssetsSubsystem& assets() { return game.game().Assets; }
    ExportState state() { return assets().status().state; }

    // Paths are relative and sorted, so that two listings can be compared directly. The folder
    // must exist, as the iterator throws otherwise.
    std::vector<fs::path> filesBelow(const fs::path& folder)
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), folder));
        std::ranges::sort(files);
        return files;
    }

    Playthrough game{{.discs = {1, 2}, .window = false}};
    // Initialised from `game`, so it must stay declared after it.
    const fs::path assetsFolder = game.home / "Assets";
};

TEST_F(DiscDump, EveryDiscIsDumpedASliceEachFrameAndReadBackIn)
{
    game.start();
    ASSERT_TRUE(assets().start(ExportKind::DiscAssets));
    // A copy, kept so that later progress can be compared with it.
    const ExportStatus started = assets().status();
    EXPECT_EQ(started.state, ExportState::Working);
    // The manifests are written first; their records' stored bytes, summed by an outside tool, are the total.
    const std::string sum = game.home.run("cat Assets/usa.disc1/manifest.tsv Assets/usa.disc2/manifest.tsv | "
                                          "awk -F'\\t' '$1 ~ /^[0-9]+$/ { s += $4 } END { print s }'");
    // awk ends its output with a line break, so one is added to the total. Its pattern counts only
    // rows that begin with a number, which leaves out header rows such as `source`.
    EXPECT_EQ(concat(started.total, "\n"), sum);
    EXPECT_FALSE(assets().start(ExportKind::DiscAssets)) << "one export at a time";

    // A sector begun one byte short of the budget ends 2351 bytes past it, hence the strict upper
    // bound of 2352.
    game.runFrames(1);
    // At least the budget, and at most one movie sector past it.
    EXPECT_THAT(assets().status().done, AllOf(Ge(DiscExport::kTickBudget), Lt(DiscExport::kTickBudget + 2352)));
    EXPECT_GT(assets().status().revision, started.revision);
    ASSERT_TRUE(game.runUntil([&] { return state() != ExportState::Working; }, 10));
    EXPECT_EQ(state(), ExportState::Done);
    EXPECT_EQ(assets().status().done, assets().status().total);
    EXPECT_THAT(game.log.take(LogLevel::Log), IsSupersetOf({concat("Dumping disc assets to ", assetsFolder.string()),
                                                            concat("Disc assets dumped to ", assetsFolder.string())}));

    const fs::path disc1 = assetsFolder / "usa.disc1";
    // The fifth column is the record's path; rows with `-` there have no file to look for.
    const std::string listed = game.home.run("awk -F'\\t' '$1 ~ /^[0-9]+$/ && $5 != \"-\" { print $5 }' "
                                             "Assets/usa.disc1/manifest.tsv | sort");
    std::vector<fs::path> files = filesBelow(disc1);
    // The manifest does not list itself, so it is taken out before the comparison.
    std::erase(files, fs::path("manifest.tsv"));
    std::string found;
    for (const fs::path& file : files)
        found += concat(file.string(), "\n");
    EXPECT_EQ(found, listed) << "every record, and no file beside them";
    EXPECT_THAT(filesBelow(assetsFolder / "usa.disc2"), Contains(fs::path("files/04/0005.bin")));

    // An edited copy is read in place of the disc's file; one that is not whole sectors is refused.
    const DiscImage& image = *game.kernel().firstDisc().image;
    const DiscFileRecord& record = *game.kernel().firstDisc().fileIndex->find(4, 5);
    // Read while external assets are still off, so these are the disc's own bytes.
    const Bytes disc = image.readFileExact(record).value();
    // Dumped files are padded to whole sectors of 2048 bytes: 2049 bytes become 4096, while 2048
    // stay 2048.
    EXPECT_EQ(readBytes(disc1 / "files/04/0005.bin").size(), (disc.size() + 2047) / 2048 * 2048);
    game.home.write("Assets/usa.disc1/files/04/0005.bin", Bytes((disc.size() + 2047) / 2048 * 2048, 'x'));
    game.changeSettings([](PlayerSettings& settings) { settings.assets.external = true; });
    // The setting works without a restart, and the padding is cut off again: the result has the
    // record's size, not the file's.
    EXPECT_EQ(image.readFileExact(record).value(), Bytes(disc.size(), 'x'));
    // One byte short of a sector. The read gives an error and does not fall back to the disc.
    game.home.write("Assets/usa.disc1/files/04/0005.bin", Bytes(2047, 'x'));
    EXPECT_EQ(image.readFileExact(record).error(), "external asset has an invalid size: files/04/0005.bin");
}

TEST_F(DiscDump, ACancelLeavesOnlyWholeFiles)
{
    game.start();
    ASSERT_TRUE(assets().start(ExportKind::DiscAssets));
    game.runFrames(2);
    assets().cancel();
    EXPECT_EQ(state(), ExportState::Cancelled);
    // Taken right after the cancel, to be compared with the folder three frames later.
    const std::vector<fs::path> files = filesBelow(assetsFolder);
    for (const fs::path& file : files)
        EXPECT_NE(file.extension(), ".partial") << file;
    game.runFrames(3);
    EXPECT_EQ(filesBelow(assetsFolder), files) << "nothing more is written";

    // A second dump skips what the first finished.
    ASSERT_TRUE(assets().start(ExportKind::DiscAssets));
    ASSERT_TRUE(game.runUntil([&] { return state() != ExportState::Working; }, 10));
    EXPECT_EQ(state(), ExportState::Done);
}

TEST_F(DiscDump, AnAlteredManifestFailsTheDumpAndWritesNothing)
{
    game.start();
    ASSERT_TRUE(assets().start(ExportKind::DiscAssets));
    ASSERT_TRUE(game.runUntil([&] { return state() != ExportState::Working; }, 10));
    // With this folder gone, its return would show that the start had gone on to the second disc.
    fs::remove_all(assetsFolder / "usa.disc2");
    // Only header rows and no records, so it can't match the disc's layout.
    game.home.write("Assets/usa.disc1/manifest.tsv", "corvath-assets\t1\nsource\tusa.disc1\n");
    const u64 revision = assets().status().revision;

    EXPECT_FALSE(assets().start(ExportKind::DiscAssets));
    // The refusal comes from start() itself; no frame is run before the state is checked.
    EXPECT_EQ(state(), ExportState::Failed);
    EXPECT_GT(assets().status().revision, revision);
    EXPECT_THAT(game.log.take(LogLevel::Error),
                ElementsAre("Disc assets: asset manifest belongs to a different disc layout; choose a fresh asset "
                            "folder"));
    EXPECT_FALSE(fs::exists(assetsFolder / "usa.disc2")) << "the first refusal ends the start";
}

TEST(DiscAssetFolders, OneThatCannotBeOpenedFailsTheExportsUntilItCan)
{
    Playthrough game{{.discs = {1}, .window = false}};
    // Written before the game starts, so startup itself meets the wrong manifest and the state is
    // Failed before an export is asked for.
    game.home.write("Assets/usa.disc1/manifest.tsv", "corvath-assets\t1\nsource\tusa.disc1\n");
    game.start();
    UGameAssetsSubsystem& assets = game.game().Assets;
    const std::string refusal =
        "Disc assets: asset manifest belongs to a different disc layout; choose a fresh asset folder";
    EXPECT_EQ(assets.status().state, ExportState::Failed);
    EXPECT_THAT(game.log.take(LogLevel::Error), Contains(refusal));

    const u64 revision = assets.status().revision;
    EXPECT_FALSE(assets.start(ExportKind::MusicWavs));
    EXPECT_EQ(assets.status().state, ExportState::Failed);
    // A refused start still records the kind that was asked for and raises the revision, so the
    // new failure can be told from the old one.
    EXPECT_EQ(assets.status().kind, ExportKind::MusicWavs);
    EXPECT_GT(assets.status().revision, revision);
    EXPECT_THAT(game.log.take(LogLevel::Error), ElementsAre(refusal));

    // Removing the folder is enough: the next start tries it again within the same run of the
    // game.
    fs::remove_all(game.home / "Assets/usa.disc1");
    EXPECT_TRUE(assets.start(ExportKind::TextAndFont));
    EXPECT_EQ(assets.status().state, ExportState::Working);
}

} // namespace
} // namespace corvath::test
