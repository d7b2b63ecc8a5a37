// The sample's field as a player meets it: the arrow keys walk the party across the square to its tune, and
// through the cottage's door; and nobody standing in the square hems him in.
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/Playthrough.h"
#include "fieldprogram/FieldProgram.h"

#include <cmath>

namespace corvath::test {
namespace {

using namespace platform::keys;

TEST(Field, TheArrowKeysWalkThePartyAcrossTheSquareToItsTuneAndIntoTheCottage)
{
    Playthrough game{{.window = false}};
    game.start();
    ASSERT_TRUE(game.startNewGame());
    const auto field = [&]() -> FieldState& { return game.runner().fieldProgram()->runner().state; };
    const auto leader = [&]() -> FieldActor& { return field().actors.at(field().party.leader); };
    ASSERT_EQ(field().map.mapNumber12, sample::kSquareMap);

    game.audio.take();
    const s32 start = leader().z();
    game.hold(Up, 1);
    EXPECT_GT(leader().z() - start, 100);
    EXPECT_GT(loudness(game.audio.take()), 1000) << "the square's song";

    game.press(Up);
    EXPECT_TRUE(game.runUntil([&] { return field().map.mapNumber12 == sample::kCottageMap; }, 20));
    game.release(Up);
}

/// The square's well fills the floor within this of its centre, the map's origin.
constexpr s32 kWellReach = 40;
/// Two bodies of the default radius, 16, stop this far apart.
constexpr s32 kBodiesApart = 32;

class Hemmed : public testing::Test {
protected:
    void SetUp() override
    {
        game.start();
        ASSERT_TRUE(game.startNewGame());
    }

    /// How far the leader walks in `seconds` with the keys that point along (x, z) held, measured along it.
    double walked(double x, double z, double seconds)
    {
        const FieldActor& leader = leaderOf(game);
        const s32 fromX = leader.x(), fromZ = leader.z();
        const std::vector<platform::Key> keys = keysToward(x, z);
        for (const platform::Key key : keys)
            game.press(key);
        game.runSeconds(seconds);
        for (const platform::Key key : keys)
            game.release(key);
        return ((leader.x() - fromX) * x + (leader.z() - fromZ) * z) / std::hypot(x, z);
    }

    static std::vector<platform::Key> keysToward(double x, double z)
    {
        std::vector<platform::Key> keys;
        if (std::abs(x) > 0.4 * std::abs(z))
            keys.push_back(x > 0 ? Right : Left);
        if (std::abs(z) > 0.4 * std::abs(x))
            keys.push_back(z > 0 ? Up : Down);
        return keys;
    }

