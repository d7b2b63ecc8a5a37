// Talking in the sample game as a player meets it: one press of Cross beside whoever the hero faces on the square,
// in the cottage, the garden and the meadow, by the shepherd's fire, on the island's places and its shores opens his
// words; the greeter by the way in tells the keys, the shepherd by the meadow's stile points the way on, the child in
// the square says his piece, and the keeper behind the door asks a question, whose cursor stands beside the answers
// and whose answer he remembers. While he tells, the room sways; then it dissolves back into itself.
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/PictureInk.h"
#include "Playthrough/Harness/Playthrough.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/Kernel.h"
#include "kernel/settings/PlayerSettings.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menu/program/MenuHost.h"
#include "menu/program/MenuProgramFactory.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/window/MessageLog.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>

namespace corvath::test {
namespace {

/// The hand beside the chosen answer must not reach into it.
void expectTheHandBeside(const platform::Image& picture, const Ink& answer)
{
    const Ink hand = inkIn(picture, isHand, {answer.left - 24, answer.top - 4, 48, answer.bottom - answer.top + 5});
    ASSERT_GT(hand.count, 0) << "no hand beside the answer";
    EXPECT_LT(hand.right, answer.left) << "the hand covers the answer";
}

/// The share of the pixels below the message windows that differ between the two pictures by more than a step.
double changedBelowWindows(const platform::Image& one, const platform::Image& other)
{
    int changed = 0, all = 0;
    for (int y = one.size.height / 2; y < one.size.height; ++y)
        for (int x = 0; x < one.size.width; ++x, ++all) {
            const std::uint8_t *a = one.pixel(x, y), *b = other.pixel(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
        }
    return double(changed) / all;
}

/// A game of its own begun anew, in which a key has told the game that there is a controller.
testing::AssertionResult beginANewGame(Playthrough& game)
{
    game.start();
    if (testing::AssertionResult started = game.startNewGame(); !started)
        return started;
    game.tap(platform::keys::Left);
    game.runSeconds(1.5);
    return testing::AssertionSuccess();
}

class Talk : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(beginANewGame(game)); }

    FieldRunner& fieldRunner() { return game.runner().fieldProgram()->runner(); }
    FieldState& field() { return fieldOf(game); }

    /// Talks, and gives the window that opens once it has typed its text.
    const FieldMessageWindow* talk()
    {
        game.tap(platform::keys::Enter);
        game.runSeconds(1.5);
        return newestWindow(game);
    }

    void enterTheCottage()
    {
        ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kCottageMap));
        game.runSeconds(1);
    }

    Playthrough game;
};

/// The words of the log's last entry, its lines joined by spaces.
std::string lastLogged(const Kernel& kernel)
{
    std::string text;
    for (const auto& line : kernel.messageLog->entries().back().lines) {
        text += ' ';
        for (const GlyphPlacement& glyph : line)
            text += basicTextCodec().characterOf(glyph.code);
    }
    return text;
}

/// The keyboard's keys that a settings file binds to an action: no pad's, no mouse's.
std::vector<std::string> keyboardKeys(const std::filesystem::path& settings, std::string_view action)
{
    std::ifstream in{settings};
    const std::regex binding{concat("controls\\.", action, " = (.*)")};
    std::smatch match;
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, match, binding)) {
            std::vector<std::string> keys;
            std::istringstream names{match[1]};
            for (std::string key; names >> key;)
                if (!key.starts_with("Gamepad_") && !key.starts_with("Mouse") && !key.ends_with("MouseButton"))
                    keys.push_back(key);
            return keys;
        }
    return {};
}

TEST_F(Talk, TheGreeterByTheWayInNamesTheKeysThatAFreshSettingsFileBinds)
{
    ASSERT_TRUE(walkUpTo(game, sample::square::Greeter));
    ASSERT_NE(talk(), nullptr);
    game.savePicture("talk-greeter");
    ASSERT_TRUE(readToTheEnd(game));

    const std::string words = lastLogged(game.kernel());
    for (const std::string_view way : {"up", "left", "down", "right"}) {
        const std::vector<std::string> keys = keyboardKeys(game.settingsPath(), way);
        ASSERT_EQ(keys.size(), 2u) << way;
        EXPECT_THAT(words, testing::HasSubstr(concat(" ", keys[0], " "))) << way;
    }
    EXPECT_THAT(words, testing::HasSubstr("or the arrow keys)"));
    // The face buttons are glyphs that the game draws as the key in hand, so only the other buttons name their keys.
    EXPECT_THAT(words, testing::Not(testing::ContainsRegex("[ ,.(]Enter[ ,.)]")));
    for (const std::string_view action :
         {"save_state", "load_state", "previous_state_slot", "next_state_slot", "message_log", "r1", "l1"})
        for (const std::string& key : keyboardKeys(game.settingsPath(), action))
            EXPECT_THAT(words, testing::ContainsRegex(concat("[ ,.(]", key, "[ ,.)]"))) << action;
}

TEST_F(Talk, TheShepherdByTheStilePointsTheWayToTheIslandsWildGrassAndTheStrand)
{
    game.changeSettings([](PlayerSettings& settings) { settings.balance.encounters = EncounterRate::None; });
    ASSERT_TRUE(walkIntoTheMeadow(game));
    // Round the warden, who stands by the square's gate.
    ASSERT_TRUE(walkTo(game, 0, 0));
    ASSERT_TRUE(walkUpTo(game, sample::meadow::Shepherd));
    ASSERT_NE(talk(), nullptr) << "the shepherd says nothing";
    game.savePicture("talk-shepherd");
    ASSERT_TRUE(readToTheEnd(game));
    const std::string words = lastLogged(game.kernel());
    EXPECT_THAT(words, testing::HasSubstr("Over the stile lies the island. Up north its grass grows wild"));
    EXPECT_THAT(words, testing::HasSubstr("down south, the strand"));
}

