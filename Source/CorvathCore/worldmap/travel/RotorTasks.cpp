// The vehicle's two rotors, models 2 and 3 on model 0: they speed up as the party boards and slow down as it gets off.
#include "worldmap/scene/SceneFrame.h"
#include "worldmap/travel/VehicleParts.h"
#include "worldmap/travel/VehicleTasks.h"

#include <algorithm>

namespace corvath {

using namespace vehicle;

namespace {

// A rotor task reacts to these two values in its signal word; the steps below are what it
// remembers between calls.
constexpr u16 kSpeedUp = 9, kSlowDown = 10;
enum RotorStep : u16 { kStill = 0, kSpeedingUp = 1, kSlowingDown = 2, kFullSpeed = 3 };
constexpr s32 kRotorFullTurn = 128;
constexpr size_t kFirstAngle = 0, kSecondAngle = 1, kFirstSpeed = 2, kSecondSpeed = 3;

struct Turns {
    s32 first = 0, second = 0;
};

s32 upTo128(s32 speed)
{
    return speed > 127 ? kRotorFullTurn : speed;
}

// Both speeds rise by 4 a call, but the second waits until the first was at least 13 before the
// call. From rest the first goes 4, 8, 12, 16, and the fifth call takes it to 20 and the second to
// 4.
Turns speedUp(WorldMapTask& task)
{
    s32& s1 = task.moreWork[kFirstSpeed];
    s32& s2 = task.moreWork[kSecondSpeed];
    const s32 old1 = s1, old2 = s2;
    s1 = upTo128(old1 + 4);
    if (old1 >= 13)
        s2 = upTo128(old2 + 4);
    // Tests the speeds from before this call: an old 124 has just become 128, so both rotors are
    // at the top when the step changes.
    if (old1 > 123 && old2 > 123)
        task.step = kFullSpeed;
    return {s1, s2};
}

// The second rotor lags here too: from 128 the first falls to 112 in four calls, and the second
// starts down on the fifth.
Turns slowDown(WorldMapTask& task)
{
    s32& s1 = task.moreWork[kFirstSpeed];
    s32& s2 = task.moreWork[kSecondSpeed];
    const s32 old1 = s1, old2 = s2;
    s1 = std::max(old1 - 4, 0);
    if (old1 <= 115)
        s2 = std::max(old2 - 4, 0);
    if ((s1 == 0 && s2 == 0) || (old1 < 4 && old2 < 4)) {
        s1 = s2 = 0;
        task.step = kStill;
        return {};
    }
    return {s1, s2};
}

void placeFromModel(WorldMapState& state, s32 index, s32* words)
{
    if (const WorldMapModel* model = worldMapModel(state, index)) {
        words[0] = model->x;
        words[1] = model->y;
        words[2] = model->z;
        words[3] = model->cleared;
    }
}

void turnRotor(WorldMapState& state, s32 index, s32 angle)
{
    if (WorldMapModel* model = worldMapModel(state, index))
        model->transform.m = makeRotationMatrixZyx({0, wrap16(angle), model->angleZ}).m;
}

} // namespace

u16 startRotors(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    attachWorldMapModel(state, kVehicleModel, kFirstRotor);
    attachWorldMapModel(state, kVehicleModel, kSecondRotor);
    task.step = kStill;
    placeFromModel(state, kFirstRotor, task.position.data());
    // The work words hold the second rotor's place here, not a direction as they do for a steered
    // task.
    placeFromModel(state, kSecondRotor, task.work.data());
    task.moreWork[kFirstAngle] = 0;
    task.moreWork[kSecondAngle] = 64;
    // In modes 4 to 7 the rotors begin at full speed without running up. Otherwise the speeds need
    // no value here, since runRotors zeroes them while the step is kStill.
    if (state.travelMode >= 4 && state.travelMode <= 7) {
        task.step = kFullSpeed;
        task.moreWork[kFirstSpeed] = task.moreWork[kSecondSpeed] = kRotorFullTurn;
    }
    return kRun;
}

// Leaves the step, speeds and angles alone, so the rotors go on from where they were.
u16 resumeRotors(WorldMapState& state, s32, s32)
{
    attachWorldMapModel(state, kVehicleModel, kFirstRotor);
    attachWorldMapModel(state, kVehicleModel, kSecondRotor);
    return kRun;
}

u16 runRotors(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    Turns turns;
    // Clearing the signal makes it start the change once; the step carries it on in later calls.
    // Both changes work from the current speeds, so a reversal halfway does not jump.
    if (task.signal == kSpeedUp) {
        task.signal = 0;
        task.step = kSpeedingUp;
        turns = speedUp(task);
    } else if (task.signal == kSlowDown) {
        task.signal = 0;
        task.step = kSlowingDown;
        turns = slowDown(task);
    } else {
        switch (task.step) {
        case kStill: task.moreWork[kFirstSpeed] = task.moreWork[kSecondSpeed] = 0; break;
        case kSpeedingUp: turns = speedUp(task); break;
        case kSlowingDown: turns = slowDown(task); break;
        default: turns = {task.moreWork[kFirstSpeed], task.moreWork[kSecondSpeed]}; break;
        }
    }
    // The opposite signs turn the rotors against each other.
    task.moreWork[kFirstAngle] += turns.first;
    task.moreWork[kSecondAngle] -= turns.second;
    turnRotor(state, kFirstRotor, task.moreWork[kFirstAngle]);
    turnRotor(state, kSecondRotor, task.moreWork[kSecondAngle]);
    return kRun;
}

} // namespace corvath