    Playthrough game{{.window = false}};
};

// A figure stops whoever walks into it dead, with no sliding round it. A child standing a little south east of the
// well, short of three bodies from its corner, stopped the leader here for good both ways on to the stair.
TEST_F(Hemmed, SouthOfTheWellsCornerTheWayOnToTheStairIsOpen)
{
    ASSERT_TRUE(walkTo(game, 35, -200));
    ASSERT_TRUE(walkTo(game, 35, -82));
    EXPECT_GT(walked(1, 0, 1), 2 * kBodiesApart) << "right";
    ASSERT_TRUE(walkTo(game, 35, -82));
    walked(1, 1, 2);
    EXPECT_GT(leaderOf(game).x(), kWellReach + kBodiesApart) << "up and right leave him short of the stair";
    EXPECT_GT(leaderOf(game).z(), kWellReach + kBodiesApart);
}

// The terrace's west edge is a ledge, walked down and never up. A hero who has walked up to the north wall beside it,
// where nothing is drawn below him but the square's floor, walks on down the square, and west along the wall.
TEST_F(Hemmed, AtTheNorthWallBesideTheTerracesLedgeTheWaysDownAndWestAreOpen)
{
    // The ledge runs north from z 240 at x 160. The party comes up between the shopkeeper and the well, east below the
    // cottage's door, short of its threshold, and above the child, and up to the wall by the ledge.
    ASSERT_TRUE(walkTo(game, -100, -200));
    ASSERT_TRUE(walkTo(game, -100, 100));
    ASSERT_TRUE(walkTo(game, -116, 100, 4));
    ASSERT_TRUE(walkTo(game, -116, 280, 4));
    ASSERT_TRUE(walkTo(game, 140, 280));
    game.hold(Up, 1);
    game.hold(Right, 1);
    ASSERT_GT(leaderOf(game).z(), 380) << "the hero does not come up to the wall";
    ASSERT_GT(leaderOf(game).x(), 140) << "the hero does not come up to the ledge";
    const std::pair<s32, s32> wedged{leaderOf(game).x(), leaderOf(game).z()};
    EXPECT_GT(walked(0, -1, 2), 300) << "down";
    ASSERT_TRUE(walkTo(game, wedged.first, wedged.second, 8));
    // Short of the cottage's door, which takes him in.
    EXPECT_GT(walked(-1, 0, 0.5), 2 * kBodiesApart) << "west";
}

// The well's curb is kept by the floor, which slides a hero round its corners: one who comes up beside the curb and a
// little under its corner, where his picture covers its edge, walks on past it.
TEST(Well, TheFloorSlidesAHeroWhoClipsTheCurbsCornerRoundItAndOn)
{
    struct Way {
        const char* where;
        std::vector<std::pair<s32, s32>> way;
        platform::Key toward;
    };
    // The curb spans -40 to 40 each way. The first steps of each way keep clear of it, of the shopkeeper and of the
    // guardian; each side is walked both ways.
    const Way ways[] = {
        {"up its west side, from under its south west corner", {{-120, -120}, {-53, -120}}, Up},
        {"up its west side, from nearer its middle", {{-120, -120}, {-44, -120}}, Up},
        {"down its west side, from over its north west corner", {{-100, -200}, {-100, 120}, {-53, 120}}, Down},
        {"up its east side, from under its south east corner", {{53, -200}, {53, -120}}, Up},
        {"down its east side, from over its north east corner", {{-100, -200}, {-100, 120}, {53, 120}}, Down},
        {"east along its north side, from west of its north west corner", {{-100, -200}, {-100, 53}}, Right},
        {"west along its north side, from east of its north east corner",
         {{-100, -200}, {-100, 120}, {100, 120}, {100, 53}},
         Left},
        {"east along its south side, from west of its south west corner", {{-120, -200}, {-120, -53}}, Right},
        {"west along its south side, from east of its south east corner", {{120, -200}, {120, -53}}, Left},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.where);
        Playthrough game({.window = false});
        game.start();
        ASSERT_TRUE(game.startNewGame());
        for (const auto& [x, z] : way.way)
            ASSERT_TRUE(walkTo(game, x, z, 4));
        const std::pair<s32, s32> from{leaderOf(game).x(), leaderOf(game).z()};
        game.hold(way.toward, 1.5);
        const s32 walked = way.toward == Right  ? leaderOf(game).x() - from.first
                           : way.toward == Left ? from.first - leaderOf(game).x()
                           : way.toward == Up   ? leaderOf(game).z() - from.second
                                                : from.second - leaderOf(game).z();
        EXPECT_GT(walked, 200) << "the hero stops at the curb's corner";
    }
}

// Walked straight at, the curb stops a hero on each side with his whole body beside it, 16 and more clear of it.
TEST(Well, TheCurbStopsAHeroWalkingStraightAtItWithHisBodyBesideIt)
{
    struct Side {
        const char* where;
        std::vector<std::pair<s32, s32>> way;
        platform::Key toward;
    };
    const Side sides[] = {
        {"its south side", {{0, -150}}, Up},
        {"its west side", {{-100, -200}, {-100, 0}}, Right},
        {"its east side", {{150, -200}, {150, 0}}, Left},
        {"its north side", {{-100, -200}, {-100, 120}, {0, 120}}, Down},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.where);
        Playthrough game({.window = false});
        game.start();
        ASSERT_TRUE(game.startNewGame());
        for (const auto& [x, z] : side.way)
            ASSERT_TRUE(walkTo(game, x, z, 4));
        game.hold(side.toward, 1);
        const s32 apart = std::max(std::abs(leaderOf(game).x()), std::abs(leaderOf(game).z()));
        EXPECT_GE(apart, kWellReach + 16) << "the hero's body covers the curb";
        EXPECT_LE(apart, kWellReach + 16 + kBodiesApart) << "the hero stops short of the curb";
    }
}

