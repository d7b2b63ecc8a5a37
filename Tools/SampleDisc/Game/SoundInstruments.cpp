// The instruments, synthesised: the pitched ones from harmonics that mellow into a short loop, the drums from a
// falling tone and noise.
#include "Game/Sounds.h"
#include "base/Random.h"
#include "sound/spu/SpuRegisters.h"

#include <cmath>
#include <numbers>

namespace sample {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kPeak = 30000;

/// Three ADPCM blocks, so that any number of periods can loop.
constexpr size_t kPeriod = 84;
constexpr size_t kLoopPeriods = 4;
constexpr double kMiddleC = 261.6256;

constexpr u8 kLinear = 1;
constexpr u8 kExponentialFall = 7;
constexpr u8 kNever = 127;

/// A harmonic's strength at the start of a note and in its loop.
struct Harmonic {
    int number;
    double struck;
    double steady;
};

/// The driver keys a note off one tick of its song before the next note on the same voice, and that key-on starts
/// the envelope again from 0: what is left of the old note by then is heard as a click. A linear fall at this rate
/// takes a held note's level to 0 in 416 samples, within a tick at any tempo up to 130 (48 ticks a quarter).
constexpr u8 kFallWithinATick = 8;

/// A note that holds its level while the key is down, and stops within a tick of letting go.
InstrumentEnvelope held(u8 attack)
{
    return {kLinear, kLinear, kLinear, attack, 13, kNever, kFallWithinATick, 12};
}

InstrumentEnvelope dying(u8 fall, u8 release)
{
    return {kLinear, kExponentialFall, kExponentialFall, 16, 11, fall, release, 11};
}

std::vector<s16> normalised(const std::vector<double>& wave)
{
    double peak = 0;
    for (const double value : wave)
        peak = std::max(peak, std::abs(value));
    std::vector<s16> samples;
    for (const double value : wave)
        samples.push_back(static_cast<s16>(std::lround(value * kPeak / peak)));
    return samples;
}

BankInstrument pitched(size_t onsetPeriods, InstrumentEnvelope envelope, std::initializer_list<Harmonic> harmonics)
{
    const size_t onset = onsetPeriods * kPeriod;
    std::vector<double> wave(onset + kLoopPeriods * kPeriod);
    for (size_t n = 0; n < wave.size(); ++n) {
        const double fresh = n < onset ? std::pow(1 - double(n) / double(onset), 3) : 0;
        for (const auto& [number, struck, steady] : harmonics)
            wave[n] += std::lerp(steady, struck, fresh) * std::sin(kTurn * double(number * n % kPeriod) / kPeriod);
    }
    const double semitones = 12 * std::log2(kMiddleC * kPeriod / kSoundSampleRate);
    return {normalised(wave), onset, static_cast<s16>(std::lround(256 * semitones)), envelope};
}

/// A tone that falls to half of `hertz`, mixed with `noise` of a hiss.
BankInstrument struck(double seconds, double hertz, double noise)
{
    std::vector<double> wave(static_cast<size_t>(seconds * kSoundSampleRate));
    u32 seed = 1;
    double phase = 0;
    double lastHiss = 0;
    for (size_t n = 0; n < wave.size(); ++n) {
        const double left = 1 - double(n) / double(wave.size());
        const double hiss = nextRandom(seed) / 16384.0 - 1;
        phase += kTurn * hertz * (1 + std::pow(left, 6)) / 2 / kSoundSampleRate;
        wave[n] = std::lerp(std::sin(phase), hiss - 0.6 * lastHiss, noise) * std::pow(left, 3);
        lastHiss = hiss;
    }
    // The sample dies away by itself, before the next stroke.
    return {.samples = normalised(wave), .envelope = {kLinear, kLinear, kExponentialFall, 0, 13, kNever, 10, 12}};
}

} // namespace

std::vector<BankInstrument> makeInstruments()
{
    return {
        pitched(120, dying(54, 13), {{1, 1, 1}, {3, 0.3, 0.04}, {4, 0.6, 0.1}, {7, 0.25, 0}, {10, 0.15, 0}}),
        pitched(40, held(38), {{1, 0.8, 1}, {2, 0.5, 0.28}, {3, 0.25, 0.1}, {4, 0.1, 0.03}}),
        pitched(70, dying(54, 12), {{1, 1, 1}, {2, 0.7, 0.25}, {3, 0.45, 0.08}, {4, 0.3, 0.02}, {6, 0.15, 0}}),
        pitched(30, held(50),
                {{1, 1, 1}, {2, 0.3, 0.5}, {3, 0.1, 0.3}, {4, 0, 0.2}, {5, 0, 0.13}, {6, 0, 0.08}, {8, 0, 0.04}}),
        pitched(24, dying(58, 10), {{1, 1, 1}, {2, 0.8, 0.45}, {3, 0.5, 0.15}, {4, 0.3, 0.05}, {5, 0.2, 0}}),
        pitched(30, held(34), {{1, 1, 1}, {2, 0.1, 0.08}, {3, 0.7, 0.5}, {5, 0.4, 0.22}, {7, 0.2, 0.07}}),
        struck(0.22, 120, 0.02),
        struck(0.18, 360, 0.65),
        struck(0.07, 0, 1),
    };
}

} // namespace sample
