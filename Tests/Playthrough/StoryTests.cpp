// The sample game from the boot to its ending and on into New Game+, as one story: at each program the story's state
// is as it should be, the game is heard, and its picture shows what the place shows. Only those pictures are drawn. The
// SHA-1 of the game state it ends in is kept as build/<preset>/playthrough/story.sha1, which `./test --sanitize`
// compares with the release build's.
#include "Playthrough/Harness/WholeStory.h"

#include "Playthrough/Harness/PictureInk.h"

#include "Support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace corvath::test {
namespace {

/// Loudness in sample units: above this something plays.
constexpr double kHeard = 30;
/// Where the game is rightly silent: the boot notice comes before any sound, and the field's song has faded out by the
/// time the Menu asks about the disc change.
const std::set<std::string, std::less<>> kSilentPlaces{"the boot notice", "the disc change"};

/// What a place's picture must show: words in the sample's text colour, a scene that lights most of the screen, or a
/// pale caption (the boot notice's, a chapter's title) across the middle of the screen, or no caption there.
enum class Shows { Words, Scene, Caption, CaptionOverAScene, NoCaption };

/// Half a second in, the cutscene's camera still fades in from black, so it is left out.
const std::map<std::string, Shows, std::less<>> kPictures{
    {"the boot notice", Shows::Caption},
    {"the opening movie", Shows::Scene},
    {"the square", Shows::CaptionOverAScene},
    {"the shop", Shows::Words},
    {"the Menu", Shows::Words},
    {"the Menu's items", Shows::Words},
    {"the Menu's equipment", Shows::Words},
    {"the Menu's order", Shows::Words},
    {"the Menu's saves", Shows::Words},
    {"naming the hero", Shows::Words},
    {"the party's order", Shows::Words},
    {"the garden", Shows::Scene},
    {"the gear shop", Shows::Words},
    {"a fight in gears", Shows::Scene},
    {"the meadow", Shows::Scene},
    {"a story battle", Shows::Scene},
    {"the world map", Shows::Scene},
    {"an encounter on the way", Shows::Scene},
    {"an arena bout", Shows::Scene},
    {"a battle nobody wins", Shows::Scene},
    {"where a beaten party comes to", Shows::Words},
    {"the disc change", Shows::Words},
    {"the second disc's opening", Shows::CaptionOverAScene},
    {"the ending", Shows::Words},
    {"the opening again", Shows::Scene},
    {"New Game+", Shows::NoCaption},
};

/// A line of the sample's text is some hundred pixels of its colour.
constexpr int kWords = 60;
/// Most of a scene is lit: a fifth of the screen left dark is already a lot.
constexpr double kLit = 0.6;

/// The caption's band, left of where the movie's lighthouse stands.
constexpr platform::Rect kCaptionBand{40, 100, 120, 40};

bool isPale(const std::uint8_t* rgb)
{
    const auto [least, most] = std::minmax({rgb[0], rgb[1], rgb[2]});
    return least > 170 && most - least < 40;
}

bool isLit(const std::uint8_t* rgb)
{
    return std::max({rgb[0], rgb[1], rgb[2]}) > 40;
}

void expectPicture(const platform::Image& picture, std::string_view where)
{
    const auto shown = kPictures.find(where);
    if (shown == kPictures.end())
        return;
    ASSERT_EQ(picture.size, (platform::Size{320, 240})) << where;
    const Shows shows = shown->second;
    if (shows == Shows::Words) {
        EXPECT_GE(inkIn(picture, isText).count, kWords) << "no words are shown at " << where;
    }
    if (shows == Shows::Caption || shows == Shows::CaptionOverAScene) {
        EXPECT_GE(inkIn(picture, isPale, kCaptionBand).count, kWords) << "no caption is shown at " << where;
    }
    if (shows == Shows::NoCaption) {
        EXPECT_LT(inkIn(picture, isPale, kCaptionBand).count, kWords) << "a caption is shown at " << where;
    }
    if (shows == Shows::Scene || shows == Shows::CaptionOverAScene) {
        EXPECT_GE(inkIn(picture, isLit).count, kLit * picture.size.area()) << "the scene is dark at " << where;
    }
}

TEST(WholeStory, PlaysFromTheBootToTheEndingAndOnIntoNewGamePlus)
{
    Playthrough game{{.discs = {1, 2}, .drawOnlyPictures = true}};
    std::vector<std::string> reached;
    const auto checkpoint = [&](std::string_view where, std::span<const std::int16_t> heard) {
        reached.emplace_back(where);
        expectPicture(game.picture(), where);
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
                                                 "the Menu",
                                                 "the Menu's items",
                                                 "the Menu's equipment",
                                                 "the Menu's order",
                                                 "the Menu's saves",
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

// The story draws its pictures in a window and the benchmark plays it with none; both must play the same game.
TEST(WholeStory, ReachesTheSameStateWithAWindowThatDrawsOnlyWhenAskedAsWithNone)
{
    const auto play = [](PlaythroughOptions options) {
        Playthrough game{options};
        game.start();
        EXPECT_TRUE(game.startNewGame());
        game.press(platform::keys::Right);
        game.runFrames(120);
        game.release(platform::keys::Right);
        game.runFrames(30);
        return std::pair{game.clock.now(), gameStateDigest(game)};
    };
    const auto [windowlessTime, windowless] = play({.discs = {1}, .window = false});
    const auto [drawnTime, drawn] = play({.discs = {1}, .drawOnlyPictures = true});
    EXPECT_DOUBLE_EQ(drawnTime, windowlessTime);
    EXPECT_EQ(drawn, windowless);
}

} // namespace
} // namespace corvath::test
