// The 1,024 words that a map's scripts compute with. The first half is the game's own variables,
// copied in at map entry and out every tick; the second half lasts as long as the map.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

/// The variables that the field itself reads or writes, by byte address (twice the index).
enum class FieldVariable : u16 {
    Accumulator = 0, ///< Also the story value.
    Entrance = 2,
    PreviousMap = 4,
    LeaderOctant = 6,
    CameraOctant = 8,
    Timer = 10, ///< Minutes in the high byte, seconds in the low.
    PlayTimeMinutesSeconds = 12,
    PlayTimeHours = 14,
    ClearedAtEntry = 16,
    MapChangeCount = 18,
    ChoiceResult = 20,
    MessageValue0 = 22, ///< To 28: the four values that a message can show.
    LeaderX = 30,
    LeaderZ = 32,
    LeaderY = 34,
    CameraTilt = 36,
    ParkedGearMap = 42, ///< Layer << 14 | map. With the next two, 6 further for each party slot.
    ParkedGearX = 44,
    ParkedGearZ = 46,
    Map = 60,
    PartyCharacter = 62, ///< 2 further for each party slot.
    HeaderWord = 68,
    EntryMode = 70,
    FieldRunning = 80,
};

struct ScriptVariables {
    static constexpr u32 kCount = 1024;

    std::array<u16, kCount> words{};

    /// An odd address names the variable below it. The caller checks the limit.
    u16& at(u32 address) { return words[address / 2]; }
    u16 at(u32 address) const { return words[address / 2]; }

    u16& operator[](FieldVariable name) { return at(static_cast<u32>(name)); }
    u16 operator[](FieldVariable name) const { return at(static_cast<u32>(name)); }

    /// `name` is one of the three ParkedGear variables.
    u16& parkedGear(u32 slot, FieldVariable name) { return at(static_cast<u32>(name) + 6 * slot); }
    u16& partyCharacter(u32 slot) { return at(static_cast<u32>(FieldVariable::PartyCharacter) + 2 * slot); }

    bool operator==(const ScriptVariables&) const = default;
};

} // namespace corvath
