// The sample game from the boot to its ending and on into New Game+, as one story: at each program the story's state
// is as it should be, the game is heard, and its picture shows what the place shows. Only those pictures are drawn. It
// is played once with the keyboard and once with a pad alone, which must come to the same game. The SHA-1 of the game
// state that the keyboard's story ends in is kept as build/<preset>/playthrough/story.sha1, which `./test --sanitize`
// compares with the release build's.
#include "Playthrough/Harness/WholeStory.h"

#include "Playthrough/Harness/PictureInk.h"

#include "Support/TestFiles.h"
#include "base/Strings.h"
#include "kernel/pad/ButtonGlyph.h"
#include "saves/folder/SaveFolder.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace corvath::test {
namespace {

/// Loudness in sample units: above this something plays.
constexpr double kHeard = 30;
/// Where the game is rightly silent: the boot notice comes before any sound, the field's song has faded out and the
/// Menu's turning in has sounded by the time it asks about the disc change, and the start screen that follows the
/// opening has no song of its own.
const std::set<std::string, std::less<>> kSilentPlaces{"the boot notice", "the disc change", "the New Game+ question",
                                                       "the New Game+ page"};

/// What a place's picture must show: words in the sample's text colour, a scene that lights most of the screen, or a
/// pale caption (the boot notice's, a chapter's title) across the middle of the screen. A battle
/// shows its HUD over its lit stage: the three members' panels along the top, and the ring's four commands at the
/// right while it asks for one, or the striking enemy's name in the HUD's window while his blow lands. The cutscene
/// is the sea under its sky.
enum class Shows { Words, Scene, Caption, CaptionOverAScene, BattleRing, BattleBlow, SkyAndSea };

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
    {"a fight in gears", Shows::BattleRing},
    {"the meadow", Shows::Scene},
    {"a story battle", Shows::BattleRing},
    {"the world map", Shows::Scene},
    {"an encounter on the way", Shows::BattleRing},
    {"a world map cutscene", Shows::SkyAndSea},
    {"an arena bout", Shows::Scene},
    {"a battle nobody wins", Shows::BattleBlow},
    {"where a beaten party comes to", Shows::Words},
    {"the disc change", Shows::Words},
    {"the second disc's opening", Shows::CaptionOverAScene},
    {"the ending", Shows::Words},
    {"the opening again", Shows::Scene},
    {"the New Game+ question", Shows::Words},
    {"the New Game+ page", Shows::Words},
    {"New Game+", Shows::CaptionOverAScene},
};

/// A line of the sample's text is some hundred pixels of its colour.
constexpr int kWords = 60;
/// Most of a scene is lit: a fifth of the screen left dark is already a lot.
constexpr double kLit = 0.6;

/// The caption's band, left of where the movie's lighthouse stands.
constexpr platform::Rect kCaptionBand{40, 100, 120, 40};

/// The battle HUD's places in the console's picture: a member's panel (face, hit points, gauges) in each third of the
/// top, the ring's labels round its hub, and the window that names the fighter who acts.
constexpr std::array<platform::Rect, 3> kHudPanels{{{0, 12, 106, 32}, {106, 12, 107, 32}, {213, 12, 107, 32}}};
constexpr std::array<platform::Rect, 4> kRingLabels{
    {{80, 66, 40, 12}, {56, 79, 40, 12}, {104, 79, 40, 12}, {80, 92, 40, 12}}};
constexpr platform::Rect kActorNameWindow{0, 44, 120, 30};
/// A word of the HUD's small font is some fifty pixels of the text colour.
constexpr int kHudWord = 40;
/// Nearly all of the cutscene is blue: the sky and the sea.
constexpr double kSkyAndSea = 0.75;

/// The panels' figures are in the text colour, yellow while the member is hurt and red while he is near falling.
bool isHudFigure(const std::uint8_t* rgb)
{
    return isText(rgb) || (rgb[0] > 230 && rgb[2] < 40 && (rgb[1] < 40 || rgb[1] > 230));
}

bool isBlue(const std::uint8_t* rgb)
{
    return rgb[2] > rgb[0] + 40 && rgb[2] > rgb[1] + 20;
}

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
    if (shows == Shows::BattleRing || shows == Shows::BattleBlow) {
        for (const platform::Rect& panel : kHudPanels)
            EXPECT_GE(inkIn(picture, isHudFigure, panel).count, kHudWord) << "a member's panel is missing at " << where;
    }
    if (shows == Shows::BattleRing) {
        for (const platform::Rect& label : kRingLabels)
            EXPECT_GE(inkIn(picture, isText, label).count, kHudWord) << "a command of the ring is missing at " << where;
    }
    if (shows == Shows::BattleBlow) {
        // The window lets the stage show through, which a blow may darken or sweep away: its name is what stays.
        EXPECT_GE(inkIn(picture, isText, kActorNameWindow).count, kHudWord) << "no fighter is named at " << where;
    }
    if (shows == Shows::SkyAndSea) {
        EXPECT_GE(inkIn(picture, isBlue).count, kSkyAndSea * picture.size.area()) << "no sea and sky at " << where;
    }
    if (shows == Shows::Scene || shows == Shows::CaptionOverAScene || shows == Shows::BattleRing ||
        shows == Shows::BattleBlow) {
        EXPECT_GE(inkIn(picture, isLit).count, kLit * picture.size.area()) << "the scene is dark at " << where;
    }
}

