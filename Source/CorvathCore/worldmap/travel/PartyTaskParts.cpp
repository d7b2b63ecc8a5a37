/*
 * Carries out the walking, boarding, trail following and calling back that members and gears
 * share. headForPoint prepares a walk by leaving facing, direction and goal in the task, and
 * walkToGoal then advances it run by run until it answers true. walkAboard and callFollowersBack
 * drive the caller's own step, so they need consecutive step values. Whoever the player controls
 * moves through walkLeaderStep, which records the trail that followTrail reads back with a lag.
 * Tasks hold places in 20.12, the game words in whole units.
 */
#include "worldmap/travel/PartyTaskParts.h"

#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/pad/AnalogStick.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/travel/PartyTasks.h"

#include <algorithm>
#include <cstring>

namespace corvath::party {
namespace {

constexpr s32 kFullPace = 4096;
constexpr s32 kSlowestPace = 4095;
constexpr s32 kFullPaceStrength = 2730;
constexpr s32 kMemberScale = 6144, kGearScale = 8192;
constexpr s32 kFirstMemberSlot = 1, kMemberSlots = 3;

s32 stickPace(const WorldMapState& state)
{
    if (!state.stick.active)
        return kFullPace;
    StickReading reading;
    std::memcpy(&reading.angle, state.stick.result.data(), sizeof(s32));
    std::memcpy(&reading.strength, state.stick.result.data() + sizeof(s32), sizeof(s32));
    return scaledPaceRatio(reading, kFullPaceStrength);
}

/// Walking slowly stretches the members' sprite paces; the frame puts them back.
void slowMemberSprites(WorldMapState& state, s32 pace)
{
    for (s32 slot = kFirstMemberSlot; slot < kFirstMemberSlot + kMemberSlots; ++slot) {
        SpriteObject* sprite = state.taskSprite(state.tasks[slot]);
        if (!sprite)
            continue;
        // The list holds pairs of slot and unslowed pace. A slot already in it keeps its first
        // value, so slowing again before the restore starts from the true pace and does not
        // stretch a stretched one.
        auto& kept = state.spriteDelaysToRestore;
        s32 unslowed = sprite->pace;
        bool remembered = false;
        for (size_t i = 0; i + 1 < kept.size(); i += 2)
            if (kept[i] == slot) {
                unslowed = kept[i + 1];
                remembered = true;
            }
        if (!remembered)
            kept.insert(kept.end(), {slot, unslowed});
        // Half pace doubles the value: 256 * 4096 / 2048 = 512. The pace is a divisor and must not
        // be 0; results above 4095 are cut to 4095.
        sprite->pace = static_cast<u16>(std::min(unslowed * kFullPace / pace, kSlowestPace));
    }
    state.restoreSkip = 1;
}

bool touchAllowed(const WorldMapState& state, u16 touch)
{
    // The rules are read as two rows of three, the second for the travel task. Codes above 2 share
    // the last column, so code 5 on the travel task reads entry 3 + 2 = 5.
    const s32 row = touchOwner(touch) == kTravelSlot ? 3 : 0;
    const s32 code = std::min(touchCode(touch), 2);
    return state.programTables->touchRules[row + code] != 0;
}

} // namespace

bool memberPresent(const WorldMapState& state, s32 k)
{
    return state.partyMember(k) != kNoMember;
}

bool memberRides(const WorldMapState& state, s32 k)
{
    return state.partyMemberInGear(k) != 0;
}

bool followersRide(const WorldMapState& state, bool riding)
{
    // A party of two has no third member to ask. Member 1 is tested whatever the count, so
    // callFollowersBack deals with a lone leader before asking.
    return memberRides(state, 1) == riding && (state.partyCount == 2 || memberRides(state, 2) == riding);
}

s32 touchedOwner(const WorldMapState& state)
{
    return touchOwner(state.touchResult);
}

void showAnimation(WorldMapState& state, WorldMapTask& task, s32 animation)
{
    // Starting just on a change lets callers ask for the same animation run after run without
    // starting it over.
    if (state.taskSprite(task) && state.taskAnimation(task) != animation)
        state.startTaskAnimation(task, animation);
}

void makeMemberSprite(WorldMapState& state, s32 slot, s32 k)
{
    const std::optional<SpriteFile>& file = state.partySprites[k];
    if (!file)
        return;
    const u16 shift = static_cast<u16>(16 * k);
    state.createTaskSprite(slot, *file, 0, {static_cast<u16>(256 + shift), 480, static_cast<u16>(320 + shift), 256},
                           kStanding, kMemberScale);
}

void makeGearSprite(WorldMapState& state, s32 slot, s32 k, s32 animation)
{
    const std::optional<SpriteFile>& file = state.partySprites[3 + k];
    if (!file)
        return;
    const auto& setup = state.programTables->gearSpriteSetup[k];
    state.createTaskSprite(slot, *file, 0,
                           {static_cast<u16>(setup[0]), static_cast<u16>(setup[1]), static_cast<u16>(setup[2]),
                            static_cast<u16>(setup[3])},
                           animation, kGearScale);
}

WorldPosition groundPoint(const WorldMapState& state, s32 x, s32 z)
{
    return {x, state.terrain.heightAt(x, z), z, 0};
}

WorldPosition gearGroundPlace(const WorldMapState& state, s32 k)
{
    return groundPoint(state, state.gameWord(gearPlace(k) + 2) << 12, state.gameWord(gearPlace(k) + 4) << 12);
}

WorldPosition entryGroundPlace(const WorldMapState& state)
{
    return groundPoint(state, state.startPosition[0], state.startPosition[2]);
}

void copyPlace(WorldMapTask& task, const WorldMapTask& from)
{
    task.position = from.position;
    task.facing = from.facing;
}

void headForPoint(WorldMapState& state, WorldMapTask& task, s32 x, s32 z)
{
    // Both heights are 0, so the heading is flat. It is measured from the task's position, which
    // must be set beforehand. The goal is kept in whole units, so its fraction is dropped.
    const Heading heading = headingTowards({task.x(), 0, task.z()}, {x, 0, z}, *state.arctangent);
    task.facing = static_cast<s16>(heading.angle);
    task.work[0] = heading.x;
    task.work[2] = heading.z;
    task.moreWork[kGoalX] = x >> 12;
    task.moreWork[kGoalZ] = z >> 12;
}

void headFor(WorldMapState& state, WorldMapTask& task, s32 slot)
{
    const WorldMapTask& goal = state.tasks[slot];
    headForPoint(state, task, goal.x(), goal.z());
}

bool walkToGoal(WorldMapState& state, WorldMapTask& task)
{
    return walkTowards(state.terrain, task.position, taskDirection(task), task.workShort, task.moreWork[kGoalX],
                       task.moreWork[kGoalZ]) == 3;
}

namespace {

/// Placed at `at` with `facing`, heading for the point `ahead` units in front.
void placeFacingAhead(WorldMapState& state, WorldMapTask& task, const WorldPosition& at, s32 facing, s32 ahead)
{
    // The position is set before headForPoint, which measures from it. rsin and rcos give 4096 for
    // one, so the product is already 20.12: facing 0 with 48 ahead puts the goal 48 * 4096 =
    // 196608 below the starting z.
    task.position = at;
    task.facing = static_cast<s16>(facing);
    headForPoint(state, task, at[0] + rsin(facing) * ahead, at[2] - rcos(facing) * ahead);
}

} // namespace

void placeBesideGear(WorldMapState& state, WorldMapTask& task, s32 k)
{
    const s32 facing = state.gameWord(kGearFacings + 2 * k);
    task.moreWork[kSpriteFacing] = facing;
    placeFacingAhead(state, task, gearGroundPlace(state, k), facing, 48);
}

void placeGearAtTravelTask(WorldMapState& state, WorldMapTask& task)
{
    // The words are read as signed, so 65436 means -100 and becomes -409600. The height comes from
    // them too, not from the terrain.
    const auto word = [&](s32 i) { return static_cast<s16>(state.gameWord(kTravelPlace + 2 * i)) * 4096; };
    task.hidden = 0;
    // The travel task's heading as it set the party down: the one that found ground. The sprite keeps the facing
    // it had aboard and turns to the new one as it is drawn.
    const s32 heading = state.tasks[kTravelSlot].moreWork[10] & 4095;
    placeFacingAhead(state, task, {word(0), word(1), word(2), 0}, heading, 96);
}

bool followTrail(WorldMapState& state, WorldMapTask& task)
{
    // The trail is a ring of 32, and the mask wraps a negative index: at index 3 a lag of 15 reads
    // (3 - 15) & 31 = 20. A lag above 31 would wrap round to newer entries.
    const WorldMapTrailEntry& entry = state.trail[(state.trailIndex - task.moreWork[kLagOrCount]) & 31];
    // The comparison must come before the copy; after it the places would be equal, and followers
    // would slide along in the standing animation.
    const bool moved = entry.position[0] != task.position[0] || entry.position[1] != task.position[1] ||
                       entry.position[2] != task.position[2];
    task.position = entry.position;
    task.facing = entry.facing;
    return moved;
}

void followTrailOrStand(WorldMapState& state, WorldMapTask& task, s32 dustGroup)
{
    if (followTrail(state, task)) {
        showAnimation(state, task, kWalking);
        state.groundEffect(dustGroup, task);
    } else {
        showAnimation(state, task, kStanding);
        stopEmitterGroup(state.emitters, dustGroup);
    }
}

bool walkOutAndStand(WorldMapState& state, WorldMapTask& task)
{
    if (!walkToGoal(state, task))
        return false;
    showAnimation(state, task, kStanding);
    setTaskDirection(task, {});
    return true;
}

// Needs three consecutive caller steps from first: turn, walk, board. If the target does not take
// kAboard, the walker stays visible and asks again in the next run. Once taken, it is hidden and
// goes to step 2, where the callers copy the travel task's place.
void walkAboard(WorldMapState& state, WorldMapTask& task, s32 target, s32 dustGroup, u16 first, bool withFocus)
{
    constexpr u16 kInTravelTask = 2;
    if (task.step == first) {
        headFor(state, task, target);
        showAnimation(state, task, kWalking);
        task.step = first + 1;
    } else if (task.step == first + 1) {
        if (walkToGoal(state, task))
            task.step = first + 2;
        if (withFocus)
            state.setFocus(task);
        state.groundEffect(dustGroup, task);
    } else if (task.step == first + 2 && state.signalWorldMapTask(target, kAboard)) {
        task.hidden = 1;
        task.step = kInTravelTask;
        stopEmitterGroup(state.emitters, dustGroup);
    }
}

void walkAboardNamed(WorldMapState& state, WorldMapTask& task, s32 dustGroup, u16 first, std::string_view fault)
{
    if (task.step == first && task.namedSlot < 0)
        return state.setFault(fault);
    walkAboard(state, task, task.namedSlot, dustGroup, first, false);
}

void sendWalkerTo(WorldMapState& state, s32 k, s16 owner)
{
    state.signalWorldMapTask(k + 1, kWalkToNamed);
    state.tasks[k + 1].namedSlot = owner;
    state.signalWorldMapTask(k + 4, kPark);
}

bool signalIfPresent(WorldMapState& state, s32 k, s32 slot, u16 value)
{
    return !memberPresent(state, k) || state.signalWorldMapTask(slot, value);
}

void callFollowersBack(WorldMapState& state, WorldMapTask& task, u16 first, bool riding, u16 alone, u16 done)
{
    // Members walk back from slots 2 and 3, gears from 5 and 6; both read the call as the same number.
    const s32 firstSlot = riding ? kLeadingGearSlot : kLeaderSlot;
    // Waits until the followers have got into or out of their gears, then calls them in separate
    // runs. A party of one goes straight to the step given as alone; a larger one ends at done,
    // where the caller waits for countOneBack.
    if (task.step == first) {
        if (state.partyCount <= 1)
            task.step = alone;
        else if (followersRide(state, riding))
            task.step = first + 1;
    } else if (task.step == first + 1) {
        if (signalIfPresent(state, 1, firstSlot + 1, kWalkToLeader))
            task.step = first + 2;
    } else if (task.step == first + 2) {
        if (signalIfPresent(state, 2, firstSlot + 2, kWalkToLeader))
            task.step = done;
    }
}

void countOneBack(WorldMapState& state, WorldMapTask& task, u16 step, TravelMode mode)
{
    // The count began at 1 for the leader, so in a party of three the first return makes 2 and the
    // second makes 3, which ends the wait.
    if (++task.moreWork[kLagOrCount] != state.partyCount)
        return;
    task.step = step;
    state.travelMode = static_cast<s32>(mode);
    state.obstacles.count = 0;
}

void enterPlace(WorldMapState& state)
{
    state.playerControl = 0;
    state.exitCode = 0;
}

void storeLeaderPlace(WorldMapState& state, const WorldMapTask& task)
{
    state.setGameWord(kLeaderPlace, static_cast<u16>(task.x() >> 12));
    state.setGameWord(kLeaderPlace + 2, static_cast<u16>(task.z() >> 12));
    state.setGameWord(kLeaderPlace + 4, static_cast<u16>(task.facing));
}

void storeGearPlace(WorldMapState& state, const WorldMapTask& task, s32 k)
{
    // The place is written just for a gear with parked bits set, while the facing is written in
    // either case.
    if ((state.gameWord(gearPlace(k)) & kGearParkedBits) != 0) {
        state.setGameWord(gearPlace(k) + 2, static_cast<u16>(task.x() >> 12));
        state.setGameWord(gearPlace(k) + 4, static_cast<u16>(task.z() >> 12));
    }
    state.setGameWord(kGearFacings + 2 * k, static_cast<u16>(task.facing));
}

void walkLeaderStep(WorldMapState& state, WorldMapTask& task, const Walk& walk)
{
    if (taskDirection(task) != LongVector{}) {
        showAnimation(state, task, kWalking);
        state.groundEffect(walk.dustGroup, task);
    } else {
        showAnimation(state, task, kStanding);
        stopEmitterGroup(state.emitters, walk.dustGroup);
    }
    const s32 pace = walk.paced ? stickPace(state) : kFullPace;
    if (pace < kFullPace)
        slowMemberSprites(state, pace);

    const MoveGround ground{state.terrain, *state.programTables};
    MovePosition& out = state.outPosition;
    LongVector direction = taskDirection(task);
    bool moved = stepOverTerrain(ground, task.position, direction, out, pace * walk.speed, state.travelMode) != 0;
    // A blocked step leaves another direction in out, which is tried once. It is copied first
    // because the second call writes to out again.
    if (!moved) {
        direction = {out[0], out[1], out[2]};
        setTaskDirection(task, direction);
        moved = stepOverTerrain(ground, task.position, direction, out, pace * walk.speed, state.travelMode) != 0;
    }
    if (moved) {
        state.touchResult = touchObstacle(state.obstacles, state.terrain, out, walk.touchRadius, walk.touchHeight);
        if (touchAllowed(state, state.touchResult)) {
            task.position = out;
            // The trail grows just while the leader walks, so the followers keep their distance
            // when he stands and do not close up on him.
            if (taskDirection(task) != LongVector{}) {
                state.pushTrail(task);
                stepEncounterCounter(state.encounters, *state.seed);
            }
        }
    } else {
        setTaskDirection(task, {});
        state.touchResult =
            touchObstacle(state.obstacles, state.terrain, task.position, walk.touchRadius, walk.touchHeight);
    }
    state.checkTriggers(task, walk.triggerList);
    // Clearing the direction makes the walk last one run; the next run needs it set again.
    setTaskDirection(task, {});
    state.setFocus(task);
}

} // namespace corvath::party

namespace corvath {

void restoreSpriteDelays(WorldMapState& state)
{
    auto& kept = state.spriteDelaysToRestore;
    // A sprite that has gone since is skipped. Emptying the list afterwards matters too: a pair
    // left in it would be taken as the unslowed pace by the next slowing.
    for (size_t i = 0; i + 1 < kept.size(); i += 2)
        if (SpriteObject* sprite = state.taskSprite(state.tasks[kept[i]]))
            sprite->pace = static_cast<u16>(kept[i + 1]);
    kept.clear();
}

} // namespace corvath
