/*
 * Changes the games folder around a whole running game and checks what the notice and the log say
 * and which disc the kernel holds. The fixture begins with no discs: some tests start the game
 * like that and add files while it runs, others fill or remove the folder first. Game time passes
 * when a test runs it, so files written between two runs are there together for the next look.
 * Taking the log empties it, so each check of a level sees what was logged since that level was
 * last taken.
 */
#include "Formats/DiscBuilder.h"
#include "Game/LamplightExpansion.h"
#include "Playthrough/Harness/Playthrough.h"
#include "saves/state/SaveState.h"

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using platform::LogLevel;

class DiscSearch : public Test {
protected:
    // Also holds when the folder is missing or has nothing but unusable images, so a test may set
    // that up first. Taking the error here keeps it out of a later check of the errors.
    void startWithNoDisc()
    {
        game.start();
        EXPECT_THAT(game.log.take(LogLevel::Error), ElementsAre(concat("No disc of the game is in ", games)));
    }

    Playthrough game{{.discs = {}, .window = false}};
    // Built from game.home, so it has to stay declared after game: members are initialised in the
    // order of their declaration.
    const fs::path games = game.home / "Games";
};

TEST_F(DiscSearch, ADiscThatIsCopiedInStartsWithinTwoSeconds)
{
    startWithNoDisc();
    // A little more than the two seconds allowed for finding a disc, so the notice is read after a
    // search has had its time and found nothing.
    game.runSeconds(2.1);
    EXPECT_EQ(game.noticeText(),
              concat("No Tessarine discs found.\n\nPut your disc images of the USA release (BIN/CUE, CHD, ISO or IMG) "
                     "in this folder:\n",
                     games, "\nThe game starts as soon as one is found."));
    game.addSampleDisc(1);
    // The notice going empty is the sign that the search is over; the state is then read at that
    // very moment, before the boot goes on.
    EXPECT_TRUE(game.runUntil([&] { return game.noticeText().empty(); }, 2));
    EXPECT_EQ(game.runner().state(), RunnerState::BootNotice);
}