/// The maps that the hero walks to from the square at the start of a new game, and the maps that lie a long way off:
/// the island's places and the shores that its flyer and the story lead to, and the yard off the path home of a
/// cleared game. The field is sent to those as their ways in send it.
enum class TalkerMap { Square, Cottage, Garden, Meadow, Sent };

/// Where the hero comes up to a talker from, the waypoints on his way there, and the map it stands on, with the map's
/// number and way in where the field is sent there.
struct Talker {
    const char* who;
    u8 actor;
    std::vector<std::pair<s32, s32>> way;
    TalkerMap map = TalkerMap::Square;
    s32 sentTo = 0;
    u16 wayIn = 0;
    /// What the story must hold for him to stand there, made true in the square at the start.
    std::function<void(Playthrough&)> setUp = {};
};

/// The hero has signed the guest book, and Bram has joined and gone on in Isa's place, who waits by the book.
void bramGoesOnInIsasPlace(Playthrough& game)
{
    constexpr u8 kBram = 4;
    FieldState& square = fieldOf(game);
    for (const sample::StoryFlag flag : {sample::StoryFlag::HeroNamed, sample::StoryFlag::BramJoined})
        square.variables.at(sample::storyVariable(flag)) |= sample::storyBit(flag);
    square.party.partyCharacters[2] = kBram;
    GameState& state = game.kernel().gameState;
    state.setAvailableCharacters(static_cast<u16>(state.availableCharacters() | 1 << kBram));
    state.setJoinedCharacters(static_cast<u16>(state.joinedCharacters() | 1 << kBram));
}

/// From the square of a new game, through the cottage, to the talker's map.
testing::AssertionResult walkToTheMapOf(Playthrough& game, const Talker& talker)
{
    using platform::keys::Up;
    if (talker.map == TalkerMap::Meadow)
        return walkIntoTheMeadow(game);
    if (talker.map == TalkerMap::Square)
        return testing::AssertionSuccess();
    if (talker.map == TalkerMap::Sent) {
        FieldState& field = fieldOf(game);
        field.variables[FieldVariable::Entrance] = talker.wayIn;
        field.map.mapNumber = talker.sentTo;
        field.departures.mapChangePending = true;
        if (!game.runUntil([&] { return fieldOf(game).map.mapNumber12 == talker.sentTo; }, 5))
            return failed(concat("the field does not come to map ", talker.sentTo));
        game.runSeconds(1.5);
        // Some greet whoever comes in.
        return newestWindow(game) ? readToTheEnd(game) : testing::AssertionSuccess();
    }
    if (testing::AssertionResult walked = walkInto(game, Up, sample::kCottageMap); !walked)
        return walked;
    game.runSeconds(1);
    if (talker.map == TalkerMap::Cottage)
        return testing::AssertionSuccess();
    if (testing::AssertionResult walked = walkInto(game, Up, sample::kGardenMap); !walked)
        return walked;
    // The hero's remark on a first visit, once the garden held still moves again.
    game.runUntil([&] { return newestWindow(game) != nullptr; }, 10);
    return readToTheEnd(game);
}

/// A game of its own begun anew with no random battles, and the hero on the talker's map at the end of the way to him.
testing::AssertionResult comeToTheMapOf(Playthrough& game, const Talker& talker)
{
    if (testing::AssertionResult begun = beginANewGame(game); !begun)
        return begun;
    game.changeSettings([](PlayerSettings& settings) { settings.balance.encounters = EncounterRate::None; });
    if (talker.setUp)
        talker.setUp(game);
    if (testing::AssertionResult there = walkToTheMapOf(game, talker); !there)
        return there;
    for (const auto& [x, z] : talker.way)
        if (testing::AssertionResult walked = walkTo(game, x, z); !walked)
            return walked;
    return testing::AssertionSuccess();
}

/// Runs until a message window opens, up to 1.5 seconds, and says whether `talker`'s own script opened it: a talker
/// that stands near another must not have the other answer for him.
testing::AssertionResult opensTheWordsOf(Playthrough& game, u8 talker)
{
    if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 1.5))
        return failed("nothing is said");
    if (const u8 owner = newestWindow(game)->owner; owner != talker)
        return failed(concat("actor ", int{owner}, " answers, not actor ", int{talker}));
    return testing::AssertionSuccess();
}

/// Where a player stops short of someone, from his middle: beside him, with a body's width of ground between the two
/// figures, each 32 across; in front of him or behind, where the one is drawn clear of the other's feet or head.
constexpr s32 kStopsBeside = 64, kStopsInFrontOrBehind = 72;

/// Stops the hero short of the actor's middle, on the side he comes from, `beside` units across or `deep` units in
/// front or behind, or up against its body or whatever stands before it where that stops him first (0: up against
/// it), in steps a player's tap makes, and leaves him facing it.
testing::AssertionResult standFacing(Playthrough& game, const FieldActor& other, s32 beside, s32 deep)
{
    using namespace platform::keys;
    const FieldActor& leader = leaderOf(game);
    const bool alongX = std::abs(other.x() - leader.x()) > std::abs(other.z() - leader.z());
    const auto distance = [&] { return std::abs(alongX ? other.x() - leader.x() : other.z() - leader.z()); };
    const s32 gap = alongX ? beside : deep;
    const s32 sideX = leader.x() < other.x() ? -1 : 1, sideZ = leader.z() < other.z() ? -1 : 1;
    const s32 from = (gap != 0 ? gap : kStopsInFrontOrBehind) + 24;
    const testing::AssertionResult near = alongX ? walkTo(game, other.x() + sideX * from, other.z(), 12)
                                                 : walkTo(game, other.x(), other.z() + sideZ * from, 12);
    if (!near)
        return near;
    const platform::Key toward = alongX ? (sideX < 0 ? Right : Left) : (sideZ < 0 ? Up : Down);
    if (gap == 0)
        game.hold(toward, 1);
    // A player taps on until the hero is near enough or something stops him.
    for (int tap = 0, still = 0; tap < 100 && gap != 0 && distance() > gap && still < 5; ++tap) {
        const s32 before = distance();
        game.hold(toward, 0.02);
        still = distance() == before ? still + 1 : 0;
    }
    game.runSeconds(0.5);
    return testing::AssertionSuccess();
}

