/*
 * Computes the tables by formula, then places them at the driver's fixed addresses in the
 * executable. `room` and `echo` each fill a register set and say how much sound RAM it needs;
 * `makeDriverTables` turns that length into a start counted back from the end of sound RAM. The
 * octave table's tail shares its addresses with the pitch table, so the pitches must be computed
 * before they are copied into that tail, and both before `placeDriverTables`.
 */
#include "Formats/DriverTableMaker.h"

#include "sound/driver/CommandStream.h"
#include "sound/spu/Adpcm.h"

#include <cmath>
#include <cstring>

namespace sample {

using namespace spu;

namespace {

struct Reverb {
    /// The work area's length. A sound RAM unit holds four samples, so 5,512 of them last a second.
    u32 units = 16;
    std::array<u16, kReverbRegisterCount> registers{};
};

u16 q15(double value)
{
    // Volumes are signed 16-bit fractions: -0.55 rounds to -18,022 and is stored as 0xB99A. Values
    // must stay within -1 to 1, or the sign flips.
    return static_cast<u16>(std::lround(value * 0x7FFF));
}

/// Four recirculating delay lines of unrelated lengths, each tapped twice, and two diffusing stages on each side.
Reverb room(u32 lineUnits, double wall, double brightness)
{
    Reverb reverb;
    auto& r = reverb.registers;
    // Setting the low bit keeps both offsets odd and above zero: 180 units give 23 and 9.
    r[kAllPass1Offset] = static_cast<u16>(lineUnits * 13 / 100 | 1);
    r[kAllPass2Offset] = static_cast<u16>(lineUnits * 5 / 100 | 1);
    r[kReflectionVolume] = q15(brightness);
    r[kWallVolume] = q15(-wall);
    r[kComb1Volume] = q15(0.45);
    r[kComb2Volume] = q15(-0.40);
    r[kComb3Volume] = q15(0.35);
    r[kComb4Volume] = q15(-0.30);
    r[kAllPass1Volume] = q15(0.65);
    r[kAllPass2Volume] = q15(0.55);

    // Sound is written at a line's top and travels down. Every line gets its own stretch of the area.
    u32 top = 0;
    // Each call takes the next stretch, two units longer than asked, and returns its top. With 180
    // units the first side's diffusing stages have their tops at 25 and 36, then its first line
    // runs from 38 to 218, tapped at 166 and 91.
    const auto line = [&](u32 length) { return static_cast<u16>(top += length + 2); };
    const auto tappedLine = [&](u32 target, u32 source, u32 nearTap, u32 farTap, u32 length) {
        r[target] = line(length);
        r[source] = static_cast<u16>(top - length);
        r[nearTap] = static_cast<u16>(top - length * 29 / 100);
        r[farTap] = static_cast<u16>(top - length * 71 / 100);
    };
    for (u32 side = 0; side < 2; ++side) {
        r[kInputVolumePair + side] = q15(0.7);
        r[kAllPass1Pair + side] = line(r[kAllPass1Offset]);
        r[kAllPass2Pair + side] = line(r[kAllPass2Offset]);
        tappedLine(kSameSidePair + side, kSameSideSourcePair + side, kComb1Pair + side, kComb2Pair + side,
                   lineUnits * (side == 0 ? 100 : 89) / 100);
        tappedLine(kOtherSidePair + side, kOtherSideSourcePair + side, kComb3Pair + side, kComb4Pair + side,
                   lineUnits * (side == 0 ? 67 : 79) / 100);
    }
    reverb.units = top + 2;
    return reverb;
}

/// One line for each side. The driver sets their lengths and the feedback from a song's numbers.
Reverb echo(double brightness)
{
    constexpr u16 kLongestLine = 4096;
    // Room for two lines at their longest, 8,208 units in all, since the area's size is fixed here
    // before a song sets the lengths.
    Reverb reverb{.units = 2 * kLongestLine + 16};
    auto& r = reverb.registers;
    r[kAllPass1Offset] = r[kAllPass2Offset] = 1;
    r[kReflectionVolume] = q15(brightness);
    r[kComb1Volume] = r[kInputVolumePair] = r[kInputVolumePair + 1] = q15(1);
    r[kComb1Pair + 1] = r[kSameSideSourcePair + 1] = 8;
    r[kAllPass2Pair] = 6;
    r[kAllPass2Pair + 1] = 3;
    return reverb;
}

} // namespace

DriverTables makeDriverTables()
{
    DriverTables tables;
    for (size_t semitone = 0; semitone < tables.pitches.size(); ++semitone) {
        for (size_t fine = 0; fine < 256; ++fine) {
            const double octaves = double(semitone * 256 + fine) / (kSemitonesPerOctave * 256);
            // Semitone 0 is 0x2000 and the pitch doubles over twelve semitones: semitone 7 gives
            // 8,192 * 1.4983, or 0x2FF2.
            tables.pitches[semitone][fine] = static_cast<u16>(std::lround(0x2000 * std::exp2(octaves)));
        }
    }
    // The octave goes in the high four bits and the semitone in the low four: note 69 is octave 5,
    // semitone 9, stored as 0x59.
    for (size_t note = 0; note < tables.octaves.size(); ++note)
        tables.octaves[note] = static_cast<u8>(note / kSemitonesPerOctave << 4 | note % kSemitonesPerOctave);
    constexpr size_t kOwnOctaveBytes = driverAddress::kPitches - driverAddress::kOctaves;
    // The table runs on into the pitches' addresses, so its tail must hold the pitches' own bytes;
    // otherwise the two tables would disagree about the memory they share.
    std::memcpy(&tables.octaves[kOwnOctaveBytes], &tables.pitches, tables.octaves.size() - kOwnOctaveBytes);

    for (u8 n = 0; n < tables.commandLengths.size(); ++n) {
        // The length includes the opcode itself, so two operands give 3. An opcode without an
        // operand count is passed over.
        if (const auto operands = sequenceOperandCount(kFirstSequenceOp + n))
            tables.commandLengths[n] = static_cast<u8>(*operands + 1);
    }

    const std::array<Reverb, kReverbTypeCount> reverbs{Reverb{},
                                                       room(180, 0.55, 0.8),
                                                       room(260, 0.6, 0.75),
                                                       room(380, 0.65, 0.7),
                                                       room(520, 0.68, 0.65),
                                                       room(760, 0.7, 0.55),
                                                       room(1300, 0.78, 0.5),
                                                       echo(0.6),
                                                       echo(1),
                                                       room(70, 0.85, 0.9)};
    for (size_t type = 0; type < kReverbTypeCount; ++type) {
        const Reverb& reverb = reverbs[type];
        tables.reverbAreaSizes[type] = reverb.units * kSoundRamUnit;
        // Puts the area's end exactly at the end of sound RAM: type 1 needs 684 units, so it
        // starts that many before it.
        tables.spu.reverbPresets[type] = {static_cast<u16>(kSoundRamSize / kSoundRamUnit - reverb.units),
                                          reverb.registers};
    }

    // Silence that loops on itself.
    tables.spu.initialBlock[0] = Flags{AdpcmFlag::LoopStart, AdpcmFlag::Repeat, AdpcmFlag::End}.bits() << 8;
    return tables;
}

void placeDriverTables(MemoryImage& executable, const DriverTables& tables)
{
    std::vector<u32> starts;
    std::vector<StoredReverbRow> rows;
    // The presets are split into two parallel tables, so entry n of the starts belongs to row n of
    // the settings.
    for (const ReverbPreset& preset : tables.spu.reverbPresets) {
        starts.push_back(preset.start);
        rows.push_back({.registers = preset.registers});
    }

    using namespace driverAddress;
    executable.place("the octave table", kOctaves, tables.octaves, Overlap::Declared);
    executable.place("the pitch table", kPitches, tables.pitches, Overlap::Declared);
    executable.place("the sequence commands' lengths", kCommandLengths, tables.commandLengths);
    executable.place("the reverb areas' sizes", kReverbAreaSizes, tables.reverbAreaSizes);
    executable.place("the reverb areas' starts", kReverbStarts, starts);
    executable.place("the reverb settings", kReverbRows, rows);
    executable.place("the sound unit's initial block", kInitialBlock, tables.spu.initialBlock);
}

} // namespace sample
