// What the party's routines share: their slots, work words, game words, sprites and walking.
#pragma once

#include "worldmap/WorldMapState.h"
#include "worldmap/travel/PartyAnimations.h"
#include "worldmap/travel/TerrainMoves.h"
#include "worldmap/travel/TravelControls.h"

#include <string_view>

namespace corvath::party {

inline constexpr s32 kLeaderSlot = 1;
inline constexpr s32 kLeadingGearSlot = 4;
inline constexpr s32 kTravelSlot = 7;
inline constexpr u8 kNoMember = 255;
inline constexpr u8 kCharacterWithoutParking = 7; ///< his gear neither parks with an effect nor leaves marks

inline constexpr u16 kRun = taskState(TaskState::Run);
inline constexpr u16 kSleep = taskState(TaskState::Sleep);

// Ground effect groups.
inline constexpr s32 kLeaderDust = 47;
inline constexpr s32 kGearParking = 5;

// The party's work words after the sprite index.
inline constexpr size_t kGoalX = 0, kGoalZ = 1, kLagOrCount = 2, kSpriteFacing = 3;

// Game words.
inline constexpr size_t kLeaderPlace = 6176;    ///< x, z and facing
inline constexpr size_t kGearFacings = 6182;    ///< one for each gear
inline constexpr size_t kTravelPlace = 6188;    ///< the travel task's x, y, z
inline constexpr size_t kStartVariables = 6448; ///< game variables 0 and 1
inline constexpr size_t kGearPlaces = 6490;     ///< place word, x, z, six bytes for each gear
inline constexpr u16 kGearWithParty = 0x400;
inline constexpr u16 kGearParkedBits = 0x3C00;

inline constexpr s32 kMemberSpeed = 8, kGearSpeed = 12;

// The signals that the party's tasks send each other. A member and a gear read some numbers apart.
inline constexpr u16 kWalkToNamed = 1;       ///< walk to the slot named with it, and board it
inline constexpr u16 kLeaveGear = 2;         ///< to a member: step out beside its gear
inline constexpr u16 kLetOut = 2;            ///< to a following gear: let its member out
inline constexpr u16 kResume = 3;            ///< to a member: go on as before the vehicle
inline constexpr u16 kComeOut = 3;           ///< to a gear: come out of the vehicle
inline constexpr u16 kAboard = 4;            ///< to the slot boarded: one more is aboard
inline constexpr u16 kWalkToLeader = 5;      ///< to a follower: walk back to the leader
inline constexpr u16 kWalkToLeadingGear = 5; ///< to a following gear: walk back to the leading gear
inline constexpr u16 kBackWithLeader = 6;    ///< to the leader: one more follower is back
inline constexpr u16 kGearBack = 7;          ///< to the leading gear: one more following gear is back
inline constexpr u16 kPark = 8;              ///< to a gear: park where it stands

inline bool aboardMode(s32 mode)
{
    return mode >= 4 && mode <= 7;
}

inline bool landMode(s32 mode)
{
    return mode >= 1 && mode <= 3;
}

inline size_t gearPlace(s32 k)
{
    return kGearPlaces + 6 * k;
}

bool memberPresent(const WorldMapState& state, s32 k);
bool memberRides(const WorldMapState& state, s32 k);
/// Whether both followers there are ride their gears (with `riding`) or walk.
bool followersRide(const WorldMapState& state, bool riding);
/// The slot whose touch the travel result holds.
s32 touchedOwner(const WorldMapState& state);

/// Shows the animation unless it already plays.
void showAnimation(WorldMapState& state, WorldMapTask& task, s32 animation);
void makeMemberSprite(WorldMapState& state, s32 slot, s32 k);
void makeGearSprite(WorldMapState& state, s32 slot, s32 k, s32 animation);

/// A point on the ground: x and z in 20.12 with the terrain's height.
WorldPosition groundPoint(const WorldMapState& state, s32 x, s32 z);
/// The game words' place of gear k, on the ground.
WorldPosition gearGroundPlace(const WorldMapState& state, s32 k);
WorldPosition entryGroundPlace(const WorldMapState& state);

void copyPlace(WorldMapTask& task, const WorldMapTask& from);
/// Faces and heads the task for the slot's place, which becomes the walk's goal.
void headFor(WorldMapState& state, WorldMapTask& task, s32 slot);
void headForPoint(WorldMapState& state, WorldMapTask& task, s32 x, s32 z);
/// `walkTowards` with the task's speed; true when both axes have arrived.
bool walkToGoal(WorldMapState& state, WorldMapTask& task);
/// Beside gear k's place, heading 48 units ahead of it.
void placeBesideGear(WorldMapState& state, WorldMapTask& task, s32 k);
void placeGearAtTravelTask(WorldMapState& state, WorldMapTask& task);

/// Follows the trail `lag` entries behind; whether the task moved.
bool followTrail(WorldMapState& state, WorldMapTask& task);
/// Follows the trail, walking and raising the dust group while it moves, standing without it once it stops.
void followTrailOrStand(WorldMapState& state, WorldMapTask& task, s32 dustGroup);
/// Walks to the goal; on arrival stands, its direction cleared, and answers true.
bool walkOutAndStand(WorldMapState& state, WorldMapTask& task);

/// Three steps from `first`: heading for the slot, walking to it (the camera along when `withFocus`) and boarding
/// it, which hides the task in step 2, the travel task's place. Nothing for other steps.
void walkAboard(WorldMapState& state, WorldMapTask& task, s32 target, s32 dustGroup, u16 first, bool withFocus);
/// `walkAboard` to the slot that a `kWalkToNamed` signal named, and the fault when none was.
void walkAboardNamed(WorldMapState& state, WorldMapTask& task, s32 dustGroup, u16 first, std::string_view fault);
/// Member k on foot walks to `owner` and his gear parks.
void sendWalkerTo(WorldMapState& state, s32 k, s16 owner);
/// Three steps from `first`: waiting until the followers walk (or ride, with `riding`), unless the task is alone,
/// when it takes `alone`; then calling the first and the second back, on foot or in their gears; then `done`.
void callFollowersBack(WorldMapState& state, WorldMapTask& task, u16 first, bool riding, u16 alone, u16 done);
/// One more of the party is back with the task; once all are, it takes `step` and the party travels in `mode`.
void countOneBack(WorldMapState& state, WorldMapTask& task, u16 step, TravelMode mode);

/// Signals the slot when it takes the signal; a slot of no member counts as taken.
bool signalIfPresent(WorldMapState& state, s32 k, s32 slot, u16 value);

/// The two travel flags that entering a place clears: player control, which ends the loop, and the exit code, so
/// that the world map hands over to the field.
void enterPlace(WorldMapState& state);

void storeLeaderPlace(WorldMapState& state, const WorldMapTask& task);
/// The gear's facing, and its x and z while it stands on the world map. A gear left parked on a field map shares
/// those two words with the field, which keeps its parking place there: the world map, which holds such a gear hidden
/// at 0, 0, leaves them alone.
void storeGearPlace(WorldMapState& state, const WorldMapTask& task, s32 k);

/// One step of walking under the player's control, as the leader and the leading gear take it.
struct Walk {
    s32 speed;
    s32 touchRadius;
    s32 touchHeight;
    s32 dustGroup;
    s32 triggerList;
    bool paced; ///< the stick's strength slows it
};
void walkLeaderStep(WorldMapState& state, WorldMapTask& task, const Walk& walk);

} // namespace corvath::party
