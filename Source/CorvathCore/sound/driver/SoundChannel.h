// A song track or an effect channel: the reader of one command stream, and what it asks of its voice.
//
// Pitches count 256ths of a semitone. Velocity, volume and pan are a command's byte followed by a fraction.
#pragma once

#include "base/Flags.h"
#include "sound/driver/BankSlot.h"
#include "sound/driver/CommandStream.h"
#include "sound/driver/Lfo.h"
#include "sound/driver/SoundDriver.h"

namespace corvath {

enum class ChannelState : u16 {
    ChannelOn = 0x0001,
    NoEffectReverb = 0x0002,
    FixedVelocity = 0x0008,
    Percussion = 0x0010,
    Muted = 0x0020,
    /// A note was started or held.
    NoteOn = 0x0100,
    /// The current note is not keyed off.
    Tie = 0x0200,
    /// The note was released or a rest came, so the next note is keyed on.
    GateExpired = 0x0400,
    Legato = 0x0800,
    NextIsNote = 0x1000,
    InstrumentChanged = 0x8000,
};

/// What the voice update is to do in this tick.
enum class ChannelRequest : u16 {
    KeyOn = 0x0001,
    KeyOff = 0x0002,
    Volume = 0x0100,
    Pitch = 0x0200,
};

enum class ChannelSlide : u16 {
    PitchSlide = 0x0001,
    EndlessPitchSlide = 0x0002,
    Portamento = 0x0004,
    VolumeSlide = 0x0008,
    PanSlide = 0x0010,
    VelocitySlide = 0x0020,
    Swell = 0x0100,
};

/// What the next tick is to write to the sound unit.
enum class VoiceChange : u16 {
    Volume = 0x0001,
    Pitch = 0x0004,
    Addresses = 0x0008,
    Attack = 0x0010,
    Decay = 0x0020,
    Sustain = 0x0040,
    Release = 0x0080,
    SustainLevel = 0x0100,
    WholeEnvelope = 0x01F0,
    PitchModulationMask = 0x1000,
    NoiseMask = 0x2000,
    ReverbMask = 0x4000,
    Everything = 0xFFFF,
};

enum class VoiceMode : u8 {
    PitchModulation = 0x10,
    Noise = 0x20,
    Reverb = 0x40,
};

/// A channel takes a voice from an owner whose priority is no higher.
enum class VoicePriority : s16 { Track = 0x100, Effect = 0x200 };

/// An ordinary effect does not take over a pair of a higher class while another is to be had.
enum class PriorityClass : u8 { None = 0, Track = 0x10, Ordinary = 0x20, Pair12 = 0x60, LastSlot = 0x80 };

constexpr u8 kNoVoice = 255;
constexpr s16 kCentrePan = 0x4000;
constexpr s16 kDefaultVelocity = 0x6000;
constexpr s32 kFullSoundVolume = 127;

/// The release rate that clears a voice for its next note.
constexpr u8 kQuickRelease = 6;

/// Gate ratios are sixteenths of a note, but for these two.
constexpr u16 kGateAllButOneTick = 15;
constexpr u16 kGateWholeNote = 16;

struct RepeatFrame {
    /// Repeats still to come.
    u8 count = 0;
    u8 octave = 0;
    u8 octaveAtBreak = 0;
    StreamPosition start;

    /// Behind the repeat's end, once that has been reached.
    StreamPosition breakPoint;
};

struct ChannelLoop {
    StreamPosition point;
    u16 count = 0;
    u8 octave = 0;

    /// The song's play position when the point was first passed, and when it was first returned to.
    s64 pointPlayPosition = 0;
    s64 loopBackPlayPosition = 0;
};

struct Slide {
    s32 step = 0;
    u16 ticks = 0;

    /// Where a pan or velocity slide ends, and where a swell starts.
    s16 anchor = 0;
};

struct Modulation {
    s16 pitch = 0;
    s16 volume = 0;
    s16 pan = 0;
};

/// The values that the channel's voice is to hold.
struct VoiceValues {
    Flags<VoiceChange> changed;
    Flags<VoiceMode> modes;
    std::array<s16, 2> volume{};
    u16 pitch = 0;
    u32 startAddress = 0;
    u32 loopAddress = 0;
    InstrumentEnvelope envelope;
};

struct SoundChannel {
    Flags<ChannelState> state;
    Flags<ChannelRequest> requests;
    Flags<ChannelSlide> slides;

    u8 index = 0;
    u8 voice = kNoVoice;
    VoicePriority priority = VoicePriority::Track;
    PriorityClass priorityClass = PriorityClass::None;
    VolumeGroup group = VolumeGroup::Effects;

    /// A track holds its song's id here.
    EffectReference effect = 0;
    u32 startTick = 0;

    StreamPosition position;
    ChannelLoop loop;
    std::array<RepeatFrame, 4> repeats;

    /// The innermost open repeat; -1 when there is none.
    s16 repeatDepth = -1;

    const BankSlot* bank = nullptr;
    u8 bankId = 0;
    u8 instrument = 0;

    /// What the release rate returns to at every note.
    u8 instrumentRelease = 0;
    VoiceValues output;

    /// Sequencer ticks to the next event, and to the key-off.
    u16 wait = 0;
    u16 gate = 0;
    s8 gateAdjust = 0;
    u16 gateRatio = kGateAllButOneTick;

    u8 note = 0;
    u8 previousNote = 0;
    u16 octaveBase = 60;

    /// 16.16.
    s32 pitch = 0;
    s16 tuning = 0;
    s16 fineTune = 0;
    u16 portamentoTime = 0;

    s16 pan = kCentrePan;
    s16 velocity = kDefaultVelocity;
    s32 volume = kFullSoundVolume << 24;

    Slide pitchSlide;
    Slide volumeSlide;
    Slide panSlide;
    Slide velocitySlide;
    Slide swell;

    std::array<Lfo, 4> lfos;
    u8 selectedLfo = 0;
    Modulation modulation;

    bool isActive() const { return state.any(); }
    bool hasVoice() const { return voice < kSpuVoiceCount; }
    s32 pitchOf(u8 number) const { return wrap16(number * 256 + tuning + fineTune) << 16; }

    /// Whether it is in the middle of a note that can be keyed on again.
    bool holdsNote() const;

    /// Starts reading a stream with everything at its default but the channel's place, identity and group.
    void begin(StreamPosition start, const BankSlot* startBank, u8 startBankId);
    void setInstrument(u8 number);
    void findSampleAddresses();

    /// One sequencer tick of the slides, the wait and the gate.
    void advance();

    /// One driver tick of the LFOs.
    void modulate(LfoRandom& random);

private:
    void advanceSlides();
};

} // namespace corvath