// A player walks up to whoever he would talk to, stops against him or short of him where their pictures part, and
// presses Cross once.
TEST_F(Talk, OnePressOfCrossBesideATalkerWhomTheHeroFacesOpensItsWords)
{
    const Talker talkers[] = {
        {"the greeter", sample::square::Greeter, {}},
        {"the shopkeeper", sample::square::Shopkeeper, {}},
        {"the child", sample::square::Child, {{-60, 110}}},
        {"the chest", sample::square::Chest, {{-60, -200}, {150, -200}, {320, 60}, {320, 260}}},
        {"the keeper", sample::cottage::Keeper, {}, TalkerMap::Cottage},
        // From below him, beside the guest book's table.
        {.who = "whoever waits by the guest book",
         .actor = sample::cottage::Waiting,
         .way = {{140, -40}},
         .map = TalkerMap::Cottage,
         .setUp = bramGoesOnInIsasPlace},
        {"the gardener", sample::garden::Gardener, {}, TalkerMap::Garden},
        {"the wiped glass", sample::garden::Glass, {}, TalkerMap::Garden},
        {"the smith", sample::garden::Smith, {}, TalkerMap::Garden},
        {"Bram", sample::garden::Bram, {}, TalkerMap::Garden},
        // Round the warden, who stands by the square's gate.
        {"the shepherd", sample::meadow::Shepherd, {{0, 0}}, TalkerMap::Meadow},
        {"the bandit", sample::meadow::Bandit, {{0, 0}}, TalkerMap::Meadow},
        {"the warden", sample::meadow::Warden, {{0, 0}}, TalkerMap::Meadow},
        {.who = "the lamplighter",
         .actor = sample::lampyard::Lamplighter,
         .map = TalkerMap::Sent,
         .sentTo = sample::kLampYardMap,
         .wayIn = sample::kLampYardEntrance},
        {"the shepherd by his fire", sample::fallen::Shepherd, {}, TalkerMap::Sent, sample::kFallenMap},
        {"the beacon's keeper", sample::beacon::Keeper, {}, TalkerMap::Sent, sample::kBeaconMap},
        {"the lookout's watchman", sample::lookout::Watchman, {}, TalkerMap::Sent, sample::kLookoutMap},
        {"the lookout's ferryman", sample::lookout::Ferryman, {}, TalkerMap::Sent, sample::kLookoutMap},
        {"the landing stage's pilot", sample::landing::Pilot, {}, TalkerMap::Sent, sample::kLandingMap},
        {"the far shore's fisher", sample::landing::Fisher, {}, TalkerMap::Sent, sample::kFarShoreMap},
        {"the bay's sailor", sample::landing::Sailor, {}, TalkerMap::Sent, sample::kBayMap},
        {"the bay's rower", sample::landing::Rower, {}, TalkerMap::Sent, sample::kBayMap},
        {"the cove's fisher", sample::landing::Fisher, {}, TalkerMap::Sent, sample::kCoveMap},
        {"the reef's watcher", sample::landing::Watcher, {}, TalkerMap::Sent, sample::kReefMap},
        {"the reef's wader", sample::landing::Wader, {}, TalkerMap::Sent, sample::kReefMap},
        {"the strand's pilot", sample::shore::Challenger, {}, TalkerMap::Sent, sample::kStrandMap},
    };
    for (const Talker& talker : talkers)
        for (const bool against : {true, false}) {
            SCOPED_TRACE(concat(talker.who, against ? ", stopped against him" : ", stopped short of him"));
            Playthrough one{{.window = false}};
            ASSERT_TRUE(comeToTheMapOf(one, talker));
            const FieldActor& other = fieldOf(one).actors.at(talker.actor);
            ASSERT_TRUE(standFacing(one, other, against ? 0 : kStopsBeside, against ? 0 : kStopsInFrontOrBehind));
            ASSERT_EQ(newestWindow(one), nullptr) << "the hero walked into it";
            one.tap(platform::keys::Enter);
            EXPECT_TRUE(opensTheWordsOf(one, talker.actor));
        }
}

