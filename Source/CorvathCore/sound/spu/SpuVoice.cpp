#include "sound/spu/SpuVoice.h"

#include "sound/spu/GaussianWeights.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace corvath {

namespace {

/// The pitch counter counts 4096ths of a sample. The top eight bits of its fraction are the phase between two
/// samples, which picks the four weights of the interpolation from the two halves of their table.
constexpr u32 kCounterFractionBits = 12;
constexpr u32 kPhaseShift = kCounterFractionBits - 8;
constexpr size_t kPhases = 256;
constexpr u32 kBlockLength = kAdpcmBlockSamples << kCounterFractionBits;
constexpr u32 kHighestStep = 0x4000;
constexpr s32 kFullLevel = 0x7FFF;
constexpr u32 kStandingReleaseShift = 31;

/// The four weights of each phase side by side, oldest sample's first. Each fits 16 bits.
constexpr std::array<std::array<s16, 4>, kPhases> kPhaseWeights = [] {
    std::array<std::array<s16, 4>, kPhases> weights{};
    for (size_t phase = 0; phase < kPhases; ++phase)
        weights[phase] = {static_cast<s16>(kGaussianWeights[kPhases - 1 - phase]),
                          static_cast<s16>(kGaussianWeights[2 * kPhases - 1 - phase]),
                          static_cast<s16>(kGaussianWeights[kPhases + phase]),
                          static_cast<s16>(kGaussianWeights[phase])};
    return weights;
}();

#if defined(__x86_64__)
#define CORVATH_AVX2 __attribute__((target("avx2,bmi,bmi2")))

/// Each lane's `a * b >> 15`, where that fits 16 bits, from the high and low halves of the full products.
CORVATH_AVX2 inline __m256i shiftedProducts(__m256i a, __m256i b)
{
    return _mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epi16(a, b), 1),
                           _mm256_srli_epi16(_mm256_mullo_epi16(a, b), 15));
}

/// The four weights of the phase at `counter`, as one number.
CORVATH_AVX2 inline long long weightsAt(u32 counter)
{
    long long four;
    std::memcpy(&four, &kPhaseWeights[(counter >> kPhaseShift) & (kPhases - 1)], sizeof four);
    return four;
}

/// The four samples that the interpolation at `counter` weighs, as one number.
CORVATH_AVX2 inline long long samplesAt(const s16* samples, u32 counter)
{
    long long four;
    std::memcpy(&four, &samples[counter >> kCounterFractionBits], sizeof four);
    return four;
}

/// The four frames from `counter` on, each as two sums of two of its weighted samples.
CORVATH_AVX2 inline __m256i fourFrames(const s16* samples, u32 counter, u32 step)
{
    const u32 second = counter + step, third = counter + 2 * step, fourth = counter + 3 * step;
    const __m256i weights =
        _mm256_set_epi64x(weightsAt(fourth), weightsAt(third), weightsAt(second), weightsAt(counter));
    const __m256i weighed = _mm256_set_epi64x(samplesAt(samples, fourth), samplesAt(samples, third),
                                              samplesAt(samples, second), samplesAt(samples, counter));
    return _mm256_madd_epi16(shiftedProducts(weights, weighed), _mm256_set1_epi16(1));
}

/// The same, eight lanes wide.
CORVATH_AVX2 inline __m128i shiftedProducts(__m128i a, __m128i b)
{
    return _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epi16(a, b), 1), _mm_srli_epi16(_mm_mullo_epi16(a, b), 15));
}

