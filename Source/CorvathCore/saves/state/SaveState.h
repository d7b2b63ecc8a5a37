// A quick save of the whole running game at one moment, and its ".state" file: the magic "CRVHSTAT", version 2, a
// CRC-32 of everything after the header, then the game state, the programs' hand-over block (with the field's
// snapshot of itself when it was taken on the field), the random seed and the play time. Nothing else of the
// running game goes in: a state names its disc only by index.
#pragma once

#include "kernel/PlayTime.h"
#include "kernel/ProgramRequest.h"
#include "kernel/state/GameState.h"

#include <variant>

namespace corvath {

inline constexpr std::string_view kStateMagic = "CRVHSTAT";
inline constexpr u32 kStateVersion = 2;
inline constexpr size_t kStateHeaderSize = 16;

struct SaveState {
    GameState game;
    /// Never holds the world map's kept record.
    ProgramRequest request;
    u32 randomSeed = 0;
    PlayTime playTime;
};

/// Why a file was refused.
enum class StateFault : u8 { NotAState, OtherVersion, Damaged };

Bytes writeSaveState(const SaveState& state);

/// Reports the fault; the caller words the message. A value that the running game never holds is damage. When the
/// file is damaged or no state and `damage` is given, it receives what is wrong, as the end of a sentence: the
/// value out of its range, or how the bytes fail.
std::variant<SaveState, StateFault> readSaveState(ByteSpan bytes, std::string* damage = nullptr);

} // namespace corvath