// Figures are tall and the camera looks down at a slant: walking up to someone from in front or from behind, the
// hero's picture meets his with some 170 units of ground between their middles, and beside him a player may stop
// with a body's width and more of ground between the two. Turned toward him there, one press of Cross opens his words;
// turned away, it does not.
TEST_F(Talk, OnePressOfCrossWhereTheHerosPictureMeetsATalkersOpensHisWords)
{
    using namespace platform::keys;
    // From the talker's middle to the hero's, and whether the hero then turns toward him or away.
    struct Stop {
        const char* where;
        s32 dx, dz;
        bool facing = true;
    };
    constexpr s32 kPicturesMeet = 176, kShortBeside = 76;
    const std::pair<Talker, Stop> stops[] = {
        // North of the greeter first.
        {{"the shopkeeper", sample::square::Shopkeeper, {{-60, -150}}}, {"in front", 0, -kPicturesMeet}},
        {{"the greeter", sample::square::Greeter, {}}, {"behind", 0, kPicturesMeet}},
        {{"the greeter", sample::square::Greeter, {}}, {"beside", kShortBeside, 0}},
        {{"the child", sample::square::Child, {{-60, 110}}}, {"in front", 0, -kPicturesMeet}},
        {{"the child", sample::square::Child, {{-60, 110}}}, {"in front, facing away", 0, -kPicturesMeet, false}},
        // Well inside his reach, so that the step of turning away does not take the hero out of it.
        {{"the child", sample::square::Child, {{-60, 110}}}, {"nearer, facing away", 0, -kPicturesMeet + 40, false}},
        // Clear of the way out's threshold.
        {{"the guest book", sample::cottage::GuestBook, {{70, -50}}, TalkerMap::Cottage},
         {"in front", 0, -kPicturesMeet}},
        // Below whoever waits by it, as far out as the room lets the hero stand, where he faces the book's reach too.
        {{.who = "whoever waits by the guest book",
          .actor = sample::cottage::Waiting,
          .map = TalkerMap::Cottage,
          .setUp = bramGoesOnInIsasPlace},
         {"in front, by the room's south wall", 0, -140}},
        {{"the smith", sample::garden::Smith, {}, TalkerMap::Garden}, {"beside", kShortBeside, 0}},
        // With the glass on its post up the garden beyond him.
        {{.who = "the smith, once Bram has gone",
          .actor = sample::garden::Smith,
          .way = {{-100, -150}},
          .map = TalkerMap::Garden,
          .setUp = bramGoesOnInIsasPlace},
         {"in front", 0, -kPicturesMeet}},
        // And the glass, with the smith a step in front of it and to its west.
        {{.who = "the wiped glass, once Bram has gone",
          .actor = sample::garden::Glass,
          .way = {{-100, -150}},
          .map = TalkerMap::Garden,
          .setUp = bramGoesOnInIsasPlace},
         {"in front", 0, -kPicturesMeet}},
        {{"the bandit", sample::meadow::Bandit, {{0, 0}}, TalkerMap::Meadow}, {"behind and to one side", -50, 100}},
    };
    for (const auto& [talker, stop] : stops) {
        SCOPED_TRACE(concat(talker.who, ", the hero ", stop.where));
        Playthrough one{{.window = false}};
        one.start();
        ASSERT_TRUE(one.startNewGame());
        one.tap(Left);
        one.runSeconds(1.5);
        one.changeSettings([](PlayerSettings& settings) { settings.balance.encounters = EncounterRate::None; });
        if (talker.setUp)
            talker.setUp(one);
        ASSERT_TRUE(walkToTheMapOf(one, talker));
        for (const auto& [x, z] : talker.way)
            ASSERT_TRUE(walkTo(one, x, z));
        const FieldActor& other = fieldOf(one).actors.at(talker.actor);
        ASSERT_TRUE(walkTo(one, other.x() + stop.dx, other.z() + stop.dz, 10));
        const bool alongX = std::abs(stop.dx) > std::abs(stop.dz);
        const bool towardIsPlus = (alongX ? stop.dx : stop.dz) < 0;
        const bool plus = towardIsPlus == stop.facing;
        one.hold(alongX ? (plus ? Right : Left) : (plus ? Up : Down), 0.02);
        one.runSeconds(0.5);
        ASSERT_EQ(newestWindow(one), nullptr) << "the hero walked into him";
        one.tap(Enter);
        if (stop.facing)
            EXPECT_TRUE(opensTheWordsOf(one, talker.actor));
        else
            EXPECT_FALSE(one.runUntil([&] { return newestWindow(one) != nullptr; }, 1.5))
                << "he talks to the hero's back";
    }
}

// The camera squeezes depth to half of breadth: a hero a step in front of someone and a little to one side, or on
// the ground beside the chest's raised walk, is drawn beside him, and a player turns him toward his picture. One press
// of Cross there opens his words, as it does a step away from the bandit's side.
TEST_F(Talk, OnePressOfCrossFromAStepInFrontAndToOneSideOpensHisWords)
{
    using namespace platform::keys;
    struct Stop {
        const char* where;
        s32 dx, dz;
        platform::Key turn;
    };
    const std::pair<Talker, Stop> stops[] = {
        {{"the shopkeeper", sample::square::Shopkeeper, {{-60, -60}}}, {"in front, to his east", 30, -82, Left}},
        {{"the keeper", sample::cottage::Keeper, {}, TalkerMap::Cottage}, {"in front, to his east", 30, -82, Left}},
        {{"the guest book", sample::cottage::GuestBook, {}, TalkerMap::Cottage},
         {"in front of the table, to its west", -40, -130, Right}},
        {{"the bandit", sample::meadow::Bandit, {{0, 0}, {30, -50}}}, {"a step away, to his west", -100, 30, Right}},
        // Round the child, on the ground west of the stair, under the walk's ledge.
        {{"the chest", sample::square::Chest, {{-60, -200}, {150, -200}, {150, 100}, {230, 100}}},
         {"below the walk, west of the stair", -90, -104, Right}},
    };
    for (const auto& [talker, stop] : stops) {
        SCOPED_TRACE(concat(talker.who, ", the hero ", stop.where));
        Playthrough one{{.window = false}};
        ASSERT_TRUE(comeToTheMapOf(one, {talker.who, talker.actor, talker.way,
                                         talker.actor == sample::meadow::Bandit ? TalkerMap::Meadow : talker.map}));
        const FieldActor& other = fieldOf(one).actors.at(talker.actor);
        ASSERT_TRUE(walkTo(one, other.x() + stop.dx, other.z() + stop.dz, 6));
        one.hold(stop.turn, 0.02);
        one.runSeconds(0.5);
        ASSERT_EQ(newestWindow(one), nullptr) << "the hero walked into him";
        one.tap(Enter);
        EXPECT_TRUE(opensTheWordsOf(one, talker.actor));
    }
}

