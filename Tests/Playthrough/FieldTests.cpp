// The sample's field as a player meets it: the arrow keys walk the party across the square to its tune, and
// through the cottage's door; and nobody standing in the square hems him in.
#include "Game/Actors.h"
#include "Game/Maps.h"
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

TEST_F(Hemmed, BetweenTheChildAndTheWellThereIsRoomToWalkOnEitherWay)
{
    // From the well's corner to the near corner of the child's body.
    const FieldActor& child = fieldOf(game).actors.at(sample::square::Child);
    const s32 cornerX = child.x() < 0 ? -kWellReach : kWellReach, cornerZ = child.z() < 0 ? -kWellReach : kWellReach;
    const s32 acrossX = child.x() - cornerX - (child.x() < 0 ? -1 : 1) * child.collisionSizes.halfWidth,
              acrossZ = child.z() - cornerZ - (child.z() < 0 ? -1 : 1) * child.collisionSizes.halfDepth;
    ASSERT_GT(std::hypot(acrossX, acrossZ), 3 * kBodiesApart) << "no room for the leader between them";

    // Halfway across, reached from beside the gap; then along it one way and back through it the other.
    const s32 middleX = cornerX + acrossX / 2, middleZ = cornerZ + acrossZ / 2;
    ASSERT_TRUE(walkTo(game, middleX + acrossZ, middleZ - acrossX));
    ASSERT_TRUE(walkTo(game, middleX, middleZ));
    EXPECT_GT(walked(-acrossZ, acrossX, 1), 2 * kBodiesApart);
    EXPECT_GT(walked(acrossZ, -acrossX, 2), 4 * kBodiesApart);
}

} // namespace
} // namespace corvath::test