/// As `SpuVoice::renderFours` for as many whole eights as there are, on processors that have the wider vectors.
template <bool OneLevel>
CORVATH_AVX2 size_t renderEights(const s16* samples, s16* out, size_t frame, size_t end, u32& counterAt, u32 step,
                                 const s16* levels)
{
    // Held apart from the caller's: a vector store may alias anything, which would keep them both in memory.
    u32 counter = counterAt;
    const __m128i standing = _mm_set1_epi16(levels[0]);
    for (const size_t start = frame; frame + 8 <= end; frame += 8) {
        const __m256i first = fourFrames(samples, counter, step);
        const __m256i second = fourFrames(samples, counter + 4 * step, step);
        counter += 8 * step;
        // Frames 0, 1, 4 and 5, then 2, 3, 6 and 7, put in order.
        const __m256i sources = _mm256_permute4x64_epi64(_mm256_hadd_epi32(first, second), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i packed = _mm_packs_epi32(_mm256_castsi256_si128(sources), _mm256_extracti128_si256(sources, 1));
        const __m128i scale =
            OneLevel ? standing : _mm_loadu_si128(reinterpret_cast<const __m128i*>(&levels[frame - start]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[frame]), shiftedProducts(packed, scale));
    }
    counterAt = counter;
    return frame;
}
#endif

} // namespace

void SpuVoice::write(spu::VoiceRegister which, u16 value)
{
    switch (which) {
    case spu::kVolumeLeft: volume[0].write(value); break;
    case spu::kVolumeRight: volume[1].write(value); break;
    case spu::kPitch: pitch_ = value; break;
    case spu::kStartAddress: startAddress_ = value; break;
    case spu::kAdsrLow: adsrLow_ = value; break;
    case spu::kAdsrHigh: adsrHigh_ = value; break;
    case spu::kEnvelopeLevel: level_ = wrap16(value); break;
    case spu::kRepeatAddress: repeatAddress_ = value; break;
    }
}

void SpuVoice::keyOn()
{
    ended_ = false;
    currentAddress_ = startAddress_;
    pitchCounter_ = 0;
    decoded_ = false;
    blockFlags_ = {};
    samples_ = {};
    history_ = {};
    decodedBlockKept_ = false;
    level_ = 0;
    enter(Phase::Attack);
}

void SpuVoice::keyOff()
{
    if (phase_ != Phase::Release)
        enter(Phase::Release);
}

void SpuVoice::enter(Phase phase)
{
    phase_ = phase;
    switch (phase) {
    case Phase::Attack: {
        const u32 rate = spu::kAttackRate.of(adsrLow_);
        envelope_ = {{.exponential = spu::kAttackExponential.of(adsrLow_) != 0}, rate, rate == Envelope::kStandingRate};
        target_ = kFullLevel;
        break;
    }
    case Phase::Decay:
        envelope_ = {{.exponential = true, .decreasing = true}, spu::kDecayShift.of(adsrLow_) << 2, false};
        target_ = static_cast<s32>(spu::kSustainLevel.of(adsrLow_) + 1) * 0x800;
        break;
    case Phase::Sustain: {
        const u32 rate = spu::kSustainRate.of(adsrHigh_);
        envelope_ = {{.exponential = spu::kSustainExponential.of(adsrHigh_) != 0,
                      .decreasing = spu::kSustainDecreasing.of(adsrHigh_) != 0},
                     rate,
                     rate == Envelope::kStandingRate};
        break;
    }
    case Phase::Release: {
        const u32 shift = spu::kReleaseShift.of(adsrHigh_);
        envelope_ = {{.exponential = spu::kReleaseExponential.of(adsrHigh_) != 0, .decreasing = true},
                     shift << 2,
                     shift == kStandingReleaseShift};
        break;
    }
    }
}

bool SpuVoice::render(const SoundRam& ram, AdpcmCache& decoded, const s16* noise, const s16* modulation,
                      std::span<s16> out)
{
    size_t frame = 0;
    while (frame < out.size() && !silent()) {
        if (!decoded_)
            decodeBlock(ram, decoded);
        frame = renderWithinBlock(ram, decoded, noise, modulation, out, frame);

        if (phase_ == Phase::Attack && level_ >= target_)
            enter(Phase::Decay);
        else if (phase_ == Phase::Decay && level_ <= target_)
            enter(Phase::Sustain);
        if (pitchCounter_ >= kBlockLength)
            finishBlock(noise != nullptr);
    }
    // Registers do not change within a run, so a voice that falls silent stays silent to its end.
    if (frame < out.size()) {
        walkSilently(ram, decoded, noise != nullptr, modulation, frame, out.size());
        std::fill(out.begin() + static_cast<ptrdiff_t>(frame), out.end(), s16{0});
    }
    return frame == 0;
}