// From the camera's height a figure a step behind another is drawn over him. A player who sees the hero at someone's
// side may stand a step in front of him or behind him, against him or short of him, and turn toward him with a tap
// of the arrow that points at his picture: one press of Cross then opens his words all the same.
TEST_F(Talk, OnePressOfCrossOpensATalkersWordsWhereAPlayerWhoSeesTheHeroAtHisSideStops)
{
    using namespace platform::keys;
    // A little to one side of him, nearer the camera or farther: he walks up to him until he stops, and turns toward
    // his picture, which the hero's own half covers or which covers hers.
    struct Stop {
        const char* where;
        s32 dx, dz;
        platform::Key closer, toward;
        bool upAgainst = true;
    };
    const Stop inFront{"in front", 8, -kStopsInFrontOrBehind, Up, Left},
        behind{"behind", -8, kStopsInFrontOrBehind, Down, Right},
        shortInFront{"short of him in front", 8, -kStopsInFrontOrBehind, Up, Left, false},
        shortBehind{"short of him behind", -8, kStopsInFrontOrBehind, Down, Right, false};
    const std::pair<Talker, Stop> stops[] = {
        {{"the shopkeeper", sample::square::Shopkeeper, {}}, inFront},
        {{"the shopkeeper", sample::square::Shopkeeper, {}}, behind},
        {{"the shopkeeper", sample::square::Shopkeeper, {}}, shortInFront},
        {{"the shopkeeper", sample::square::Shopkeeper, {}}, shortBehind},
        // By the square's west side, clear of the well.
        {{"the child", sample::square::Child, {{-60, 110}}}, inFront},
        {{"the child", sample::square::Child, {{-60, 110}}}, shortInFront},
        {{"the keeper", sample::cottage::Keeper, {}, TalkerMap::Cottage}, inFront},
        {{"the keeper", sample::cottage::Keeper, {}, TalkerMap::Cottage}, shortInFront},
        {{"the smith", sample::garden::Smith, {}, TalkerMap::Garden}, inFront},
        {{"the bandit", sample::meadow::Bandit, {{0, 0}}, TalkerMap::Meadow}, behind},
    };
    for (const auto& [talker, stop] : stops) {
        SCOPED_TRACE(concat(talker.who, ", the hero ", stop.where));
        Playthrough one{{.window = false}};
        ASSERT_TRUE(comeToTheMapOf(one, talker));
        // Along his row first, and round him on his east side, clear of his body.
        const FieldActor& other = fieldOf(one).actors.at(talker.actor);
        const s32 x = other.x() + stop.dx, z = other.z() + stop.dz;
        for (const auto& [toX, toZ] : {std::pair{leaderOf(one).x(), z}, {other.x() + 90, z}, {x, z}})
            ASSERT_TRUE(walkTo(one, toX, toZ, 8));
        if (stop.upAgainst)
            one.hold(stop.closer, 0.6);
        for (int tap = 0; tap < 20 && std::abs(leaderOf(one).z() - other.z()) > kStopsInFrontOrBehind; ++tap)
            one.hold(stop.closer, 0.02);
        one.hold(stop.toward, 0.05);
        one.runSeconds(0.5);
        const FieldActor& leader = leaderOf(one);
        ASSERT_GT(std::abs(leader.z() - other.z()), std::abs(leader.x() - other.x()) * 2) << "not in front or behind";
        ASSERT_EQ(newestWindow(one), nullptr);
        one.tap(Enter);
        EXPECT_TRUE(opensTheWordsOf(one, talker.actor));
    }
}

// The guest book lies on the keeper's table, which the hero cannot step onto: wherever he stops at its south, east or
// west side, against it or a step short of it, or out in front of it a step beyond its east end, facing the table, one
// press of Cross opens the book.
TEST_F(Talk, OnePressOfCrossAtAnySideOfTheTableOpensTheGuestBook)
{
    using namespace platform::keys;
    struct Side {
        const char* where;
        std::vector<std::pair<s32, s32>> way;
        platform::Key toward;
        bool upAgainst = true;
    };
    const Side sides[] = {
        {"the south side's west end", {{50, -20}}, Up},
        {"the south side's east end", {{95, -20}}, Up},
        {"a step short of the south side", {{60, -20}, {60, -6}}, Up, false},
        // Out in front of the table, a figure's radius beyond its end, far enough out to face the book.
        {"in front, a step beyond the east end", {{116, -50}, {116, -80}}, Up, false},
        {"the east side's south end", {{140, -20}, {140, 45}}, Left},
        {"the east side's north end", {{140, -20}, {140, 110}}, Left},
        {"a step short of the east side", {{140, -20}, {140, 80}}, Left, false},
        // Short of the garden door's threshold.
        {"the west side", {{4, -20}, {4, 40}}, Right},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.where);
        Playthrough one{{.window = false}};
        ASSERT_TRUE(beginANewGame(one));
        ASSERT_TRUE(walkInto(one, Up, sample::kCottageMap));
        one.runSeconds(1);
        for (const auto& [x, z] : side.way)
            ASSERT_TRUE(walkTo(one, x, z, 6));
        // Up against the table's edge, where a player stops, or turned toward it.
        one.hold(side.toward, side.upAgainst ? 1 : 0.02);
        one.runSeconds(0.5);
        ASSERT_EQ(newestWindow(one), nullptr);
        one.tap(Enter);
        EXPECT_TRUE(one.runUntil([&] { return newestWindow(one) != nullptr; }, 1.5)) << "the book is not opened";
        if (const FieldMessageWindow* window = newestWindow(one)) {
            EXPECT_EQ(window->owner, sample::cottage::GuestBook);
        }
    }
}

