// What the enemies' scripts keep in the kernel: their banks, their output and the paths they walk.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

inline constexpr u32 kRequestBufferSize = 256;
inline constexpr u32 kRequestSize = 8;
/// The requests a run writes: 32 of 8 bytes (kind, A, B, C, a word W, a target mask T).
using RequestBuffer = std::array<u8, kRequestBufferSize>;

/// An enemy's script bank: where its entries start in the scene's script bytes, and its variables.
struct ScriptBank {
    std::array<u32, 4> entries;
    std::array<u8, 48> variables;
};
static_assert(sizeof(ScriptBank) == 64);

/// The walk from one fighter's place to another's: the start, up to seven steps, and the end mark.
struct PathRecord {
    static constexpr u32 kNoStep = 0xFFFFFFFF;
    struct Entry {
        u32 position;
        u8 flag;
        u8 spare;
    };
    std::array<Entry, 9> entries;
};

struct EnemyScriptState {
    std::array<u8, 8> hasEntry2;
    std::array<u8, 8> hasEntry3;
    std::array<u8, 8> standsAside; ///< Set: the enemy does not count as standing.
    std::array<u8, 8> hitThisTurn; ///< The party's action of this turn aimed at the enemy.
    ByteSpan scriptBytes;          ///< The scene file's bytes, from which the scripts' offsets count.
    std::array<ScriptBank, 8> banks;
    RequestBuffer requests;
    std::array<u8, 2> working;
    std::array<u8, 8> kindPlusOne; ///< 128 for an empty slot.
    PathRecord path;
    u8 stepCursor;
    std::array<u8, 8> stepEnabled; ///< With entry 3 present, the enemy runs its step script.
    u8 keepCameraRequest;
    /// Bytes the scripts may set while the table is enabled.
    std::array<u8, 32> scriptTable;
    u8 scriptTableEnabled;
    u8 messageCount;   ///< The battle messages the requests prepared this turn, at most 9.
    u8 bootCameraFlag; ///< The battle data's flag that keeps the camera as a request asks.
};

} // namespace corvath
