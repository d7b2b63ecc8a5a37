// The language of song tracks and effect channels: a run of note events and commands.
//
// A note event is a velocity below 0x80, then a byte holding semitone x 19 + length code, then the length in ticks
// when that code is 0. A command is an opcode and its operand bytes.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>

namespace corvath {

constexpr u8 kFirstSequenceOp = 0x80;
constexpr size_t kSemitonesPerOctave = 12;

/// In sequencer ticks, by length code.
constexpr std::array<u8, 19> kNoteLengths{0, 192, 144, 96, 72, 64, 48, 36, 32, 24, 18, 16, 12, 9, 8, 6, 4, 3, 2};

/// Vibrato, tremolo and auto-pan are LFOs 0, 1 and 2.
enum class SequenceOp : u8 {
    Rest = 0x80,
    Hold = 0x81,
    Ignored8A = 0x8A,
    LoopPointIfVariant = 0x8D,
    Ignored8E = 0x8E,
    Ignored8F = 0x8F,
    End = 0x90,
    LoopPoint = 0x91,
    Octave = 0x94,
    OctaveUp = 0x95,
    OctaveDown = 0x96,
    TimeSignature = 0x97,
    RepeatStart = 0x98,
    RepeatEnd = 0x99,
    RepeatBreak = 0x9A,
    PlayEffect = 0x9C,
    StopEffect = 0x9D,
    JumpToEffect = 0x9E,
    Tempo = 0xA0,
    AddTempo = 0xA1,
    SlideTempo = 0xA2,
    Marker = 0xA4,
    AddMarker = 0xA5,
    SongVolume = 0xA6,
    FadeSongVolume = 0xA7,
    GateRatio = 0xA9,
    Voice = 0xAA,
    Instrument = 0xAC,
    AdjustGate = 0xAD,
    PercussionOn = 0xAE,
    PercussionOff = 0xAF,
    LegatoOn = 0xB0,
    LegatoOff = 0xB1,
    PitchModulationOn = 0xB2,
    PitchModulationOff = 0xB3,
    NoiseClock = 0xB4,
    AddNoiseClock = 0xB5,
    NoiseOn = 0xB6,
    NoiseOff = 0xB7,
    ReverbSettings = 0xB8,
    ReverbOn = 0xBA,
    ReverbOff = 0xBB,
    IgnoredBC = 0xBC,
    IgnoredBD = 0xBD,
    IgnoredBE = 0xBE,
    ResetInstrument = 0xC0,
    EnvelopeModes = 0xC1,
    AttackRate = 0xC2,
    DecayRate = 0xC3,
    SustainRate = 0xC4,
    ReleaseRate = 0xC5,
    SustainLevel = 0xC6,
    DecayAndSustainLevel = 0xC7,
    AttackMode = 0xC8,
    SustainMode = 0xC9,
    ReleaseMode = 0xCA,
    FineTune = 0xD0,
    AddFineTune = 0xD1,
    AddFinerTune = 0xD2,
    AddTuneWord = 0xD3,
    SlidePitch = 0xD4,
    ToggleEndlessSlide = 0xD5,
    Portamento = 0xD6,
    VibratoFade = 0xD7,
    Vibrato = 0xD8,
    ShapedVibrato = 0xD9,
    VibratoOn = 0xDA,
    VibratoOff = 0xDB,
    PitchSlideOff = 0xDC,
    Volume = 0xE0,
    AddVolume = 0xE1,
    SlideVolume = 0xE2,
    TremoloFade = 0xE3,
    Tremolo = 0xE4,
    ShapedTremolo = 0xE5,
    TremoloOn = 0xE6,
    TremoloOff = 0xE7,
    Pan = 0xE8,
    AddPan = 0xE9,
    SlidePan = 0xEA,
    AutoPanFade = 0xEB,
    AutoPan = 0xEC,
    ShapedAutoPan = 0xED,
    AutoPanOn = 0xEE,
    AutoPanOff = 0xEF,
    SelectLfo = 0xF0,
    LfoRateAndDepth = 0xF1,
    LfoDelayAndFade = 0xF2,
    IgnoredF5 = 0xF5,
    LfoOn = 0xF6,
    LfoOff = 0xF7,
    Swell = 0xF8,
    Measure = 0xF9,
    BankAndInstrument = 0xFC,
    TempoScale = 0xFD,
    Bank = 0xFE,
    EndIfSilent = 0xFF,
};

/// None for a byte that is no command.
std::optional<size_t> sequenceOperandCount(u8 opcode);

/// Whether well-formed events lead from `offset` to a command that ends the stream.
bool isWholeCommandStream(ByteSpan file, size_t offset);

/// A place in a stream. The file belongs to whoever gave it to the driver.
struct StreamPosition {
    ByteSpan file;
    size_t offset = 0;

    bool isSet() const { return !file.empty(); }
    bool atEnd() const { return offset >= file.size(); }
    u8 peek() const { return atEnd() ? static_cast<u8>(SequenceOp::End) : file[offset]; }

    u8 next()
    {
        const u8 byte = peek();
        ++offset;
        return byte;
    }
};

} // namespace corvath