// Whoever is out of the party waits by the guest book while he is free to go with it, looking out into the room, and
// Member Change offers him. In a cleared game the friend who waited stayed behind in the valley, no longer free: nobody
// stands by the book, and the book says so and opens nothing, as Member Change would list nobody.
TEST_F(Talk, WhoeverWaitsByTheGuestBookIsTheOneMemberChangeOffersAndNobodyOnceTheStoryIsCleared)
{
    using namespace platform::keys;
    constexpr u8 kIsa = 2;
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "Isa stayed behind in the valley" : "Isa waits");
        Playthrough one{{.window = false}};
        ASSERT_TRUE(beginANewGame(one));
        bramGoesOnInIsasPlace(one);
        GameState& state = one.kernel().gameState;
        if (cleared)
            state.setJoinedCharacters(static_cast<u16>(state.joinedCharacters() & ~(1 << kIsa)));
        ASSERT_TRUE(walkInto(one, Up, sample::kCottageMap));
        one.runSeconds(1);

        const ActorSlot* waiting = fieldOf(one).findSlot(sample::cottage::Waiting);
        EXPECT_EQ(waiting && !waiting->status.has(SlotFlag::Hidden), !cleared) << "who stands by the book";
        // A facing leads along (cos, -sin): a quarter turn looks toward -z, out into the room and at the camera.
        if (!cleared) {
            EXPECT_EQ(fieldOf(one).actors.at(sample::cottage::Waiting).modelFacing & kAngleMask, kQuarterTurn)
                << "he looks into the wall";
        }
        ASSERT_TRUE(walkTo(one, 0, -20));
        ASSERT_TRUE(walkTo(one, 70, -30));
        one.hold(Up, 1);
        one.tap(Enter);
        ASSERT_TRUE(one.runUntil([&] { return newestWindow(one) != nullptr; }, 1.5)) << "the book is not opened";
        const std::string words = decodeGameText(cutGameText(newestWindow(one)->text));
        ASSERT_TRUE(readToTheEnd(one));
        const auto memberChange = [&]() -> const MemberChangeModule* {
            auto& factory = dynamic_cast<MenuProgramFactory&>(*one.kernel().menuFactory);
            return factory.currentHost ? dynamic_cast<const MemberChangeModule*>(&factory.currentHost->module())
                                       : nullptr;
        };
        const bool opened = one.runUntil([&] { return memberChange() != nullptr; }, 3);
        if (cleared) {
            EXPECT_FALSE(opened) << "Member Change opens with nobody waiting";
            EXPECT_THAT(words, testing::HasSubstr("stayed\nbehind in the valley"));
        } else {
            ASSERT_TRUE(opened) << "Member Change does not open";
            one.runSeconds(2);
            EXPECT_EQ(memberChange()->bench[0], kIsa);
        }
    }
}

/// Someone who leaves the story once he has had his say: the words that send him off, and the way out of his map and
/// back into it, which runs its set-up as a save loaded from the Menu does.
struct Leaver {
    const char* who;
    u8 actor;
    TalkerMap map;
    std::function<testing::AssertionResult(Playthrough&)> hisSay, leaveAndComeBack;
    /// Where he stood, the hero turns this way, away from whoever else would answer him there.
    std::optional<platform::Key> turn = std::nullopt;
};

testing::AssertionResult fightTheBandit(Playthrough& game)
{
    game.tap(platform::keys::Enter);
    const auto fighting = [&] { return game.runner().programId() == ProgramId::Battle; };
    for (int page = 0; page < 10 && !fighting(); ++page) {
        game.tap(platform::keys::Enter);
        game.runUntil(fighting, 1);
    }
    if (!fighting())
        return testing::AssertionFailure() << "the bandit does not fight";
    // His rats follow him before the meadow comes back.
    if (!fightWithTheKeys(game, {circleKey()}, 400, [&] { return game.runner().fieldProgram() != nullptr; }) ||
        !game.runUntilProgram(ProgramId::Field, 10))
        return testing::AssertionFailure() << "the bandit's battles never end";
    game.runSeconds(1.5);
    return testing::AssertionSuccess();
}

testing::AssertionResult hearBram(Playthrough& game)
{
    game.tap(platform::keys::Enter);
    if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 2))
        return testing::AssertionFailure() << "Bram says nothing";
    return readToTheEnd(game);
}

