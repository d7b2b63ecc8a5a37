/*
 * Steers the world map walk by key presses and reads back the state that results. The walk works
 * in a loop: it takes the offset from whoever leads to the goal, picks the arrow that closes most
 * of it under the present camera, holds that key briefly and measures again, so turns of the
 * camera or blocked steps are corrected as it goes. Positions carry 12 fraction bits, while goals
 * and distances are given in whole units. A separate check judges a gear's parked pose from its
 * sprite data alone.
 */
#include "Playthrough/Harness/WorldMapWalk.h"

#include "Playthrough/Harness/Playthrough.h"
#include "graphics/sprite/SpriteLayout.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <array>

#include <climits>
#include <cstdlib>

namespace corvath::test {
namespace {

constexpr s32 kLeaderSlot = 1, kLeadingGearSlot = 4;
constexpr s32 kOnGear = 2;
/// A quarter turn in the world map's angles.
constexpr s32 kQuarterTurn = 1024;

/// From the leader to the point in 20.12, the short way round.
std::pair<s32, s32> wayTo(const WorldMapState& world, s32 x, s32 z)
{
    const WorldMapTask& from = leaderOrGear(world);
    s32 dx = (x << 12) - from.x(), dz = (z << 12) - from.z();
    // Adjusts both offsets in place, so a goal across the map's seam is approached over the seam.
    world.terrain.wrapDelta(dx, dz);
    return {dx, dz};
}

} // namespace

const WorldMapTask& leaderOrGear(const WorldMapState& world)
{
    return world.tasks[world.travelMode == kOnGear ? kLeadingGearSlot : kLeaderSlot];
}

MapArrow arrowTowards(const WorldMapState& world, s32 x, s32 z)
{
    const auto [dx, dz] = wayTo(world, x, z);
    const s32 yaw = world.camera.yaw + world.camera.viewTurn;
    MapArrow best = MapArrow::Up;
    s64 bestAlong = INT64_MIN;
    for (const MapArrow arrow : {MapArrow::Up, MapArrow::Right, MapArrow::Down, MapArrow::Left}) {
        // The mask keeps the heading within one turn of 4096: a yaw of 3584 plus 1024 for Right
        // gives 4608, which becomes 512.
        const s32 heading = (yaw + static_cast<s32>(arrow) * kQuarterTurn) & 4095;
        // Projects the offset onto the arrow's heading. At yaw 0 with the goal at dx 0, dz -100,
        // Up scores 100 * rcos(0), Right and Left about nothing and Down the negative, so Up wins.
        const s64 along = s64{dx >> 12} * rsin(heading) - s64{dz >> 12} * rcos(heading);
        // On a tie the earlier arrow stays.
        if (along > bestAlong) {
            bestAlong = along;
            best = arrow;
        }
    }
    return best;
}

bool standsNear(const WorldMapState& world, s32 x, s32 z, s32 near)
{
    const auto [dx, dz] = wayTo(world, x, z);
    // Tests a square, not a circle, and the bound is exclusive: with `near` 8, an offset of 7
    // passes and 8 does not.
    return std::abs(dx >> 12) < near && std::abs(dz >> 12) < near;
}

bool islandUncovers(Playthrough& game)
{
    const auto uncovered = [&] {
        const WorldMapProgram* worldMap = game.runner().worldMapProgram();
        return worldMap && worldMap->state() == WorldMapProgramState::Running && !worldMap->runner().state->fading;
    };
    return game.runUntil(uncovered, 10);
}

bool walkOnTheIsland(Playthrough& game, s32 x, s32 z, s32 near, double mostSeconds)
{
    using namespace platform::keys;
    // Indexed by the value of `MapArrow`, so the order must match that enum.
    static const std::array<platform::Key, 4> arrows{Up, Right, Down, Left};
    // Six steps of 10 frames make 60 frames to the second; 5 seconds allow 30 steps.
    for (int step = 0; step < mostSeconds * 6; ++step) {
        // Fetched anew at each step, since the frames run below may end the world map program.
        const WorldMapProgram* worldMap = game.runner().worldMapProgram();
        if (!worldMap)
            return false;
        const WorldMapState& world = *worldMap->runner().state;
        if (standsNear(world, x, z, near))
            return true;
        const platform::Key way = arrows[static_cast<size_t>(arrowTowards(world, x, z))];
        game.press(way);
        game.runFrames(10);
        game.release(way);
    }
    return false;
}

testing::AssertionResult kneelsWhileParked(const SpriteObject* gear)
{
    constexpr s16 kParkedAnimation = 3;
    if (!gear)
        return testing::AssertionFailure() << "the gear has no sprite";
    if (gear->animation != kParkedAnimation)
        return testing::AssertionFailure() << "the gear plays animation " << int{gear->animation} << ", not parked";
    const SpriteScriptFile& sprite = gear->view();
    const SpriteFrameTable frames = sprite.frameTable();
    const SpriteAnimationHeader parked{sprite.animationTable().bytes, sprite.animationTable().header(kParkedAnimation)};
    for (u32 view = 0; view < directionListCount(parked.directionMode()); ++view) {
        const u32 frame = sprite.animationTable().bytes.word(parked.directionList(view)) & kSpriteFrameNumberMask;
        // Must come before the frame's height is read below.
        if (frame >= frames.count())
            return testing::AssertionFailure() << "view " << view << " shows the table's last frame";
        // Frame 1 serves as the standing height, and each view must stay under 85 percent of it:
        // against 40, a height of 33 passes and 34 fails.
        if (frames.frame(frame).heightA() * 100 >= frames.frame(1).heightA() * 85)
            return testing::AssertionFailure() << "view " << view << " stands as tall as the gear";
    }
    return testing::AssertionSuccess();
}

} // namespace corvath::test
