// The sample game's field maps, by number, and the entrances that lead between them.
#pragma once

#include "base/Types.h"

#include <array>

namespace sample {

using namespace corvath;

/// A new game goes on from the start into the square.
inline constexpr s32 kSquareMap = 1;
inline constexpr s32 kCottageMap = 2;
/// Beyond the square's east gate, where the first battles are met.
inline constexpr s32 kMeadowMap = 3;
/// The map that the new game names, which the boot enters first: the start screen opens over it. A new game from
/// the start screen is taken here, as the field takes anyone who loaded nothing.
inline constexpr s32 kStartMap = 4;
/// The valley's end, where the story closes: its director waits for ever once the last words are said.
inline constexpr s32 kClosingMap = 41;
/// The path home from the valley, where the game puts every cleared game: its start point is way in 3, and a cleared
/// game's save, once loaded, comes in by way 4, which the cleared game keeps as its save's way in.
inline constexpr s32 kHomewardMap = 290;
inline constexpr u16 kClearedGameEntrance = 3;
inline constexpr u16 kClearedSaveEntrance = 4;
inline constexpr s16 kClearedGameX = -60, kClearedGameZ = -40;
inline constexpr s16 kClearedSaveX = -20, kClearedSaveZ = -50;
/// The lamplighter's yard, through the gate at the east end of the path home: the yard's way in 4 is the gate's, and
/// the path's way in 5 the one back from the yard.
inline constexpr s32 kLampYardMap = 296;
inline constexpr u16 kLampYardEntrance = 4;
inline constexpr u16 kFromLampYardEntrance = 5;
/// The knight's shrine, through the gate at the west end of the path home: the shrine's way in 0 is the gate's, and
/// the path's way in 6 the one back from the shrine.
inline constexpr s32 kShrineMap = 293;
inline constexpr u16 kShrineEntrance = 0;
inline constexpr u16 kFromShrineEntrance = 6;
/// The story value that a cleared game goes on from.
inline constexpr u16 kClearedGameStory = 340;
/// Place numbers from here on are the world map's.
inline constexpr u16 kFirstWorldMapPlace = 0x400;
/// The island's meadow, as the meadow's east road leads out onto it: world map place 2, scene 1, entrance 2.
inline constexpr u16 kIslandMeadowPlace = kFirstWorldMapPlace | 2;
inline constexpr u16 kIslandScene = 1;
inline constexpr u16 kIslandMeadowEntrance = 2;

/// The old beacon on the island's south-west hill, which the world map's place 3 enters by entrance 0 and which its
/// keeper's kindling leaves by entrance 2, under the flames, once the world map has shown the blaze.
inline constexpr s32 kBeaconMap = 132;
inline constexpr u16 kIslandBeaconPlace = kFirstWorldMapPlace | 3;
inline constexpr u16 kIslandBeaconEntrance = 3;
inline constexpr u16 kBlazeScene = 13;

/// The lookout on the island's east shore, which the world map's place 4 enters by entrance 0. Its watchman's glass
/// (scene 11) and the old spyglass on its stand (scene 8) show Gull Rock far out at sea, turned as the player likes,
/// and give the party back by entrance 7, beside the stand; the path down leaves by the island's entrance 4.
inline constexpr s32 kLookoutMap = 17;
inline constexpr u16 kIslandLookoutPlace = kFirstWorldMapPlace | 4;
inline constexpr u16 kIslandLookoutEntrance = 4;
inline constexpr u16 kGlassScene = 11, kSpyglassScene = 8;
inline constexpr u16 kLookoutBackEntrance = 7;
/// The stand's post, and where the glass put down leaves the party: a step south-west of it, where the figures stand
/// clear of it on screen. The camera looks north over the party, so that a stand a step straight north of it is hidden
/// behind them.
inline constexpr s16 kLookoutStandX = 60, kLookoutStandZ = 70;
inline constexpr s16 kLookoutBackX = kLookoutStandX - 32, kLookoutBackZ = kLookoutStandZ - 44;

/// The flyer that the lookout's ferryman calls comes down over the sea by its lander (scene 10) and leaves the party on
/// the landing stage; its pilot flies the party on (scene 9) to the far shore. A path from each leads back onto the
/// island at the lookout.
inline constexpr s32 kLandingMap = 272, kFarShoreMap = 270;
inline constexpr u16 kLandingScene = 10, kFlightScene = 9;
/// The far shore's fisher shows the flyer wheeling over the bay (scene 14), which leaves the party on the bay's point,
/// with a path of its own back to the lookout.
inline constexpr s32 kBayMap = 282;
inline constexpr u16 kBayScene = 14;
/// The bay's sailor shows the old fleet coming home (scene 12), which leaves the party on the cove by its way in 2.
/// The cove's fisher shows the star falling into the western sea (scene 15, entered by its entrance 0), which leaves
/// the party on the reef by the way in that entrance's record names; the reef's watcher shows it from the north
/// (entrance 1) and low over the water (entrance 2), each leaving by its own way in. Both have a path back to the
/// lookout.
inline constexpr s32 kCoveMap = 273, kReefMap = 417;
inline constexpr u16 kFleetScene = 12, kStarfallScene = 15;
inline constexpr u16 kCoveEntrance = 2;
/// The reef's ways in after each of the three entrances of the falling star.
inline constexpr std::array<u16, 3> kReefEntrances{1, 2, 3};

/// The garden behind the cottage takes a number whose plan the map button shows.
inline constexpr s32 kGardenMap = 239;
/// Where the game's rules send the party after a lost battle: the title's map, over which our name and version stand.
/// It shows only the dark and goes on at once to the patch of grass where the beaten party comes to.
inline constexpr s32 kBeatenMap = 490;
inline constexpr s32 kFallenMap = 312;
/// Where the island's cutscenes leave the party: the old stones after they light up, and the strand where Halvenor
/// rose.
inline constexpr s32 kStonesMap = 506;
inline constexpr s32 kStrandMap = 617;
/// The bay's rower rows the party round the island under the sea-lights (scene 17) and puts it ashore on the strand
/// by way in 2, at the water's edge in its south-west.
inline constexpr u16 kLightsScene = 17;
inline constexpr u16 kStrandFromTheSea = 2;
inline constexpr s16 kStrandLandingX = -80, kStrandLandingZ = -40;
/// The boardwalk over the strand's south bank leads back up onto the island, which takes the party in by its entrance
/// 5, on the grass inland of the wreck.
inline constexpr u16 kIslandStrandPlace = kFirstWorldMapPlace | 5;
inline constexpr u16 kIslandStrandEntrance = 5;
/// The stones' path over the south bank of their ring leads back up onto the island by its entrance 6, on the grass
/// inland of the stones.
inline constexpr u16 kIslandStonesPlace = kFirstWorldMapPlace | 6;
inline constexpr u16 kIslandStonesEntrance = 6;

} // namespace sample
