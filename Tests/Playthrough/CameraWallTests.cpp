// The free view at its widest, zoomed out and tilted down as far as it goes and turned as far as each map lets its
// camera turn, with the party in every corner that it can reach: the eye stays within the high walls, the side walls
// and the north one, that the square and the cottage are built with. Only their south walls are low, for the camera
// to look over. (The garden is fenced low all round, and the camera looks over any side of it.)
#include "Game/Maps.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "fieldprogram/FieldProgram.h"

namespace corvath::test {
namespace {

using namespace platform::keys;

/// The inner faces of a map's high walls, as its scenery is built: the side walls' and the north wall's. The corners
/// are the walkmesh's, each with the way to it from the one before, the leader's body's width from the walls; the way
/// north from the square's south east corner goes round west of the guardian and keeps out of the reach of the east
/// gate, and the ways by the chest and the keeper keep clear of their bodies.
struct MapCorners {
    s32 map;
    s32 west, east, north;
    std::vector<std::vector<std::pair<s32, s32>>> corners;
};

const MapCorners kSquare{sample::kSquareMap,
                         -400,
                         400,
                         400,
                         {{{-60, -360}, {-380, -360}, {-380, -380}},
                          {{-320, -380}, {-320, 380}, {-380, 380}},
                          {{-320, -360}, {380, -360}, {380, -380}},
                          {{150, -360}, {150, -40}, {300, -40}, {320, 60}, {320, 260}, {380, 260}, {380, 380}}}};
const MapCorners kCottage{sample::kCottageMap,
                          -160,
                          160,
                          120,
                          {{{-148, -100}}, {{-148, 100}}, {{-140, -40}, {140, -40}, {140, -100}}, {{140, 100}}}};

class CameraWalls : public testing::Test {
protected:
    void SetUp() override
    {
        game.writeSettings("game.chapter_cards = false\n");
        game.start();
        ASSERT_TRUE(game.startNewGame());
    }

    /// With the view turned as far as it goes each way, and back.
    void expectTheEyeWithin(const MapCorners& walls)
    {
        for (const float turn : {180.0f, -180.0f}) {
            game.changeSettings([&](PlayerSettings& settings) {
                settings.camera.zoom = 2.0f;
                settings.camera.tilt = -10.0f;
                settings.camera.turn = turn;
            });
            game.runSeconds(1.5);
            const LongVector eye = game.runner().fieldProgram()->viewCamera().view().eye;
            const FieldActor& leader = leaderOf(game);
            const std::string where =
                concat("map ", walls.map, ", the leader at (", leader.x(), ", ", leader.z(), "), turned ",
                       turn > 0 ? "right" : "left", ": eye at (", eye.x, ", ", eye.z, ")");
            EXPECT_GT(eye.x, walls.west) << where;
            EXPECT_LT(eye.x, walls.east) << where;
            EXPECT_LT(eye.z, walls.north) << where;
        }
        // The party walks with the game's own directions.
        game.changeSettings([](PlayerSettings& settings) { settings.camera.turn = 0; });
        game.runSeconds(1);
    }

    void visitTheCorners(const MapCorners& map)
    {
        for (const auto& way : map.corners) {
            for (const auto& [x, z] : way)
                ASSERT_TRUE(walkTo(game, x, z, 12));
            expectTheEyeWithin(map);
        }
    }

    Playthrough game;
};

TEST_F(CameraWalls, TheFreeViewKeepsTheEyeWithinEachMapsHighWalls)
{
    visitTheCorners(kSquare);
    // Out of the north east corner past the chest, down off the terrace's ledge east of the child, and across the
    // square south of him and of the way up to the cottage's door.
    ASSERT_TRUE(walkTo(game, 380, 260));
    ASSERT_TRUE(walkTo(game, 150, 260));
    ASSERT_TRUE(walkTo(game, 150, 120));
    ASSERT_TRUE(walkTo(game, -60, 120));
    ASSERT_TRUE(walkInto(game, Up, sample::kCottageMap));
    game.runSeconds(1);
    visitTheCorners(kCottage);
}

} // namespace
} // namespace corvath::test