// The games folder holds a copy of the sample disc of its own, which a sample written anew cannot change, and nothing
// left over from the copying.
TEST_F(DiscSearch, ASampleDiscAddedIsTheDiscsOwnFilesCopiedWhole)
{
    game.addSampleDisc(1);
    const fs::path sample = buildFolder() / "sample/Games";
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(games)) {
        const std::string name = entry.path().filename().string();
        names.push_back(name);
        // The size is read through a link, so the size check below would pass for a link to the
        // sample as well.
        EXPECT_FALSE(entry.is_symlink()) << name;
        EXPECT_EQ(entry.file_size(), fs::file_size(sample / name)) << name;
    }
    // The order in which a directory is iterated is unspecified, so the names are compared without
    // it.
    EXPECT_THAT(names, UnorderedElementsAre("KnownDigests.txt", "KnownGearSprites.txt", "Sample (Disc 1).bin",
                                            "Sample (Disc 1).cue"));
    // The list of names already rules out leftovers in the games folder; this looks at the top
    // level of the home, not into its other folders.
    for (const fs::directory_entry& entry : fs::directory_iterator(game.home.path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(DiscSearch, AFolderThatDoesNotExistIsSaidToBeMissingUntilItIsMade)
{
    fs::remove_all(games);
    startWithNoDisc();
    EXPECT_THAT(game.noticeText(), EndsWith(concat(games, "\nThe game starts as soon as one is found.\n\n"
                                                          "There is no such folder. Make it, or start the game with "
                                                          "-Games= and the full path of another: a relative path is "
                                                          "taken from the game's own folder, and the shell does not "
                                                          "expand ~ after the =.")));
    fs::create_directories(games);
    game.runSeconds(2.1);
    // The hint about the missing folder came after this sentence, so ending with it shows that the
    // hint is gone.
    EXPECT_THAT(game.noticeText(), EndsWith("\nThe game starts as soon as one is found."));
}

// The search looks again only for discs: what the first look said of the folder is what the notice and the log say.
TEST_F(DiscSearch, TwelveUnusableImagesAreListedAndEachIsLoggedOnce)
{
    // Thirteen files, a to m: one more than the notice lists, so that the last has to be counted
    // instead of named.
    for (char name = 'a'; name < 'a' + 13; ++name)
        game.home.write(concat("Games/old/", name, ".iso"), "not a disc");
    startWithNoDisc();
    game.home.write("Games/new.iso", "not a disc");
    // Three times the two seconds of a search, so a warning repeated by later looks would be
    // caught by the count below.
    game.runSeconds(6.1);
    const std::string text = game.noticeText();
    const auto lines = splitLines(std::string_view(text).substr(text.find("Not used:")));
    // The heading, twelve images and the closing count make 14 lines: a.iso is at 1, l.iso at 12,
    // and m.iso is the one more at 13.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_TRUE(lines[1].starts_with("old/a.iso: ")) << lines[1];
    EXPECT_TRUE(lines[12].starts_with("old/l.iso: ")) << lines[12];
    EXPECT_EQ(lines[13], "And 1 more.");
    const std::vector<std::string> warnings = game.log.take(LogLevel::Warning);
    EXPECT_THAT(warnings, Contains(EndsWith(std::string(lines[1]))).Times(1));
    EXPECT_THAT(warnings, Not(Contains(HasSubstr("new.iso"))));
}

TEST_F(DiscSearch, TheLogHasTheDigestThatMakesADiscKnown)
{
    game.addSampleDisc(1);
    fs::remove(games / "KnownDigests.txt");
    // The blank line makes the bad entry the second line, and the first warning has to carry a 2
    // after the file's name.
    game.home.write("Games/KnownDigests.txt", "\nno digest here\n");
    startWithNoDisc();
    const std::vector<std::string> warnings = game.log.take(LogLevel::Warning);
    // Has to be an ASSERT: the digest is cut from the last warning, which must exist and end in 40
    // hex digits and a bracket.
    ASSERT_THAT(warnings, ElementsAre(ContainsRegex("KnownDigests.txt.*2"), HasSubstr("A USA disc of Tessarine"),
                                      ContainsRegex("release of it is not \\(executable [0-9a-f]{40}\\)$")));

    // The digest starts 41 characters from the end, and taking 40 leaves out the closing bracket:
    // in a warning of 100 characters it is 59 to 98.
    const std::string digest = warnings.back().substr(warnings.back().size() - 41, 40);
    game.home.write("Games/KnownDigests.txt", "executable.usa.disc1 = " + digest);
    game.runSeconds(2.1);
    EXPECT_EQ(game.noticeText(), "");
}

TEST_F(DiscSearch, TheOtherDiscIsFoundWhenTheGameAsksForIt)
{
    game.addSampleDisc(2);
    game.start();
    EXPECT_EQ(game.kernel().release, DiscRelease::UsaDisc2);
    // Discs are asked for by an index from zero, so 0 is disc 1, which is not there yet.
    EXPECT_FALSE(game.kernel().requestDisc(0));
    game.addSampleDisc(1);
    // No game time passes after the disc is added, so the request itself has to look in the
    // folder.
    EXPECT_TRUE(game.kernel().requestDisc(0));
    EXPECT_EQ(game.kernel().firstDisc().image, game.game().Discs.Discs().find(DiscRelease::UsaDisc1));
    EXPECT_THAT(game.log.take(LogLevel::Log), Contains("Disc 1 was found where the game asked for it"));
}

// The expansions are tried on the first disc the game holds: the second while it holds no other, then the first once
// it is found, and neither again when the game starts anew on it.
TEST_F(DiscSearch, TheExpansionsAreTriedOnceOnEachFirstDiscTheGameHolds)
{
    fs::create_directories(game.home / "Mods");
    fs::copy(buildFolder() / "sample" / "Mods" / sample::kLamplightFolder,
             game.home / "Mods" / sample::kLamplightFolder, fs::copy_options::recursive);
    const std::string trialOf = concat("Mods/", sample::kLamplightFolder, " fits the disc");
    // Each poll takes the log's lines away, so a trial seen by one call is not seen by the next,
    // and a later true means a new trial.
    const auto tried = [&](double seconds) {
        return game.runUntil(
            [&] {
                const std::vector<std::string> lines = game.log.take(LogLevel::Log);
                return std::ranges::any_of(
                    lines, [&](const std::string& line) { return line.find(trialOf) != std::string::npos; });
            },
            seconds);
    };
    game.addSampleDisc(2);
    game.start();
    EXPECT_TRUE(tried(30)) << "on disc 2";

    game.addSampleDisc(1);
    ASSERT_TRUE(game.kernel().requestDisc(0));
    EXPECT_TRUE(tried(30)) << "on disc 1, once it is found";

    // A state that cannot start leaves the game as it was, with no trial on disc 1 again.
    game.home.write("data/Corvath/States/Slot 1.state", writeSaveState(SaveState{}));
    game.tap(platform::Key{"F9"});
    // Shows that the key did reach the load and that it was refused; without this, finding no
    // trial below would prove nothing.
    ASSERT_EQ(game.screen().StateNoticeText(), "Slot 1 needs other game files.");
    EXPECT_FALSE(tried(5)) << "disc 1 once more";
}

TEST_F(DiscSearch, WithBothDiscsTheFirstBootsAndHoldsTheSecond)
{
    game.addSampleDisc(1);
    game.addSampleDisc(2);
    game.start();
    EXPECT_EQ(game.kernel().release, DiscRelease::UsaDisc1);
    // With no provider left to ask, the request can succeed only with a disc that the kernel
    // already holds.
    game.kernel().discProvider = nullptr;
    EXPECT_TRUE(game.kernel().requestDisc(1));
}

TEST_F(DiscSearch, ADiscThatCannotBootEndsTheSearchWithANotice)
{
    startWithNoDisc();
    const sample::DiscBuilder bare(1);
    game.home.write("Games/bare.bin", bare.build().image);
    // Makes the bare disc a known one, so it is not turned down as an unknown release but gets as
    // far as the boot, which fails.
    game.home.write("Games/KnownDigests.txt", bare.build().digests.text());
    game.runSeconds(6.1);
    // The notice says why the sound cannot start, not only that it cannot.
    EXPECT_THAT(game.noticeText(), StartsWith("The game can't start.\n\nThe game's sound cannot start: the "));
    // The run went on well after the failure, so exactly two errors, in this order, also show that
    // the boot is not tried again and again.
    EXPECT_THAT(game.log.take(LogLevel::Error),
                ElementsAre(StartsWith("The game's sound cannot start: the "),
                            StartsWith("The game cannot start: the game's sound cannot start: the ")));
}

} // namespace
} // namespace corvath::test