bool SpuVoice::silent() const
{
    return level_ == 0 && (phase_ == Phase::Sustain || phase_ == Phase::Release) && envelope_.holdsAtZero();
}

/// As the frames from `frame` to `end` would go by with every sample 0 and the envelope counting at level 0.
void SpuVoice::walkSilently(const SoundRam& ram, AdpcmCache& decoded, bool onNoise, const s16* modulation, size_t frame,
                            size_t end)
{
    u32 ticks = 0;
    while (frame < end) {
        if (!decoded_)
            decodeBlock(ram, decoded);
        if (!modulation && loopsInPlace(ram))
            return idle(static_cast<u32>(end - frame), ticks);
        const size_t next = modulation ? walkModulated(modulation, frame, end) : walkFixed(frame, end);
        ticks += static_cast<u32>(next - frame);
        frame = next;
        if (pitchCounter_ < kBlockLength)
            continue;
        // An end block that does not repeat starts the release afresh.
        if (blockFlags_.has(AdpcmFlag::End) && !blockFlags_.has(AdpcmFlag::Repeat)) {
            envelope_.skipAtZero(ticks);
            ticks = 0;
        }
        finishBlock(onNoise);
    }
    envelope_.skipAtZero(ticks);
}

size_t SpuVoice::walkFixed(size_t frame, size_t end)
{
    const u32 step = std::min<u32>(pitch_, kHighestStep);
    if (step > 0)
        end = std::min<size_t>(end, frame + (kBlockLength - pitchCounter_ + step - 1) / step);
    pitchCounter_ += step * static_cast<u32>(end - frame);
    return end;
}

size_t SpuVoice::walkModulated(const s16* modulation, size_t frame, size_t end)
{
    do {
        pitchCounter_ +=
            std::min<u32>(static_cast<u16>(wrap16(pitch_) * (modulation[frame] + 0x8000) >> 15), kHighestStep);
        ++frame;
    } while (frame < end && pitchCounter_ < kBlockLength);
    return frame;
}

/// Whether the decoded block repeats itself and decodes to the same samples each time, as an unused voice's does:
/// then every block to come is this one.
bool SpuVoice::loopsInPlace(const SoundRam& ram) const
{
    return blockFlags_.has(AdpcmFlag::End) && blockFlags_.has(AdpcmFlag::Repeat) && repeatAddress_ == currentAddress_ &&
           decodedBlockKept_ && history_ == historyBefore_ && historyAfter_ == historyBefore_ &&
           readBlock(ram) == decodedBlock_;
}

/// `frames` of a voice that `loopsInPlace`, at once. Each block it finishes ends and comes round to itself, and each
/// decoding of it carries the same samples forward.
void SpuVoice::idle(u32 frames, u32 ticks)
{
    const u32 step = std::min<u32>(pitch_, kHighestStep);
    const u64 reached = pitchCounter_ + u64{step} * frames;
    envelope_.skipAtZero(ticks + frames);
    if (reached < kBlockLength) {
        pitchCounter_ = static_cast<u32>(reached);
        return;
    }
    ended_ = true;
    pitchCounter_ = static_cast<u32>(reached % kBlockLength);
    // The block is decoded again, which carries its last samples forward, unless the last frame finished it; then
    // the next decoding carries them.
    if (pitchCounter_ >= step)
        std::copy_n(&samples_[slotStart(1) - kCarriedSamples], kCarriedSamples, samples_.begin());
    else
        decoded_ = false;
}

/// Runs from `frame` until the block, the envelope's phase or `out` ends, and gives the next frame.
size_t SpuVoice::renderWithinBlock(const SoundRam& ram, AdpcmCache& decoded, const s16* noise, const s16* modulation,
                                   std::span<s16> out, size_t frame)
{
    if (modulation) [[unlikely]]
        return noise ? renderRun<true, true>(ram, decoded, noise, modulation, out, frame)
                     : renderRun<false, true>(ram, decoded, noise, modulation, out, frame);
    return noise ? renderRun<true, false>(ram, decoded, noise, modulation, out, frame)
                 : renderRun<false, false>(ram, decoded, noise, modulation, out, frame);
}

