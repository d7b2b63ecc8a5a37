// The machine that runs the arena's byte-code scripts: the tutorial's lessons and the scripted sequence of
// edge-rule bouts. A script types the arena's messages into the lesson window, moves the on-screen pointer, drives
// the gears as a pad would, places them, sets their hit points and heat, and waits for time, distance or the
// player. The static check run when the program file is read keeps out every instruction it has no handler for.
#pragma once

#include "base/Types.h"

namespace corvath {

class SkirrowArena;

/// The machine's instructions; those not named here yield without moving, and 0 ends a script.
enum class SkirrowOpcode : u8 {
    End = 0,
    Wait = 1,
    SelectGear0 = 2,
    SelectGear1 = 3,
    FlushCommands = 4,
    FirstAttack = 5,
    SecondAttack = 6,
    Jump = 7,
    ThirdAttack = 8,
    BackDash = 9,
    BackDashAgain = 10,
    Approach = 11,
    Retreat = 12,
    LeaveEdge = 13,
    CircleLeft = 14,
    CircleRight = 15,
    Message = 18,
    ConfirmWindow = 19,
    BoostLeft = 20,
    PointAt = 21,
    Special = 22,
    TutorialCamera = 23,
    SequencePhase = 24,
    AwaitText = 25,
    AwaitPage = 26,
    HidePointer = 27,
    RestoreHitPoints = 28,
    DrainHitPoints = 29,
    MatchOver = 30,
    SetHeat = 31,
    HeatFloor = 32,
    PlaceGears = 33,
    Guard = 34,
};

/// Opcodes 1 to 15 and 18 to 34.
inline constexpr s32 kSkirrowOpcodes = 32;

/// Runs the current script for one arena frame of `vblanks` vertical blanks, until an instruction yields.
void runLessonScript(SkirrowArena& arena, s32 vblanks);

} // namespace corvath
