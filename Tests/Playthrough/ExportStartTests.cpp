// How the exports start in the whole application: every kind looks for discs added since the game started, and the
// shareable copy asks before replacing whatever is where it goes, even while another export runs.
#include "Playthrough/Harness/Playthrough.h"

#include <thread>

namespace corvath::test {
namespace {

using namespace testing;
using platform::LogLevel;
namespace fs = std::filesystem;

// Starts the game with disc 1 alone and drives its one assets subsystem: start or makeShareable
// sets an export going, status tells its kind and state, and runToEnd waits for it.
class ExportStart : public Test {
protected:
    ExportStart() { game.start(); }

    UGameAssetsSubsystem& assets() { return game.game().Assets; }
    ExportState state() { return assets().status().state; }

    /// The steps run on a worker in their own time, which the stepped clock does not pass.
    bool runToEnd()
    {
        // True means that nothing is busy any more, not that the export succeeded, so the tests
        // check the state afterwards. The 3600 are seconds of game time.
        return game.runUntil(
            [&] {
                // Gives the worker real time at each check; without it the game's clock could run
                // through its limit before the worker is done.
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                return !assets().busy();
            },
            3600);
    }

    Playthrough game{{.discs = {1}, .window = false}};
};

TEST_F(ExportStart, ExportDisc2FindsTheSecondDiscPutInTheGamesFolderWhileTheGameRuns)
{
    EXPECT_FALSE(assets().start(ExportKind::Disc2));
    EXPECT_EQ(state(), ExportState::Unavailable);

    game.addSampleDisc(2);
    // Nothing runs between adding the disc and this call, so start itself has to look in the
    // folder again.
    ASSERT_TRUE(assets().start(ExportKind::Disc2));
    EXPECT_EQ(assets().status().kind, ExportKind::Disc2);
    EXPECT_THAT(game.log.take(LogLevel::Log), Contains(StartsWith("Found 2 of the game's discs in ")));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(state(), ExportState::Done);
    // Compares the length alone: a change to the text that keeps 401 characters would pass.
    EXPECT_EQ(readText(game.home / "Mods/Disc 2 (export)/mod.txt").size(), 401u);
}

TEST_F(ExportStart, MakeShareableAsksAboutAnEarlierCopyEvenWhileAnotherExportRuns)
{
    fs::create_directories(game.home / "Mods");
    fs::copy(buildFolder() / "sample/Mods/Lamplight", game.home / "Mods/Lamplight", fs::copy_options::recursive);
    game.home.write("Mods/Lamplight (shareable)/mod.txt", "an earlier copy");
    // Points at a real file of the same mod, so the copy leaves it out for being a link and not
    // for leading nowhere.
    fs::create_symlink(game.home / "Mods/Lamplight/disc2/bandit.txt", game.home / "Mods/Lamplight/disc2/linked.txt");
    ASSERT_TRUE(assets().start(ExportKind::DiscAssets));

    // The result tells whether the player must be asked before something is replaced, not whether
    // an export began: true here for the earlier copy, and false on the next line although the
    // running export keeps its place.
    EXPECT_TRUE(assets().makeShareable("Lamplight", false)) << "asked first";
    EXPECT_FALSE(assets().makeShareable("Lamplight", true));
    EXPECT_EQ(assets().status().kind, ExportKind::DiscAssets) << "the running export goes on";
    EXPECT_EQ(state(), ExportState::Working);
    assets().cancel();

    // The same call as before, but with the other export cancelled it now takes over, without a
    // wait in between.
    ASSERT_FALSE(assets().makeShareable("Lamplight", true));
    EXPECT_EQ(assets().status().kind, ExportKind::ShareableCopy);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(state(), ExportState::Done);
    EXPECT_EQ(readText(game.home / "Mods/Lamplight (shareable)/disc2/bandit.txt"),
              readText(game.home / "Mods/Lamplight/disc2/bandit.txt"));
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                Contains("Make shareable: the copy leaves out Lamplight/disc2/linked.txt: it is a symbolic link, "
                         "which the copy does not follow"));
}

TEST_F(ExportStart, TheModsFolderExportsFailUnderTheirOwnNames)
{
    fs::create_directories(game.home / "Mods");
    fs::copy(buildFolder() / "sample/Mods/Lamplight", game.home / "Mods/Lamplight", fs::copy_options::recursive);
    game.home.write("Mods/Lamplight/disc2/broken.txt", "nothing a map mod says\n");
    // No earlier copy is in the way, so there is nothing to ask and the export begins. The broken
    // text comes to light during the run, as a failed state and not in this result.
    EXPECT_FALSE(assets().makeShareable("Lamplight", false));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(state(), ExportState::Failed);
    EXPECT_THAT(game.log.take(LogLevel::Error),
                ElementsAre("Make shareable: Lamplight/disc2/broken.txt: the text names no map"));

    // Where Export Disc 2 writes, a file that is no folder.
    game.addSampleDisc(2);
    // Takes the name of the folder that the export writes to, so the export begins and then fails
    // on its path.
    game.home.write("Mods/Disc 2 (export)", "not a folder");
    (void)assets().start(ExportKind::Disc2);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(state(), ExportState::Failed);
    // The error of the first export was taken above, so this one has to stand alone, under the
    // name of its own export.
    EXPECT_THAT(game.log.take(LogLevel::Error), ElementsAre(StartsWith("Disc 2: cannot inspect asset path: ")));
}

} // namespace
} // namespace corvath::test
