// The gates in the sample's east and west walls as a player meets them: he walks the hero along a way at the wall, on
// whichever row of it he happens to be, sees his figure over the gate's planks, and goes through.
#include "Game/Guardian.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Game/WalledYard.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/Playthrough.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/settings/PlayerSettings.h"

namespace corvath::test {
namespace {

using namespace platform::keys;
using sample::StoryFlag;

const platform::Key kClimb = *platform::findKey("Four");

/// A walk along one row at a gate: the map it is on and the way in by which the party comes there (the square is where
/// a new game begins), the way to where the walk starts, and what the gate leads to.
struct Row {
    const char* where;
    s32 map;
    u16 wayIn;
    std::vector<std::pair<s32, s32>> way;
    platform::Key toward;
    s32 leadsTo;
    bool aboard = false;
};

/// A new game on the square, with no encounters to break into a walk.
testing::AssertionResult newGameWithoutEncounters(Playthrough& game)
{
    game.start();
    if (!game.startNewGame())
        return testing::AssertionFailure() << "the new game does not start";
    game.changeSettings([](PlayerSettings& settings) { settings.balance.encounters = EncounterRate::None; });
    return testing::AssertionSuccess();
}

/// From the square of a new game, the field sent to the map as a door sends it.
testing::AssertionResult comeTo(Playthrough& game, s32 map, u16 wayIn)
{
    if (map == sample::kSquareMap)
        return testing::AssertionSuccess();
    FieldState& field = fieldOf(game);
    field.variables[FieldVariable::Entrance] = wayIn;
    field.map.mapNumber = map;
    field.departures.mapChangePending = true;
    if (!game.runUntil([&] { return fieldOf(game).map.mapNumber12 == map; }, 5))
        return testing::AssertionFailure() << "the field does not come to map " << map;
    game.runSeconds(1.5);
    return testing::AssertionSuccess();
}

/// Up to the guardian from in front of it, and aboard.
testing::AssertionResult climbAboard(Playthrough& game)
{
    const sample::GuardianParking parked = sample::kGuardianParking;
    if (testing::AssertionResult near = walkTo(game, parked.x, parked.z - 100, 12); !near)
        return near;
    game.hold(Up, 1);
    game.tap(kClimb);
    game.runSeconds(1.5);
    if (testing::AssertionResult read = readToTheEnd(game); !read)
        return read;
    if (!sample::hasStoryFlag(fieldOf(game).variables, StoryFlag::WrenAboard))
        return testing::AssertionFailure() << "Wren is not aboard";
    return testing::AssertionSuccess();
}

// The rows are the ones that newcomers walked: below the path's cobbles, where a cleared game's save goes on, on them
// and above them; in the lamp yard and the shrine, from their south walls to a step north of their planks; in the
// square, on foot and in the guardian, far enough south of the planks that only the figure's head covers their foot, or
// the guardian's body the planks. In the guardian the first time, the hound comes in at the
// gate instead, with its words.
TEST(Gates, TakeAHeroWalkedAlongAnyRowOfTheWayAtThemThrough)
{
    using sample::kHomewardMap, sample::kMeadowMap, sample::kSquareMap;
    constexpr s32 kBelowTheCobbles = sample::kClearedSaveZ;
    // The ways keep out of the reach of the door in the path home's north fence, and round the lamp post by the
    // guardian in the square.
    const Row rows[] = {
        {"the path home's east gate, below the cobbles",
         kHomewardMap,
         sample::kClearedSaveEntrance,
         {{sample::kClearedSaveX, kBelowTheCobbles}},
         Right,
         sample::kLampYardMap},
        {"the path home's east gate, on the cobbles",
         kHomewardMap,
         sample::kClearedSaveEntrance,
         {{40, 0}},
         Right,
         sample::kLampYardMap},
        {"the path home's east gate, above the cobbles",
         kHomewardMap,
         sample::kClearedSaveEntrance,
         {{40, 40}},
         Right,
         sample::kLampYardMap},
        {"the path home's west gate, below the cobbles",
         kHomewardMap,
         sample::kClearedSaveEntrance,
         {{20, kBelowTheCobbles}},
         Left,
         sample::kShrineMap},
        {"the path home's west gate, above the cobbles",
         kHomewardMap,
         sample::kClearedSaveEntrance,
         {{-40, 40}},
         Left,
         sample::kShrineMap},
        {"the lamp yard's gate, south of its middle",
         sample::kLampYardMap,
         sample::kLampYardEntrance,
         {{-40, -50}},
         Left,
         kHomewardMap},
        {"the lamp yard's gate, toward its north end",
         sample::kLampYardMap,
         sample::kLampYardEntrance,
         {{-40, 30}},
         Left,
         kHomewardMap},
        {"the shrine's gate, south of its middle",
         sample::kShrineMap,
         sample::kShrineEntrance,
         {{40, -50}},
         Right,
         kHomewardMap},
        {"the shrine's gate, toward its north end",
         sample::kShrineMap,
         sample::kShrineEntrance,
         {{40, 30}},
         Right,
         kHomewardMap},
        {"the meadow's gate, below the path", kMeadowMap, 0, {{-200, -56}}, Left, kSquareMap},
        {"the meadow's gate, on the path", kMeadowMap, 0, {{-200, 30}}, Left, kSquareMap},
        {"the meadow's gate, on the grass south of it", kMeadowMap, 0, {{-200, -100}}, Left, kSquareMap},
        {"the square's east gate, on foot far south of its planks",
         kSquareMap,
         0,
         {{-60, -120}, {300, -120}},
         Right,
         kMeadowMap},
        {"the square's east gate, in the guardian south of its planks",
         kSquareMap,
         0,
         {{220, -110}, {300, -110}},
         Right,
         kSquareMap,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        Playthrough game({.window = false});
        ASSERT_TRUE(newGameWithoutEncounters(game));
        game.tap(Left);
        game.runSeconds(1.5);
        ASSERT_TRUE(comeTo(game, row.map, row.wayIn));
        if (row.aboard) {
            ASSERT_TRUE(climbAboard(game));
        }
        for (const auto& [x, z] : row.way)
            ASSERT_TRUE(walkTo(game, x, z, 8));
        game.press(row.toward);
        const bool through = game.runUntil(
            [&] {
                return fieldOf(game).map.mapNumber12 == row.leadsTo && (!row.aboard || newestWindow(game) != nullptr);
            },
            4);
        game.release(row.toward);
        EXPECT_TRUE(through) << "the hero stops at (" << leaderOf(game).x() << ", " << leaderOf(game).z() << ")";
    }
}

// A yard's gate takes the hero through as soon as he comes within its reach of the wall, the box's 16 beyond it
// included, and not from farther out: he is walked at the wall only until he is that far from it, or a few steps
// farther, and let go.
TEST(Gates, TakeAHeroThroughFromTheirReachOutFromTheWall)
{
    using sample::kHomewardMap, sample::kSideGateReachOut, sample::kYardHalfWidth;
    const struct {
        const char* where;
        s32 map;
        u16 wayIn;
        platform::Key toward;
        s32 wall;
    } yards[] = {
        {"the lamp yard's gate", sample::kLampYardMap, sample::kLampYardEntrance, Left, -kYardHalfWidth},
        {"the shrine's gate", sample::kShrineMap, sample::kShrineEntrance, Right, kYardHalfWidth},
    };
    // Farther than a step of his walk.
    constexpr s32 kShort = 12;
    for (const auto& yard : yards)
        for (const s32 shortBy : {0, kShort}) {
            SCOPED_TRACE(std::string(yard.where) + (shortBy ? ", let go short of its reach" : ", let go in it"));
            Playthrough game({.window = false});
            ASSERT_TRUE(newGameWithoutEncounters(game));
            ASSERT_TRUE(comeTo(game, yard.map, yard.wayIn));
            const auto fromTheWall = [&] { return std::abs(yard.wall - leaderOf(game).x()); };
            game.press(yard.toward);
            for (int frame = 0; frame < 600 && fieldOf(game).map.mapNumber12 == yard.map &&
                                fromTheWall() > kSideGateReachOut + shortBy;
                 ++frame)
                game.runFrames(1);
            game.release(yard.toward);
            const s32 letGo = fromTheWall();
            const bool through = game.runUntil([&] { return fieldOf(game).map.mapNumber12 == kHomewardMap; }, 3);
            EXPECT_EQ(through, shortBy == 0) << "the hero is let go " << letGo << " from the wall";
        }
}

/// A way onto one of the island's patches, which a player leaves by walking down from where he comes in, or from
/// where the walk `way` takes him.
struct WayDown {
    const char* where;
    s32 map;
    u16 wayIn;
    u16 islandEntrance;
    std::vector<std::pair<s32, s32>> way = {};
};

// Down the path along the patch's south edge from every spot where the party comes in: up the path, and where a scene
// leaves it, under the beacon's flames, beside the lookout's stand or where the ship lands on the strand; and at both
// ends of the edge.
TEST(SouthPaths, TakeAHeroWalkedDownFromWhereHeComesInOrAtEitherEndOfTheEdgeOntoTheIsland)
{
    using namespace sample;
    const WayDown ways[] = {
        {"up the beacon's path", kBeaconMap, 0, kIslandBeaconEntrance},
        {"under the beacon's flames", kBeaconMap, 2, kIslandBeaconEntrance},
        {"up the lookout's path", kLookoutMap, 0, kIslandLookoutEntrance},
        {"beside the lookout's stand", kLookoutMap, kLookoutBackEntrance, kIslandLookoutEntrance},
        {"on the old stones' patch", kStonesMap, 0, kIslandStonesEntrance},
        {"where the ship lands on the strand", kStrandMap, 2, kIslandStrandEntrance},
        {"beside the strand's pilot", kStrandMap, 4, kIslandStrandEntrance},
        // The path runs along the whole edge: down at either end of it as well, where nobody stands in the way (the
        // lookout's ferryman and the strand's pilot stand by their east ends).
        {"at the beacon hill's west end", kBeaconMap, 0, kIslandBeaconEntrance, {{0, -60}, {-100, -60}}},
        {"at the beacon hill's east end", kBeaconMap, 0, kIslandBeaconEntrance, {{0, -60}, {100, -60}}},
        {"at the lookout's west end", kLookoutMap, 0, kIslandLookoutEntrance, {{0, -66}, {-100, -66}}},
        {"at the old stones' west end", kStonesMap, 1, kIslandStonesEntrance, {{0, -30}, {-100, -30}}},
        {"at the old stones' east end", kStonesMap, 1, kIslandStonesEntrance, {{0, -30}, {100, -30}}},
        {"at the strand's west end", kStrandMap, 1, kIslandStrandEntrance, {{0, -30}, {-100, -30}}},
    };
    for (const WayDown& way : ways) {
        SCOPED_TRACE(way.where);
        Playthrough game({.window = false});
        ASSERT_TRUE(newGameWithoutEncounters(game));
        game.tap(Left);
        game.runSeconds(1.5);
        ASSERT_TRUE(comeTo(game, way.map, way.wayIn));
        for (const auto& [x, z] : way.way)
            ASSERT_TRUE(walkTo(game, x, z, 8));
        game.press(Down);
        const bool out = game.runUntilProgram(ProgramId::WorldMap, 4);
        const s32 x = out ? 0 : leaderOf(game).x(), z = out ? 0 : leaderOf(game).z();
        game.release(Down);
        EXPECT_TRUE(out) << "the hero stops at (" << x << ", " << z << ")";
        if (out) {
            EXPECT_EQ(game.kernel().gameState.blockTail().place.word8990, way.islandEntrance);
        }
    }
}

/// A walk at one of the standing stones on the island's south shore, from the middle where the party comes in.
struct StoneWalk {
    const char* where;
    s32 map;
    std::vector<std::pair<s32, s32>> way;
    platform::Key toward;
};

// The two stones stand 20 wide and 20 deep either side of the spot between them, from x 30 to 50 and z 55 to 75 on
// both shore maps. Walked straight at, a stone stops the hero with the whole of his body, 16 each side of his middle,
// in front of it or beside it: drawn over it, never through it.
TEST(Stones, StopAHeroWalkedAtThemWithHisWholeBodyInFrontOfOrBesideThem)
{
    using namespace sample;
    constexpr s32 kStoneNear = 30, kStoneFar = 50, kStoneSouth = 55, kBodyHalf = 16;
    // Each walk comes up short of the spot between the stones, which would take the party away, and then along the
    // stones' fronts. On the strand the pilot's body reaches from x 22 up to z 36, so that nobody comes to the east
    // stone but from the spot; the west stone's side is not walked at, since the way home's planks on the west bank,
    // which take the party back to the square, reach too near it.
    const std::vector<std::pair<s32, s32>> eastFront{{0, 20}, {18, 20}, {18, 38}};
    const std::vector<std::pair<s32, s32>> westFront{{0, 20}, {-18, 20}, {-18, 38}};
    const auto then = [](std::vector<std::pair<s32, s32>> way, std::vector<std::pair<s32, s32>> more) {
        way.insert(way.end(), more.begin(), more.end());
        return way;
    };
    const StoneWalk walks[] = {
        {"up at the ring's east stone", kStonesMap, then(eastFront, {{40, 38}}), Up},
        {"up at the ring's west stone", kStonesMap, then(westFront, {{-40, 38}}), Up},
        {"up at the ring's east stone's outer edge", kStonesMap, then(eastFront, {{62, 38}}), Up},
        {"west at the ring's east stone's side", kStonesMap, then(eastFront, {{100, 38}, {100, 65}}), Left},
        {"up at the strand's west stone", kStrandMap, then(westFront, {{-40, 38}}), Up},
        {"up at the strand's west stone's outer edge", kStrandMap, then(westFront, {{-62, 38}}), Up},
    };
    for (const StoneWalk& walk : walks) {
        SCOPED_TRACE(walk.where);
        Playthrough game({.window = false});
        ASSERT_TRUE(newGameWithoutEncounters(game));
        game.tap(Left);
        game.runSeconds(1.5);
        ASSERT_TRUE(comeTo(game, walk.map, 0));
        for (const auto& [x, z] : walk.way)
            ASSERT_TRUE(walkTo(game, x, z, 8));
        game.hold(walk.toward, 1.5);
        ASSERT_TRUE(game.runner().fieldProgram() && fieldOf(game).map.mapNumber12 == walk.map)
            << "the hero is taken off the shore";
        const s32 x = leaderOf(game).x(), z = leaderOf(game).z();
        const bool beside = std::abs(x) + kBodyHalf <= kStoneNear || std::abs(x) - kBodyHalf >= kStoneFar;
        EXPECT_TRUE(beside || z + kBodyHalf <= kStoneSouth)
            << "the hero stands in the stone at (" << x << ", " << z << ")";
    }
}

} // namespace
} // namespace corvath::test