/// The places of the story, in its order.
const std::vector<std::string> kStoryPlaces{"the boot notice",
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
                                            "the New Game+ question",
                                            "the New Game+ page",
                                            "New Game+"};

/// So that the pictures kept are all of this story.
void forgetTheLastStorysPictures(std::string_view prefix)
{
    const std::filesystem::path folder = buildFolder() / "pictures";
    std::filesystem::create_directories(folder);
    for (const auto& kept : std::filesystem::directory_iterator(folder))
        if (kept.path().filename().string().starts_with(prefix))
            std::filesystem::remove(kept.path());
}

/// The whole story, looked at and listened to at each place, its pictures kept as `<prefix>NN-<place>.png`. The
/// prompts show the keyboard's keys until the pad is first pressed, and the pad's buttons from then on.
void playAndCheckTheStory(Playthrough& game, std::string_view prefix)
{
    forgetTheLastStorysPictures(prefix);
    std::vector<std::string> reached;
    const auto checkpoint = [&](std::string_view where, std::span<const std::int16_t> heard) {
        reached.emplace_back(where);
        // Kept for a person to look at, in the order of the story.
        game.savePicture(concat(prefix, reached.size() < 10 ? "0" : "", reached.size(), "-", where));
        expectPicture(game.picture(), where);
        if (kSilentPlaces.contains(where))
            EXPECT_LT(loudness(heard), kHeard) << where << " is heard";
        else
            EXPECT_GT(loudness(heard), kHeard) << "nothing is heard at " << where;
        const ButtonIconStyle icons = game.padPresses() > 0 ? ButtonIconStyle::Xbox : ButtonIconStyle::KeyboardAndMouse;
        EXPECT_EQ(int(game.game().ButtonGlyphs.CurrentStyle()), int(icons))
            << "the prompts show other icons at " << where;
    };
    ASSERT_TRUE(playTheWholeStory(game, checkpoint));
    EXPECT_EQ(reached, kStoryPlaces);
}

TEST(WholeStory, PlaysFromTheBootToTheEndingAndOnIntoNewGamePlus)
{
    Playthrough game{{.discs = {1, 2}, .drawOnlyPictures = true}};
    ASSERT_NO_FATAL_FAILURE(playAndCheckTheStory(game, "story-"));

    const std::filesystem::path kept = buildFolder() / "playthrough/story.sha1";
    std::filesystem::create_directories(kept.parent_path());
    std::ofstream(kept) << gameStateDigest(game) << '\n';
    game.quit();
}

/// What the story leaves that the device it is played on cannot change: the game state block (the story's flags among
/// its variables, the party and its members, items, money, names and the time played), and the saves on the cards.
/// The device shows only outside them, in the kernel's pad model and in the prompts' icons.
struct StoryEnd {
    std::string state;
    std::vector<std::optional<Bytes>> saves;
};

StoryEnd storyEnd(Playthrough& game)
{
    StoryEnd end{gameStateDigest(game), {}};
    for (u32 slot = 0; slot < kSaveSlotCount; ++slot) {
        const Result<std::optional<Bytes>> save = game.game().SaveStore.Saves->readSlotFile(slot);
        EXPECT_TRUE(save.ok()) << "slot " << slot;
        end.saves.push_back(save.ok() ? save.value() : std::nullopt);
    }
    return end;
}

// Every press goes through the pad's own buttons and d-pad, as the default bindings map the keyboard's; the story, its
// pictures and its sound go as with the keyboard, and so does the game it leaves.
TEST(WholeStory, PlaysWithAPadAloneToTheEndThatTheKeyboardComesTo)
{
    Playthrough game{{.discs = {1, 2}, .drawOnlyPictures = true, .playedWith = PlayedWith::Pad}};
    ASSERT_NO_FATAL_FAILURE(playAndCheckTheStory(game, "padstory-"));
    EXPECT_THAT(game.pressesOffThePad(), testing::IsEmpty()) << "the story falls back to the keyboard";
    EXPECT_GT(game.padPresses(), 0);
    const StoryEnd withThePad = storyEnd(game);
    EXPECT_TRUE(withThePad.saves.at(0)) << "the cleared game is not on the card";
    game.quit();

    Playthrough keyboard{{.discs = {1, 2}, .window = false}};
    ASSERT_TRUE(playTheWholeStory(keyboard, [](std::string_view, std::span<const std::int16_t>) {}));
    const StoryEnd withTheKeyboard = storyEnd(keyboard);
    EXPECT_EQ(withThePad.state, withTheKeyboard.state) << "the pad's story ends in another game than the keyboard's";
    EXPECT_TRUE(withThePad.saves == withTheKeyboard.saves) << "the pad's story leaves other saves than the keyboard's";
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
