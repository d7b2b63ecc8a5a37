/*
 * Turns pad and stick input into a task's facing and direction, and into a TravelCode that tells
 * the caller to touch, enter or get off. The on-foot, gear and checkVehicleButtons paths steer
 * relative to the camera through steerTaskFromPad, while steerVehicle turns the vehicle gradually
 * and makes the camera follow it. A menu request goes into the state instead of the returned code.
 * The trigger and touch results are only read here, so they must be up to date before a check.
 */
#include "worldmap/travel/TravelControls.h"

#include "kernel/geometry/Trigonometry.h"
#include "worldmap/WorldMapState.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corvath {
namespace {

using namespace travel_buttons;

/// The headings of the d-pad's combinations (up 1, right 2, down 4, left 8), in eighths of a turn; -1 none.
constexpr std::array<s32, 16> kPadEighths{-1, 0, 2, 1, 4, -1, 3, -1, 6, 7, -1, -1, 5, -1, -1, -1};

// The vehicle's work words after the sprite index.
constexpr size_t kHeadingAccumulator = 2, kTurnRate = 3, kOffset = 4, kTurnState = 5, kClimbState = 7, kClimb = 8;
// A change between climbing and descending passes through kLevel, which costs a call.
enum ClimbState : s32 { kClimbSetUp, kLevel, kDescending, kClimbing };

bool has(u16 word, u16 bits)
{
    return (word & bits) != 0;
}

s32 countHeld(u16 held, u16 bit)
{
    return has(held, bit) ? 1 : 0;
}

/// At most `limit` from `value` towards `goal`.
s32 approach(s32 value, s32 goal, s32 limit)
{
    return value + std::clamp(goal - value, -limit, limit);
}

bool nameMessageWanted(const WorldMapState& state)
{
    return state.trigger.nameMessage != -1;
}

bool windowMessageWanted(const WorldMapState& state)
{
    return state.trigger.windowMessage != -1;
}

// Newly held is 1 only at the first check that finds both buttons down. Walking checks that return
// Touch or Enter skip this, so the old values stay.
void checkL2R2(WorldMapState& state)
{
    const s32 now = (state.pad.held & (kL2 | kR2)) == (kL2 | kR2) ? 1 : 0;
    state.l2r2NewlyHeld = now && !state.l2r2HeldAtCheck ? 1 : 0;
    state.l2r2Held = now;
    state.l2r2HeldAtCheck = now;
}

void askForMenuUnlessWindow(WorldMapState& state)
{
    if (has(state.pad.pressed, kMenuButton) && !windowMessageWanted(state))
        state.menuRequest = 1;
}

} // namespace

LongVector taskDirection(const WorldMapTask& task)
{
    return {task.work[0], task.work[1], task.work[2]};
}

void setTaskDirection(WorldMapTask& task, const LongVector& direction)
{
    task.work[0] = direction.x;
    task.work[1] = direction.y;
    task.work[2] = direction.z;
}

// Angles run 4096 to the turn: 0 points along -z and 1024 along +x.
Heading headingOf(s32 angle)
{
    return {angle, rsin(angle), -rcos(angle)};
}

Heading headingTowards(const LongVector& from, const LongVector& to, const ArctangentTable& table)
{
    // ratan2 measures from +x, so a quarter turn is added: a target straight along +x gives 0 +
    // 1024, which headingOf turns back into +x.
    return headingOf((ratan2(to.z - from.z, to.x - from.x, table) + 1024) & 4095);
}

// With no input, facing and direction both stay. Opposed buttons keep the facing, but the
// direction is computed from it again. The y word is never written.
void steerTaskFromPad(WorldMapState& state, WorldMapTask& task)
{
    const WorldMapCamera& camera = state.camera;
    const s32 base = camera.viewTurn == 0 ? camera.yaw : (camera.viewTurn + camera.yaw) & 4095;
    if (state.stick.active) {
        s32 heading = 0;
        std::memcpy(&heading, state.stick.result.data(), sizeof(heading));
        task.facing = static_cast<s16>((base + heading + 1024) & 4095);
    } else {
        const s32 pad = (state.pad.held >> 12) & 15;
        if (pad == 0)
            return;
        // An eighth is 512: with a base of 1000, right (2 eighths) gives 2024.
        if (kPadEighths[pad] >= 0)
            task.facing = static_cast<s16>((base + 512 * kPadEighths[pad]) & 4095);
    }
    const Heading heading = headingOf(task.facing);
    task.work[0] = heading.x;
    task.work[2] = heading.z;
}

namespace {

/// The enter button touches an obstacle or enters the trigger's place; a place entered on touch needs no button.
TravelCode checkWalkingButtons(WorldMapState& state, WorldMapTask& task, bool entersOnTouch)
{
    steerTaskFromPad(state, task);
    // The order sets the priority: a touched obstacle comes before the trigger's place, and the
    // menu is asked for only when neither applies.
    if (has(state.pad.pressed, kEnterButton)) {
        if (state.touchResult != 0)
            return TravelCode::Touch;
        if (nameMessageWanted(state))
            return TravelCode::Enter;
        askForMenuUnlessWindow(state);
    } else if (nameMessageWanted(state)) {
        if (entersOnTouch && state.trigger.present && state.trigger.place.kind == 1)
            return TravelCode::Enter;
    } else {
        askForMenuUnlessWindow(state);
    }
    checkL2R2(state);
    return TravelCode::None;
}

} // namespace