// Walked straight at the cottage's east or west wall, at a walk or a run, a hero stops with his whole body in front of
// it, drawn against it rather than half inside it.
TEST(Cottage, ItsSideWallsStopAHeroWithHisBodyInFrontOfThem)
{
    // The inner faces of its side walls, as its scenery is built.
    constexpr s32 kWallX = 160;
    for (const platform::Key toward : {Right, Left})
        for (const bool running : {false, true}) {
            SCOPED_TRACE(concat(toward == Right ? "east" : "west", running ? ", running" : ", walking"));
            Playthrough game({.window = false});
            game.start();
            ASSERT_TRUE(game.startNewGame());
            game.runSeconds(1.5);
            ASSERT_TRUE(walkInto(game, Up, sample::kCottageMap));
            game.runSeconds(1);
            ASSERT_TRUE(walkTo(game, 0, -40, 8));
            if (running)
                game.press(circleKey());
            game.hold(toward, 2.5);
            game.release(circleKey());
            const FieldActor& leader = leaderOf(game);
            const s32 clear = kWallX - std::abs(leader.x()) - leader.collisionSizes.radius;
            EXPECT_GE(clear, 0) << "the hero's body is inside the wall";
            EXPECT_LE(clear, 8) << "the hero stops short of the wall";
        }
}

TEST_F(Hemmed, BetweenTheChildAndTheWellThereIsRoomToWalkOnEitherWay)
{
    // From the well's corner to the near corner of the child's body.
    const FieldActor& child = fieldOf(game).actors.at(sample::square::Child);
    const s32 cornerX = child.x() < 0 ? -kWellReach : kWellReach, cornerZ = child.z() < 0 ? -kWellReach : kWellReach;
    const s32 acrossX = child.x() - cornerX - (child.x() < 0 ? -1 : 1) * child.collisionSizes.halfWidth,
              acrossZ = child.z() - cornerZ - (child.z() < 0 ? -1 : 1) * child.collisionSizes.halfDepth;
    ASSERT_GT(std::hypot(acrossX, acrossZ), 3 * kBodiesApart) << "no room for the leader between them";

    // Halfway across, reached from beside the gap, east of the well; then along it one way and back through it the
    // other.
    const s32 middleX = cornerX + acrossX / 2, middleZ = cornerZ + acrossZ / 2;
    ASSERT_TRUE(walkTo(game, 150, -200));
    ASSERT_TRUE(walkTo(game, middleX + acrossZ, middleZ - acrossX));
    ASSERT_TRUE(walkTo(game, middleX, middleZ));
    EXPECT_GT(walked(-acrossZ, acrossX, 1), 2 * kBodiesApart);
    EXPECT_GT(walked(acrossZ, -acrossX, 2), 4 * kBodiesApart);
}

// Out of the cottage the party stands a step below its door, and a player walks it east below the door toward the
// terrace's stair, on the way-in's row or a step further down, and past the child.
TEST(Square, OutOfTheCottageTheWayEastBelowItsDoorIsOpenPastTheChild)
{
    // The cottage's way out leaves the party at z 290, west of the child.
    for (const s32 row : {290, 262}) {
        SCOPED_TRACE(row);
        Playthrough one{{.window = false}};
        one.start();
        ASSERT_TRUE(one.startNewGame());
        for (const auto& [x, z] : {std::pair{-100, -200}, {-100, 100}, {-116, 100}, {-116, row}, {-10, row}})
            ASSERT_TRUE(walkTo(one, x, z, 8));
        one.hold(Right, 1);
        EXPECT_GT(leaderOf(one).x(), fieldOf(one).actors.at(sample::square::Child).x()) << "the child stops him";
    }
}

} // namespace
} // namespace corvath::test
