// The sample game from the boot to its ending and on into New Game+, as one story, without a window: at each program
// the story's state is as it should be and the game is heard. The SHA-1 of the game state it ends in is kept as
// build/<preset>/playthrough/story.sha1, which `./test --sanitize` compares with the release build's.
#include "Playthrough/Harness/WholeStory.h"

#include "Support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace corvath::test {
namespace {

/// Loudness in sample units: above this something plays.
constexpr double kHeard = 30;
/// Where the game is rightly silent: the boot notice comes before any sound, and the field's song has faded out by the
/// time the Menu asks about the disc change.
const std::set<std::string, std::less<>> kSilentPlaces{"the boot notice", "the disc change"};

TEST(WholeStory, PlaysFromTheBootToTheEndingAndOnIntoNewGamePlus)
{
    Playthrough game{{.discs = {1, 2}, .window = false}};
    std::vector<std::string> reached;
    const auto checkpoint = [&](std::string_view where, std::span<const std::int16_t> heard) {
        reached.emplace_back(where);
        if (kSilentPlaces.contains(where))
            EXPECT_LT(loudness(heard), kHeard) << where << " is heard";
        else
            EXPECT_GT(loudness(heard), kHeard) << "nothing is heard at " << where;
    };
    ASSERT_TRUE(playTheWholeStory(game, checkpoint));
    EXPECT_EQ(reached, (std::vector<std::string>{"the boot notice",
                                                 "the opening movie",
                                                 "the square",
                                                 "the shop",
                                                 "the Menu",
                                                 "the Menu's items",
                                                 "the Menu's equipment",
                                                 "naming the hero",
                                                 "the party's order",
                                                 "the garden",
                                                 "the gear shop",
                                                 "a fight in gears",
                                                 "the meadow",
                                                 "a story battle",
                                                 "the world map",
                                                 "an encounter on the way",
                                                 "a world map cutscene",
                                                 "an arena bout",
                                                 "a battle nobody wins",
                                                 "where a beaten party comes to",
                                                 "the disc change",
                                                 "the second disc's opening",
                                                 "the ending",
                                                 "the opening again",
                                                 "New Game+"}));

    const std::filesystem::path kept = buildFolder() / "playthrough/story.sha1";
    std::filesystem::create_directories(kept.parent_path());
    std::ofstream(kept) << gameStateDigest(game) << '\n';
    game.quit();
}

} // namespace
} // namespace corvath::test