/// Decodes the blocks after the one the voice is in into the window, for as long as the run can play on into them:
/// in the frames left of `out`, at a fixed step, with an envelope that no block's end changes, and before a block
/// that ends its sample. Each is left and decoded as it would be when the run reached it. Gives how many there are.
size_t SpuVoice::decodeAhead(const SoundRam& ram, AdpcmCache& decoded, size_t framesLeft, u32 counter, u32 step)
{
    if (step == 0 || counter >= kBlockLength || (phase_ != Phase::Sustain && phase_ != Phase::Release))
        return 0;
    size_t ahead = 0;
    while (ahead + 1 < kWindowBlocks && !(blockFlags_.has(AdpcmFlag::End) && !blockFlags_.has(AdpcmFlag::Repeat))) {
        // The run ends inside this block when reaching its end takes every frame left: when the distance to it
        // is more than the steps of all of them but one.
        const u32 blockEnd = static_cast<u32>(ahead + 1) * kBlockLength;
        if (blockEnd - counter > static_cast<u32>(framesLeft - 1) * step)
            break;
        leaveBlock(false);
        decodeBlock(ram, decoded, ++ahead);
    }
    return ahead;
}

/// The sound unit's inner loop. What changes in it is held in locals, and what the voice does not use is compiled
/// out. Without modulation the step is fixed, so the frame that leaves the block is known in advance; the frames over
/// which the envelope stands still are then a loop of their own, and a voice's own samples are interpolated four
/// frames at a time, each at its level, on through the blocks decoded ahead into the window.
template <bool Noisy, bool Modulated>
size_t SpuVoice::renderRun(const SoundRam& ram, AdpcmCache& decoded, const s16* noise, const s16* modulation,
                           std::span<s16> out, size_t frame)
{
    const s32 lowestInPhase = phase_ == Phase::Decay ? target_ + 1 : -0x8000;
    const s32 highestInPhase = phase_ == Phase::Attack ? target_ - 1 : kFullLevel;
    Envelope envelope = envelope_;
    s32 level = level_;
    u32 counter = pitchCounter_;
    u32 step = std::min<u32>(pitch_, kHighestStep);

    // Any four weights sum to less than 0x8000, so neither the source nor its product with the level passes 16 bits.
    const auto sampleAt = [&](size_t at) {
        const s32 source = Noisy ? noise[at] : interpolate(counter);
        out[at] = static_cast<s16>(source * level >> 15);
        counter += step;
    };
    const auto inPhase = [&] { return level >= lowestInPhase && level <= highestInPhase; };

    if constexpr (Modulated) {
        do {
            step = std::min<u32>(static_cast<u16>(wrap16(pitch_) * (modulation[frame] + 0x8000) >> 15), kHighestStep);
            sampleAt(frame++);
            level = envelope.tick(level);
        } while (frame < out.size() && counter < kBlockLength && inPhase());
    } else {
        // A voice's own samples play on through the blocks of the window.
        const size_t ahead = Noisy ? 0 : decodeAhead(ram, decoded, out.size() - frame, counter, step);
        const u32 windowEnd = static_cast<u32>(ahead + 1) * kBlockLength;
        size_t end = out.size();
        if (step > 0 && counter < windowEnd)
            end = std::min<size_t>(end, frame + (windowEnd - counter + step - 1) / step);
        if constexpr (Noisy) {
            sampleAt(frame++);
            level = envelope.tick(level);
            while (frame < end && inPhase()) {
                const size_t steadyEnd = frame + std::min<size_t>(end - frame, envelope.steadyTicks(level));
                envelope.skipSteady(level, static_cast<u32>(steadyEnd - frame));
                while (frame < steadyEnd)
                    sampleAt(frame++);
                if (frame == end)
                    break;
                sampleAt(frame++);
                level = envelope.tick(level);
            }
        } else {
            // The levels come first, as the envelope steps from frame to frame, and then the samples they scale.
            std::array<s16, kLevelRun> levels;
            const auto takeLevels = [&](size_t limit) {
                size_t count = 0;
                for (;;) {
                    levels[count++] = static_cast<s16>(level);
                    level = envelope.tick(level);
                    if (count == limit || !inPhase())
                        return count;
                    const size_t steady = std::min<size_t>(limit - count, envelope.steadyTicks(level));
                    std::fill_n(&levels[count], steady, static_cast<s16>(level));
                    envelope.skipSteady(level, static_cast<u32>(steady));
                    count += steady;
                    if (count == limit)
                        return count;
                }
            };
            do {
                // A run over which the level stands still needs no list of levels.
                const size_t steady = inPhase() ? std::min<size_t>(end - frame, envelope.steadyTicks(level)) : 0;
                if (steady >= 4) {
                    envelope.skipSteady(level, static_cast<u32>(steady));
                    const s16 standing = static_cast<s16>(level);
                    const size_t last = frame + steady;
                    frame = renderFours<true>(out, frame, last, counter, step, &standing);
                    while (frame < last)
                        sampleAt(frame++);
                    continue;
                }
                const size_t first = frame;
                const size_t last = first + takeLevels(std::min(kLevelRun, end - frame));
                frame = renderFours<false>(out, frame, last, counter, step, levels.data());
                for (; frame < last; ++frame) {
                    out[frame] = static_cast<s16>(interpolate(counter) * levels[frame - first] >> 15);
                    counter += step;
                }
            } while (frame < end && inPhase());
        }
        // The block the run ended in moves to slot 0, behind the samples that it carries.
        if (ahead > 0) {
            // A copy of a fixed size takes a few moves, where the two do not overlap, as they do from slot 1 only.
            const s16* const from = &samples_[slotStart(ahead) - kCarriedSamples];
            if (ahead > 1)
                std::memcpy(samples_.data(), from, slotStart(1) * sizeof(s16));
            else
                std::copy_n(from, slotStart(1), samples_.begin());
            counter -= static_cast<u32>(ahead) * kBlockLength;
        }
    }
    envelope_ = envelope;
    level_ = level;
    pitchCounter_ = counter;
    return frame;
}