// The bandit runs off once beaten, and Bram goes to wait by the guest book once he has joined. Neither answers Cross
// again where he stood, nor stands in the hero's way there: not at once, not after a quick save is loaded, and not
// when the map is entered afresh.
TEST_F(Talk, WhoeverHasLeftTheStoryNeitherAnswersNorStandsInTheWayWhereHeStood)
{
    using namespace platform::keys;
    const Leaver leavers[] = {
        {"the bandit", sample::meadow::Bandit, TalkerMap::Meadow, fightTheBandit,
         [](Playthrough& game) {
             if (testing::AssertionResult near = walkTo(game, -250, 0); !near)
                 return near;
             if (testing::AssertionResult out = walkInto(game, Left, sample::kSquareMap); !out)
                 return out;
             return walkIntoTheMeadow(game);
         }},
        {"Bram", sample::garden::Bram, TalkerMap::Garden, hearBram,
         [](Playthrough& game) {
             // To where the way in leaves the hero, before the gate, out of the threshold along the fence.
             if (testing::AssertionResult out = walkTo(game, leaderOf(game).x(), -90); !out)
                 return out;
             if (testing::AssertionResult near = walkTo(game, 0, -90); !near)
                 return near;
             if (testing::AssertionResult out = walkInto(game, Down, sample::kCottageMap); !out)
                 return out;
             game.runSeconds(1);
             testing::AssertionResult in = walkInto(game, Up, sample::kGardenMap);
             game.runSeconds(1.5);
             return in;
         },
         // Into the corner where he waited: turned north, the hero faces the glass, far up the garden.
         Left},
    };
    const platform::Key saveKey{"F5"}, loadKey{"F9"};
    for (const Leaver& leaver : leavers) {
        SCOPED_TRACE(leaver.who);
        Playthrough one{{.window = false}};
        ASSERT_TRUE(comeToTheMapOf(one, Talker{leaver.who, leaver.actor, {}, leaver.map}));
        // Round the warden, who stands by the square's gate.
        if (leaver.map == TalkerMap::Meadow) {
            ASSERT_TRUE(walkTo(one, 0, 0));
        }
        const FieldActor& him = fieldOf(one).actors.at(leaver.actor);
        const s32 x = him.x(), z = him.z();
        ASSERT_TRUE(standFacing(one, him, 0, 0));
        ASSERT_TRUE(leaver.hisSay(one));

        const auto goneFrom = [&](const char* when) {
            SCOPED_TRACE(when);
            ASSERT_EQ(newestWindow(one), nullptr);
            const u32 starts = one.runner().programStarts();
            if (leaver.turn)
                one.hold(*leaver.turn, 0.02);
            one.tap(Enter);
            EXPECT_FALSE(one.runUntil([&] { return newestWindow(one) != nullptr; }, 1.5)) << "he answers";
            EXPECT_EQ(one.runner().programStarts(), starts) << "another program starts";
            EXPECT_TRUE(walkTo(one, x, z, 8)) << "something stands where he stood";
        };
        goneFrom("once he has had his say");
        one.tap(saveKey);
        ASSERT_EQ(one.screen().StateNoticeText(), "Saved to slot 1.");
        one.tap(loadKey);
        ASSERT_EQ(one.screen().StateNoticeText(), "Loaded slot 1.");
        ASSERT_TRUE(one.runUntilProgram(ProgramId::Field, 5));
        // Longer than the time for which a loaded state holds the pad back.
        one.runSeconds(4.5);
        goneFrom("after a quick save is loaded");
        ASSERT_TRUE(leaver.leaveAndComeBack(one));
        goneFrom("after his map is entered afresh");
    }
}

// The camera draws a hero on the path behind the bandit inside his figure. Spoken to from there, or from the path
// beside him, he steps up beside her on her row and faces her before he says his words, the two standing apart. He
// stands there on the floor, not in the air where a move leaves whoever it moves, and she turns to him. A facing is
// the angle of the way to whoever is faced: 0 along +x, 2048 along -x.
TEST_F(Talk, TheBanditStepsUpBesideTheHeroBeforeHeSpeaks)
{
    using namespace platform::keys;
    const auto turnedFrom = [](u16 facing, s32 toward) { return std::abs(((facing - toward + 2048) & 0xFFF) - 2048); };
    struct Spot {
        const char* where;
        s32 x, z;
    };
    const Spot spots[] = {{"on the path behind him", 130, 0},
                          {"on the path west of him", 90, -10},
                          {"on the path east of him", 175, -10}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.where);
        Playthrough one{{.window = false}};
        ASSERT_TRUE(comeToTheMapOf(one, Talker{"the bandit", sample::meadow::Bandit, {{0, 0}}, TalkerMap::Meadow}));
        ASSERT_TRUE(walkTo(one, spot.x, spot.z, 6));
        one.hold(Down, 0.02);
        one.runSeconds(0.5);
        const FieldActor& hero = leaderOf(one);
        const s32 heroX = hero.x(), heroZ = hero.z();
        const FieldActor& bandit = fieldOf(one).actors.at(sample::meadow::Bandit);
        const bool stoodEastOfHer = bandit.x() > heroX;
        // The player holds on up the path while he steps up.
        one.tap(Enter);
        one.press(Up);
        const bool spoke = one.runUntil([&] { return newestWindow(one) != nullptr; }, 4);
        one.release(Up);
        ASSERT_TRUE(spoke) << "the bandit says nothing";
        EXPECT_NEAR(bandit.z(), heroZ, 8) << "he stands off her row";
        EXPECT_EQ(bandit.x() > heroX, stoodEastOfHer) << "he walks round her";
        EXPECT_GE(std::abs(bandit.x() - heroX), bandit.collisionSizes.halfWidth + 8) << "the two stand together";
        EXPECT_LE(std::abs(bandit.x() - heroX), 80) << "he stands off from her";
        EXPECT_EQ(leaderOf(one).x(), heroX) << "the hero walks on while he steps up";
        EXPECT_EQ(leaderOf(one).z(), heroZ) << "the hero walks on while he steps up";
        EXPECT_FALSE(bandit.flags.has(ActorFlag::Jumping)) << "he hovers over the path, with no shadow";
        const s32 towardHim = bandit.x() > heroX ? 0 : 2048;
        EXPECT_LE(turnedFrom(bandit.facing, towardHim + 2048), 16) << "he does not face her";
        EXPECT_LE(turnedFrom(leaderOf(one).facing, towardHim), 16) << "she does not face him";
        ASSERT_TRUE(fightTheBandit(one));
    }
}

TEST_F(Talk, TheChildSaysHisPieceInAWindowThatHoldsItsText)
{
    ASSERT_TRUE(walkUpTo(game, sample::square::Child));
    const int textBefore = inkIn(game.picture(), isText).count;
    ASSERT_NE(talk(), nullptr);
    game.savePicture("talk-child");
    // Two lines of text, typed to the end.
    EXPECT_GT(inkIn(game.picture(), isText).count, textBefore + 400);
    ASSERT_TRUE(readToTheEnd(game));
}

