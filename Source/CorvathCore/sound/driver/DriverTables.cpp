/*
 * Copies the driver's pitch, octave, command length and reverb tables out of the executable, and
 * turns a note into the sound unit's pitch with them. Loading fails if a table cannot be read or
 * if the octave table names a semitone that does not exist, so pitchFromTables can index without
 * checks.
 */
#include "sound/driver/DriverTables.h"

#include "base/ByteReader.h"
#include "disc/files/ExeImage.h"

namespace corvath {

namespace {

template <typename Table>
bool readTable(const ExeImage& executable, u32 address, Table& table)
{
    const ByteSpan bytes = executable.bytesAt(address, sizeof table);
    table = loadAt<Table>(bytes, 0);
    return !bytes.empty();
}

} // namespace

Result<DriverTables> loadSoundDriver(const ExeImage& executable)
{
    using namespace driverAddress;
    DriverTables tables;
    std::array<u32, kReverbTypeCount> starts;
    std::array<StoredReverbRow, kReverbTypeCount> rows;
    if (!readTable(executable, kPitches, tables.pitches) || !readTable(executable, kOctaves, tables.octaves) ||
        !readTable(executable, kCommandLengths, tables.commandLengths) ||
        !readTable(executable, kReverbAreaSizes, tables.reverbAreaSizes) ||
        !readTable(executable, kReverbStarts, starts) || !readTable(executable, kReverbRows, rows) ||
        !readTable(executable, kInitialBlock, tables.spu.initialBlock))
        return failure("the executable holds no sound driver");

    for (const u8 place : tables.octaves) {
        if (bitField(place, 0, 4) >= tables.pitches.size())
            return failure("the sound driver's octave table is not the one this port knows");
    }
    for (size_t type = 0; type < kReverbTypeCount; ++type)
        tables.spu.reverbPresets[type] = {static_cast<u16>(starts[type]), rows[type].registers};
    return tables;
}

u16 DriverTables::pitchFromTables(s16 pitch, bool highNoteCeiling) const
{
    constexpr s32 kCeilingNote = 84;
    constexpr s32 kTableOctave = 6;
    constexpr u16 kHighestPitch = 0x3FFF;

    if (highNoteCeiling && pitch >= kCeilingNote << 8)
        return kHighestPitch;
    // The mask keeps the index within the 128 entries, for negative pitches too.
    const u8 place = octaves[(pitch >> 8) & 0x7F];
    const s32 octave = place >> 4;
    const s32 base = wrap16(pitches[place & 0xF][pitch & 0xFF]);
    // The table holds octave 6: an entry of 0x1000 becomes 0x0800 in octave 5 and 0x2000 in octave
    // 7. In octave 8 it is 0x4000, which the mask turns to 0.
    return (octave <= kTableOctave ? base >> (kTableOctave - octave) : base << (octave - kTableOctave)) & kHighestPitch;
}

} // namespace corvath
