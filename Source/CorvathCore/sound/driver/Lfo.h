// A low-frequency oscillator, which moves a channel's pitch, volume or pan once every driver tick.
#pragma once

#include "base/Types.h"

#include <optional>

namespace corvath {

/// Any higher value turns the oscillator off.
enum class LfoWaveform : u8 {
    Square,
    CentredSquare,
    Triangle,
    CentredTriangle,
    Sawtooth,
    /// Its depth is the step of every tick, not the height of the tooth.
    SteepSawtooth,
    Random,
    CentredRandom,
    Off,
};

enum class LfoTarget : u8 { Pitch, Volume, Pan };

/// The generator that all random waveforms share.
class LfoRandom {
public:
    /// 15 bits.
    s32 next();

private:
    s32 state_ = 0x12345678;
};

struct Lfo {
    static constexpr u16 kFullFade = 1024;

    LfoWaveform waveform = LfoWaveform::Off;
    LfoTarget target = LfoTarget::Pitch;
    bool enabled = false;
    bool restartsOnNote = false;
    s32 depth = 0;
    u16 period = 0;
    u16 delay = 0;
    u16 fadeStep = 0;

    s32 value = 0;
    s32 rampStep = 0;
    u16 countdown = 0;
    u16 delayCountdown = 0;
    u16 fadeLevel = 0;
    bool rising = false;
    bool pastFirstRamp = false;

    /// A command's form byte: the waveform, and a bit that keeps the wave running across notes.
    void setForm(u8 form);

    /// Sets the period from a command's rate, and spreads `swing` over it where the waveform is a ramp.
    void setRateAndDepth(u8 rate, s32 swing);
    void setFadeIn(u8 length);
    void restart();

    /// This tick's output in 16.16; none during the delay or when the waveform is off.
    std::optional<s32> step(LfoRandom& random);

private:
    void stepWave(LfoRandom& random);
};

} // namespace corvath