/// Four frames at a time from `frame` to `end`, for as many whole fours as there are, each scaled by its own level,
/// `levels[0]` being `frame`'s, or all by `levels[0]` where there is `OneLevel`; gives the frame after them. Each
/// weight's product with its sample, shifted down by 15, fits 16 bits, so the processor forms eight of them at once
/// from the high and low halves of the full products, exactly as `interpolate` rounds them. The interpolated value fits
/// 16 bits too, and its product with the level is kept to 16 bits as `renderRun` keeps it.
template <bool OneLevel>
size_t SpuVoice::renderFours(std::span<s16> out, size_t frame, size_t end, u32& counter, u32 step,
                             const s16* levels) const
{
    [[maybe_unused]] const size_t start = frame;
#if defined(__x86_64__)
    static const bool hasWideVectors = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    if (hasWideVectors)
        frame = renderEights<OneLevel>(samples_.data(), out.data(), frame, end, counter, step, levels);
#endif
#if defined(__SSE2__)
    const auto shiftedProducts = [](__m128i a, __m128i b) {
        return _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epi16(a, b), 1), _mm_srli_epi16(_mm_mullo_epi16(a, b), 15));
    };
    const auto load = [](const void* at) { return _mm_loadl_epi64(static_cast<const __m128i*>(at)); };
    // Two frames' weights and samples side by side.
    const auto products = [&](u32 first, u32 second) {
        const __m128i weights = _mm_unpacklo_epi64(load(&kPhaseWeights[(first >> kPhaseShift) & (kPhases - 1)]),
                                                   load(&kPhaseWeights[(second >> kPhaseShift) & (kPhases - 1)]));
        const __m128i samples = _mm_unpacklo_epi64(load(&samples_[first >> kCounterFractionBits]),
                                                   load(&samples_[second >> kCounterFractionBits]));
        return _mm_madd_epi16(shiftedProducts(weights, samples), _mm_set1_epi16(1));
    };
    for (; frame + 4 <= end; frame += 4) {
        const __m128 low = _mm_castsi128_ps(products(counter, counter + step));
        const __m128 high = _mm_castsi128_ps(products(counter + 2 * step, counter + 3 * step));
        counter += 4 * step;
        const __m128i sources = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))),
                                              _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))));
        const __m128i packed = _mm_packs_epi32(sources, sources);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[frame]),
                         shiftedProducts(packed, OneLevel ? _mm_set1_epi16(levels[0]) : load(&levels[frame - start])));
    }
