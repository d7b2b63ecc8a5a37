// Walking the party over the sample's island as a player would: the arrow that heads nearest the goal, as the camera
// turns the arrows, in short steps. The key-driven tests and the replay's play share the reading.
#pragma once

#include "worldmap/WorldMapState.h"

#include <gtest/gtest.h>

namespace corvath::test {
class Playthrough;
}

namespace corvath::test {

namespace island {
/// The meadow's stile, on the field, and where the party arrives on the island by it.
inline constexpr s32 kStileX = 300, kStileZ = -84;
inline constexpr s32 kMeadowX = 17234, kMeadowZ = 16274;
inline constexpr s32 kMeadowEntranceX = kMeadowX, kMeadowEntranceZ = kMeadowZ + 120;
/// The village of the square, whose place the party walks into.
inline constexpr s32 kVillageX = 16154, kVillageZ = 16514;
/// The old beacon's hill, whose place the party walks into.
inline constexpr s32 kBeaconX = 15434, kBeaconZ = 17294;
/// The lookout on the east shore, whose place the party walks into.
inline constexpr s32 kLookoutX = 18794, kLookoutZ = 16634;
/// North of this line the island's grass grows wild.
inline constexpr s32 kWildEdgeZ = 16384 - 1560;
/// The south shore's two spots that start the cutscenes: the old stones, and where Halvenor lies under the sea.
inline constexpr s32 kStonesX = 15314, kStonesZ = 18194;
inline constexpr s32 kWreckX = 16154, kWreckZ = 19214;
/// Where the strand's way up leaves the party on the island, inland of the wreck.
inline constexpr s32 kStrandEntranceZ = kWreckZ - 200;
} // namespace island

/// The four arrows in the order that the camera turns them through: up, right, down, left.
enum class MapArrow { Up, Right, Down, Left };

/// The leader on foot, or the gear that carries him.
const WorldMapTask& leaderOrGear(const WorldMapState& world);

/// The arrow whose heading on the map lies nearest the point, in whole units.
MapArrow arrowTowards(const WorldMapState& world, s32 x, s32 z);

/// Whether the leader (or his gear) stands within `near` units of the point, the short way round the world.
bool standsNear(const WorldMapState& world, s32 x, s32 z, s32 near);

/// Runs until the world map runs with its screen uncovered, for at most 10 seconds; false when it does not.
bool islandUncovers(Playthrough& game);

/// Whether a gear's sprite plays the parked animation in frames that kneel, whichever way it faces: each below 85 of
/// 100 of the first standing frame's height, and numbered below the frame table's count, where its model crouches too.
testing::AssertionResult kneelsWhileParked(const SpriteObject* gear);

/// With the arrow keys, in short steps, until within `near` units of the point; false when the world map ends or the
/// time is up first.
bool walkOnTheIsland(Playthrough& game, s32 x, s32 z, s32 near, double mostSeconds);

} // namespace corvath::test