TravelCode checkOnFootButtons(WorldMapState& state, WorldMapTask& task)
{
    return checkWalkingButtons(state, task, true);
}

TravelCode checkGearButtons(WorldMapState& state, WorldMapTask& task)
{
    return checkWalkingButtons(state, task, false);
}

TravelCode checkVehicleButtons(WorldMapState& state, WorldMapTask& task)
{
    steerTaskFromPad(state, task);
    const u16 pressed = state.pad.pressed;
    if (has(pressed, kEnterButton) && nameMessageWanted(state))
        return TravelCode::Enter;
    // Getting off is accepted at once here, while steerVehicle first wants the vehicle level.
    if (has(pressed, kGetOffButton))
        return TravelCode::GetOff;
    if (has(pressed, kMenuButton) && !nameMessageWanted(state) && !windowMessageWanted(state))
        state.menuRequest = 1;
    return TravelCode::None;
}

TravelCode steerVehicle(WorldMapState& state, WorldMapTask& task)
{
    WorldMapCamera& camera = state.camera;
    auto& work = task.moreWork;
    const u16 held = state.pad.held;
    // The first call takes the heading from the task. Later calls overwrite the facing from the
    // accumulator, so a facing set elsewhere lasts only if this word is reset to 0.
    if (work[kTurnState] == 0) {
        work[kTurnState] = 1;
        work[kTurnRate] = 0;
        work[kHeadingAccumulator] = task.facing << 12;
    } else {
        // Opposite buttons cancel and a direction with its shoulder button doubles, so steer runs
        // from -2 to 2.
        const s32 steer =
            countHeld(held, kRight) - countHeld(held, kLeft) + countHeld(held, kR1) - countHeld(held, kL1);
        const s32 rollGoal = 96 * steer;
        const s32 rateGoal = 0x10000 * steer;
        // Released, the roll returns by 8 a call and reaches exactly 0, which getting off depends
        // on.
        if (!has(held, kRight | kLeft | kR1 | kL1)) {
            camera.roll = static_cast<s16>(approach(camera.roll, rollGoal, 8));
            work[kTurnRate] = approach(work[kTurnRate], rateGoal, 0x1200);
        } else {
            // A sixteenth of the gap eases the roll in, and rounds to no step once the gap is
            // below 16: towards 96 it stops at 81.
            camera.roll = static_cast<s16>(approach(camera.roll, rollGoal, std::abs(rollGoal - camera.roll) / 16));
            work[kTurnRate] = approach(work[kTurnRate], rateGoal, 0x1000);
        }
    }
    // The accumulator keeps 12 fraction bits, so a rate of 0x10000 turns 16 angle units a call.
    work[kHeadingAccumulator] += work[kTurnRate];
    task.facing = static_cast<s16>((work[kHeadingAccumulator] >> 12) & 4095);
    camera.yaw = task.facing;

    s32& climb = work[kClimb];
    switch (work[kClimbState]) {
    case kClimbSetUp:
        work[kClimbState] = kLevel;
        climb = 0;
        break;
    case kLevel:
        climb = approach(climb, 0, 0x2000);
        if (has(held, kUp))
            work[kClimbState] = kClimbing;
        else if (has(held, kDown))
            work[kClimbState] = kDescending;
        break;
    case kDescending:
        if (has(held, kDown))
            climb = std::max(climb, -0x7C000) - 0x4000;
        else
            work[kClimbState] = kLevel;
        break;
    case kClimbing:
        if (has(held, kUp))
            climb = std::min(climb, 0x7C000) + 0x4000;
        else
            work[kClimbState] = kLevel;
        break;
    default: break;
    }

    s32& offset = work[kOffset];
    // workShort is the greatest offset in whole units and must not be negative.
    const s32 limit = task.workShort * kFixedOne;
    if (has(held, kOffsetButton))
        offset = std::clamp(offset + (has(held, kR2) ? -kFixedOne : kFixedOne), -limit, limit);
    else
        offset = approach(offset, 0, kFixedOne);

    setTaskDirection(task, normalizeVector({rsin(camera.yaw), rsin(climb >> 12), -rcos(camera.yaw)}));

    const u16 pressed = state.pad.pressed;
    if (has(pressed, kEnterButton) && nameMessageWanted(state))
        return TravelCode::Enter;
    // A press while the vehicle is still offset or rolled has no effect and is not remembered.
    if (has(pressed, kGetOffButton) && offset == 0 && camera.roll == 0)
        return TravelCode::GetOff;
    if (has(pressed, kMenuButton) && !nameMessageWanted(state) && !windowMessageWanted(state))
        state.menuRequest = 1;
    return TravelCode::None;
}

} // namespace corvath