#endif
    return frame;
}

inline s32 SpuVoice::interpolate(u32 counter) const
{
    const size_t phase = (counter >> kPhaseShift) & (kPhases - 1);
    const s16* sample = &samples_[counter >> kCounterFractionBits];
    const s32* falling = &kGaussianWeights[kPhases - 1 - phase];
    const s32* rising = &kGaussianWeights[phase];
    return (falling[0] * sample[0] >> 15) + (falling[kPhases] * sample[1] >> 15) + (rising[kPhases] * sample[2] >> 15) +
           (rising[0] * sample[3] >> 15);
}

SpuVoice::Block SpuVoice::readBlock(const SoundRam& ram) const
{
    Block block;
    const size_t at = currentAddress_ * size_t{kSoundRamUnit};
    if (at + kAdpcmBlockSize <= ram.size()) [[likely]] {
        std::copy_n(&ram[at], kAdpcmBlockSize, block.begin());
        return block;
    }
    // A block at the last address continues at the first.
    for (u16 unit = 0; unit < kAdpcmBlockSize / kSoundRamUnit; ++unit) {
        const u16 address = currentAddress_ + unit;
        std::copy_n(&ram[address * kSoundRamUnit], kSoundRamUnit, &block[unit * kSoundRamUnit]);
    }
    return block;
}

void SpuVoice::decodeBlock(const SoundRam& ram, AdpcmCache& decoded, size_t slot)
{
    const Block block = readBlock(ram);

    blockFlags_ = Flags<AdpcmFlag>::fromBits(block[1]);
    if (blockFlags_.has(AdpcmFlag::LoopStart))
        repeatAddress_ = currentAddress_;
    // A block further into the window has the block before it in front of it already.
    if (slot == 0)
        std::copy_n(&samples_[slotStart(1) - kCarriedSamples], kCarriedSamples, samples_.begin());
    decoded_ = true;
    const std::span<s16, kAdpcmBlockSamples> into(&samples_[slotStart(slot)], kAdpcmBlockSamples);
    // The samples of the block kept are still in place, or just in front of this slot, as the block decoded last:
    // only key on clears them, and it forgets the block.
    if (decodedBlockKept_ && block == decodedBlock_ && history_ == historyBefore_) {
        history_ = historyAfter_;
        if (slot > 0)
            std::copy_n(&samples_[slotStart(slot - 1)], kAdpcmBlockSamples, into.begin());
        return;
    }
    decodedBlock_ = block;
    historyBefore_ = history_;
    decoded.decode(currentAddress_, block, history_, into);
    historyAfter_ = history_;
    decodedBlockKept_ = true;
}

void SpuVoice::finishBlock(bool onNoise)
{
    pitchCounter_ -= kBlockLength;
    leaveBlock(onNoise);
}

/// Moves on to the next block, or back to the repeat address at the sample's end.
void SpuVoice::leaveBlock(bool onNoise)
{
    decoded_ = false;
    currentAddress_ += kAdpcmBlockSize / kSoundRamUnit;
    if (!blockFlags_.has(AdpcmFlag::End))
        return;

    ended_ = true;
    currentAddress_ = repeatAddress_;
    if (!blockFlags_.has(AdpcmFlag::Repeat) && !onNoise) {
        enter(Phase::Release);
        level_ = 0;
    }
}

} // namespace corvath
