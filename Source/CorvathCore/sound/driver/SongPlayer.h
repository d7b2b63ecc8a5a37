// A clock and the channels that follow it: one of the four song players, or the player of all effects.
#pragma once

#include "sound/driver/Fade.h"
#include "sound/driver/SongSequence.h"
#include "sound/driver/SoundChannel.h"

namespace corvath {

/// The tempo scale at which a song keeps its own tempo.
constexpr s32 kOwnTempoScale = 256;

struct SongClock {
    static constexpr s32 kDefaultTempo = 102;

    /// The accumulator loses tempo x scale every driver tick, and gains this with every sequencer tick.
    static constexpr s32 kSequencerTick = 0x10000;

    Fade tempo = Fade::at(kDefaultTempo);
    Fade tempoScale = Fade::at(kOwnTempoScale);
    s32 effectiveTempo = kDefaultTempo * kOwnTempoScale;
    s32 accumulator = kSequencerTick;

    u16 measure = 1;
    u16 beat = 0;
    u16 beatCountdown = 1;
    u16 beatsPerMeasure = 4;
    u16 ticksPerBeat = 48;
    u16 beatUnit = 4;

    void retime() { effectiveTempo = tempo.whole() * tempoScale.whole(); }

    void countTick()
    {
        if (--beatCountdown != 0)
            return;
        beatCountdown = ticksPerBeat;
        if (++beat > beatsPerMeasure) {
            beat = 1;
            ++measure;
        }
    }
};

struct SongPlayer {
    /// Null for the effect player.
    const SongSequence* sequence = nullptr;
    bool inUse = false;
    bool loaded = false;
    bool effectPlayer = false;
    bool playing = false;

    /// Stopped by its volume; raising that carries on.
    bool stoppedAtZero = false;

    /// An owner may run a song unheard up to a measure, at which it is heard again at its own tempo.
    bool silent = false;
    u16 tempoResetMeasure = 0;

    /// The song writes the marker for its owner; the owner sets the variant to choose among loop points.
    u8 marker = 0;
    u8 loopVariant = 0;
    u8 noiseClock = 0;

    SongReverb reverb;
    SongClock clock;

    /// Each holds a caller's value x 256.
    Fade volume = Fade::at(kFullSoundVolume << 8);
    Fade transpose;
    Fade panOffset;

    u32 activeChannels = 0;
    s32 trackMask = 0;

    /// Output frames since the song started.
    s64 playPosition = 0;

    /// In frames of the replacement recording, which plays to its end when it is kept after the sequence.
    double replacementPlayhead = 0;
    bool keepReplacement = false;

    u8 channelCount = 0;
    std::array<SoundChannel, kMaxTracks> allChannels;

    std::span<SoundChannel> channels() { return {allChannels.data(), channelCount}; }
    std::span<const SoundChannel> channels() const { return {allChannels.data(), channelCount}; }
    const WaveAudio* replacement() const { return sequence ? sequence->replacement.get() : nullptr; }

    void requestOfAll(ChannelRequest request)
    {
        for (SoundChannel& channel : channels())
            channel.requests.set(request);
    }
};

} // namespace corvath
