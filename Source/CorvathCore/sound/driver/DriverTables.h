// The tables that the sound driver takes from the game's executable.
#pragma once

#include "base/Result.h"
#include "sound/spu/SpuControl.h"

namespace corvath {

struct ExeImage;

struct DriverTables {
    /// The sound unit's pitch for each semitone of octave 6, in 256 steps.
    std::array<std::array<u16, 256>, 12> pitches{};

    /// For each note number, the octave above the semitone's four bits.
    std::array<u8, 128> octaves{};

    /// Of each command from 0x80 up, with its opcode. Only the look-ahead uses them.
    std::array<u8, 128> commandLengths{};

    std::array<u32, kReverbTypeCount> reverbAreaSizes{};
    SpuTables spu;

    /// The sound unit's pitch for a note in 256ths of a semitone. Without the ceiling a high note wraps to a low one.
    u16 pitchFromTables(s16 pitch, bool highNoteCeiling) const;
};

/// Where the executable keeps them.
namespace driverAddress {

constexpr u32 kPitches = 0x80050BF0;

/// Its last eight bytes are also the first four pitches.
constexpr u32 kOctaves = 0x80050B78;
constexpr u32 kCommandLengths = 0x80050824;
constexpr u32 kReverbAreaSizes = 0x800508E8;
constexpr u32 kReverbStarts = 0x80058E70;
constexpr u32 kReverbRows = 0x80058EC0;
constexpr u32 kInitialBlock = 0x80058E48;

} // namespace driverAddress

/// A reverb type's row as the executable holds it.
struct StoredReverbRow {
    u32 unused = 0;
    std::array<u16, spu::kReverbRegisterCount> registers{};
};

Result<DriverTables> loadSoundDriver(const ExeImage& executable);

} // namespace corvath
