/*
 * Computes an oscillator's output for each tick: the delay runs out first, then the wave moves,
 * then the fade-in scales the result. The form must be set before the rate and depth, because the
 * waveform decides how the swing is divided.
 */
#include "sound/driver/Lfo.h"

namespace corvath {

s32 LfoRandom::next()
{
    state_ ^= state_ << 17;
    state_ ^= state_ >> 15;
    return state_ & 0x7FFF;
}

void Lfo::setForm(u8 form)
{
    constexpr u8 kWaveformBits = 0x0F;
    constexpr u8 kRunsAcrossNotes = 0x10;
    waveform = static_cast<LfoWaveform>(form & kWaveformBits);
    restartsOnNote = (form & kRunsAcrossNotes) == 0;
}

void Lfo::setRateAndDepth(u8 rate, s32 swing)
{
    // Grows faster than the rate: 64 gives 128 ticks, 255 gives 1271.
    period = static_cast<u16>(rate + rate * rate / 64);
    depth = swing;
    // A triangle covers the swing in a full period of steps. A sawtooth spends one tick at 0,
    // which leaves period - 1 steps, so a period of 1 must not be divided by.
    if ((waveform == LfoWaveform::Triangle || waveform == LfoWaveform::CentredTriangle) && period > 0)
        depth /= period;
    else if (waveform == LfoWaveform::Sawtooth && period > 1)
        depth /= period - 1;
}

void Lfo::setFadeIn(u8 length)
{
    // Length 0 gives 256, so full level comes after three faded ticks; length 255 gives 1, so the
    // step is never 0.
    fadeLevel = fadeStep = static_cast<u16>(kFullFade / (4 * (length + 1)));
}

void Lfo::restart()
{
    value = 0;
    // Makes the very next wave step count as elapsed, which loads the period and starts the first
    // ramp upwards.
    countdown = 1;
    delayCountdown = delay;
    fadeLevel = fadeStep;
    rising = pastFirstRamp = false;
}

std::optional<s32> Lfo::step(LfoRandom& random)
{
    if (delayCountdown != 0) {
        --delayCountdown;
        return std::nullopt;
    }
    if (waveform >= LfoWaveform::Off) {
        enabled = false;
        return std::nullopt;
    }

    stepWave(random);
    if (fadeLevel >= kFullFade)
        return value;
    // Shifting before multiplying keeps the product within 32 bits, as the level is below 1024
    // here.
    const s32 faded = fadeLevel * (value >> 10);
    fadeLevel += fadeStep;
    return faded;
}

void Lfo::stepWave(LfoRandom& random)
{
    const bool elapsed = --countdown == 0;
    if (elapsed) {
        // A centred triangle starts from the middle, so its first ramp is half as long as the others.
        countdown = waveform == LfoWaveform::CentredTriangle && pastFirstRamp ? 2 * period : period;
        pastFirstRamp = true;
        rising = !rising;
    }

    switch (waveform) {
    case LfoWaveform::Square:
        if (elapsed)
            value = value == 0 ? depth : 0;
        break;
    case LfoWaveform::CentredSquare:
        if (elapsed)
            value = rising ? depth : -depth;
        break;
    case LfoWaveform::Triangle:
    case LfoWaveform::CentredTriangle:
        if (elapsed)
            rampStep = rising ? depth : -depth;
        value += rampStep;
        break;
    case LfoWaveform::Sawtooth:
    case LfoWaveform::SteepSawtooth: value = elapsed ? 0 : value + depth; break;
    case LfoWaveform::Random:
        random.next();
        if (elapsed)
            value = (depth >> 15) * random.next();
        break;
    case LfoWaveform::CentredRandom:
        if (elapsed)
            value = (depth >> 14) * random.next() - depth;
        break;
    case LfoWaveform::Off: break;
    }
}

} // namespace corvath