// Cross pressed while a line is typing neither finishes the page at once nor turns it: the page types on at its pace
// to its end, and waits there for the next press.
TEST_F(Talk, CrossWhileALineTypesLeavesThePageToTypeOnToItsEnd)
{
    ASSERT_TRUE(walkUpTo(game, sample::square::Greeter));
    game.tap(platform::keys::Enter);
    const auto glyphs = [&] {
        const FieldMessageWindow* window = newestWindow(game);
        return window && window->runtime ? window->runtime->glyphCount() : -1;
    };
    ASSERT_TRUE(game.runUntil([&] { return glyphs() > 4; }, 3));
    game.press(platform::keys::Enter);
    s32 typed = glyphs();
    for (int frame = 0; frame < 600 && !newestWindow(game)->runtime->isWaiting(); ++frame) {
        if (frame == 6)
            game.release(platform::keys::Enter);
        game.runFrames(1);
        ASSERT_NE(newestWindow(game), nullptr) << "the window closed while it typed";
        ASSERT_GE(glyphs(), typed) << "the page turned while it typed";
        ASSERT_LE(glyphs(), typed + 2) << "the page was finished at once";
        typed = glyphs();
    }
    EXPECT_TRUE(newestWindow(game)->runtime->isWaiting());
    // The shown lines are taken before each frame's typing, a frame behind it.
    game.runFrames(4);
    typed = glyphs();
    game.runSeconds(1);
    EXPECT_EQ(glyphs(), typed) << "the page does not wait for the next press";
    ASSERT_TRUE(readToTheEnd(game));
}

// While anyone's window is open the hero stands, whichever way he is steered; he walks on once it is closed.
TEST_F(Talk, TheHeroStandsWhileAWindowIsOpen)
{
    ASSERT_TRUE(walkUpTo(game, sample::square::Child));
    ASSERT_NE(talk(), nullptr);
    const std::pair<s32, s32> talking{leaderOf(game).x(), leaderOf(game).z()};
    game.hold(platform::keys::Down, 0.5);
    EXPECT_EQ((std::pair<s32, s32>{leaderOf(game).x(), leaderOf(game).z()}), talking) << "he walks off mid-sentence";
    ASSERT_NE(newestWindow(game), nullptr);

    ASSERT_TRUE(readToTheEnd(game));
    game.hold(platform::keys::Down, 0.5);
    EXPECT_LT(leaderOf(game).z(), talking.second - 16) << "he does not walk once the window is closed";
}

TEST_F(Talk, TheKeeperAsksAgainUntilHeIsAnsweredYesAndThenRemembers)
{
    enterTheCottage();
    ASSERT_TRUE(walkUpTo(game, sample::cottage::Keeper));

    // His question, with the hand at the first answer and beside it.
    const FieldMessageWindow* question = talk();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->choice.busy);
    game.savePicture("talk-keeper-question");
    const Ink yes = inkIn(game.picture(), isHighlight);
    ASSERT_GT(yes.count, 50);
    expectTheHandBeside(game.picture(), yes);

    // Down moves the hand and the highlight to the second answer.
    game.tap(platform::keys::Down);
    game.savePicture("talk-keeper-no");
    const Ink no = inkIn(game.picture(), isHighlight);
    ASSERT_GT(no.count, 50);
    EXPECT_EQ(no.top, yes.top + kWindowLinePitch);
    expectTheHandBeside(game.picture(), no);

    // No: he asks again the next time.
    ASSERT_TRUE(readToTheEnd(game));
    question = talk();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->choice.busy);

    // Yes: he tells, and after that he only warns.
    ASSERT_TRUE(readToTheEnd(game));
    const FieldMessageWindow* warning = talk();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->choice.busy);
    EXPECT_EQ(inkIn(game.picture(), isHighlight).count, 0);
    game.savePicture("talk-keeper-remembers");
    ASSERT_TRUE(readToTheEnd(game));
}

TEST_F(Talk, TheRoomSwaysWhileTheKeeperTellsAndDissolvesBackWhenHeIsDone)
{
    enterTheCottage();
    ASSERT_TRUE(walkUpTo(game, sample::cottage::Keeper));
    ASSERT_NE(talk(), nullptr);
    const platform::Image calm = game.picture();

    // Yes: the room sways under his story, and keeps swaying while it is told.
    game.tap(platform::keys::Enter);
    game.runSeconds(1.5);
    ASSERT_TRUE(field().vramRequests.screenWave.active);
    game.savePicture("talk-keeper-wave");
    const platform::Image swaying = game.picture();
    EXPECT_GT(changedBelowWindows(calm, swaying), 0.05);
    game.runSeconds(0.3);
    EXPECT_GT(changedBelowWindows(swaying, game.picture()), 0.05);

    // Closing the story dies the wave down and dissolves the last swaying picture into the still room.
    game.tap(platform::keys::Enter);
    ASSERT_TRUE(game.runUntil([&] { return fieldRunner().frameState == FrameState::TransitionFall; }, 5));
    game.runFrames(16);
    game.savePicture("talk-keeper-dissolve");
    const platform::Image dissolving = game.picture();
    ASSERT_TRUE(game.runUntil([&] { return fieldRunner().frameState == FrameState::Running; }, 5));
    game.runSeconds(1);
    game.savePicture("talk-keeper-after");
    const platform::Image after = game.picture();
    EXPECT_FALSE(field().vramRequests.screenWave.active);
    EXPECT_GT(changedBelowWindows(dissolving, after), 0.05);
    game.runSeconds(0.5);
    EXPECT_LT(changedBelowWindows(after, game.picture()), 0.001);
}

} // namespace
} // namespace corvath::test
