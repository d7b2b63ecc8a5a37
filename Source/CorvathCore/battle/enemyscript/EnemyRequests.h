// The enemies' choices and deeds: the query instructions that pick targets and count fighters into a script's
// variables, and the runner that carries out the requests a script wrote, filling the action queue for the show.
#pragma once

#include "battle/enemyscript/EnemyScriptRun.h"

namespace corvath {

/// The request kinds a script writes into byte 0 of a request.
enum class RequestKind : u8 {
    End = 0,
    Attack = 1,
    Move = 2,
    Pose = 3,
    Performance = 4,
    PendingChange = 5,
    Escape = 6,
    Transform = 7,
    SetByteField = 8,
    AddByteField = 9,
    SetWordField = 10,
    AddWordField = 11,
    Message = 12,
    Speech = 13,
    Pause = 14,
    Effect = 15,
    ShowMessage = 16,
};

/// Performance numbers the requests write into the action queue.
namespace Performance {
inline constexpr u8 InGearAtEnd = 27;
inline constexpr u8 Speech = 0xF4;
inline constexpr u8 Effect = 0xF6;
inline constexpr u8 Pause = 0xF7;
inline constexpr u8 MessageShown = 0xF8;
inline constexpr u8 Escape = 0xF9;
inline constexpr u8 MessagePrepared = 0xFA;
inline constexpr u8 Transform = 0xFB;
inline constexpr u8 Pose = 0xFC;
inline constexpr u8 Move = 0xFD;
inline constexpr u8 EndOfRequests = 0xFE;
} // namespace Performance

/// Carries out a query instruction of 0x40 to 0x68; false for any other opcode, and for 0x52, 0x62 and 0x63,
/// which are the script machine's.
bool runEnemyQueryOps(EnemyScriptRun& run, const EnemyInstruction& instruction);

/// Carries out request `n` of fighter `actor`; false only for an end request.
bool performRequest(BattleKernel& kernel, u32 actor, u32 n);
/// All 32 requests of `actor`'s turn, then its closing records.
void performTurnRequests(BattleKernel& kernel, u32 actor);
void performReactionRequests(BattleKernel& kernel, u32 actor);

} // namespace corvath
