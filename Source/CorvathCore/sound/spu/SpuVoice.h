// One of the sound unit's voices: it walks ADPCM blocks at its pitch and shapes them with its envelope.
#pragma once

#include "base/Flags.h"
#include "sound/spu/AdpcmCache.h"
#include "sound/spu/Envelope.h"

namespace corvath {

using SoundRam = std::array<u8, kSoundRamSize>;

class SpuVoice {
public:
    /// Left, then right. The mixer applies them.
    std::array<SweptVolume, 2> volume;

    void write(spu::VoiceRegister which, u16 value);
    s16 envelopeLevel() const { return static_cast<s16>(level_); }
    u16 repeatAddress() const { return repeatAddress_; }

    /// Whether an end block has been played since the last key on.
    bool ended() const { return ended_; }

    void keyOn();
    void keyOff();

    /// Fills `out` with a sample for each frame. `noise` replaces the voice's own samples and `modulation` bends its
    /// pitch; each is null or has a value for every frame, and `modulation` may be `out` itself. Gives whether the
    /// voice was silent throughout, which leaves `out` all zeros. Its blocks are decoded through `decoded`.
    bool render(const SoundRam& ram, AdpcmCache& decoded, const s16* noise, const s16* modulation, std::span<s16> out);

private:
    enum class Phase : u8 { Attack, Decay, Sustain, Release };

    /// Samples of the previous block that the interpolation still reaches.
    static constexpr size_t kCarriedSamples = 3;
    /// The frames whose levels are worked out before their samples, at most.
    static constexpr size_t kLevelRun = 64;
    /// The blocks that a run of a voice whose envelope cannot end its phase may decode ahead and play through as
    /// one, the block it is in among them: enough for most of a run of the mixer's at four samples a frame.
    static constexpr size_t kWindowBlocks = 16;
    /// Where the block at `slot` of the window starts among the samples. The block the voice is in is at slot 0.
    static constexpr size_t slotStart(size_t slot) { return kCarriedSamples + slot * kAdpcmBlockSamples; }

    using Block = AdpcmCache::Block;

    size_t renderWithinBlock(const SoundRam& ram, AdpcmCache& decoded, const s16* noise, const s16* modulation,
                             std::span<s16> out, size_t frame);
    template <bool Noisy, bool Modulated>
    size_t renderRun(const SoundRam& ram, AdpcmCache& decoded, const s16* noise, const s16* modulation,
                     std::span<s16> out, size_t frame);
    size_t decodeAhead(const SoundRam& ram, AdpcmCache& decoded, size_t framesLeft, u32 counter, u32 step);
    void walkSilently(const SoundRam& ram, AdpcmCache& decoded, bool onNoise, const s16* modulation, size_t frame,
                      size_t end);
    size_t walkFixed(size_t frame, size_t end);
    size_t walkModulated(const s16* modulation, size_t frame, size_t end);
    bool loopsInPlace(const SoundRam& ram) const;
    void idle(u32 frames, u32 ticks);
    /// Whether the voice's level is 0 and stays there until it is keyed on or its level is written: its samples are
    /// not heard, and only its place in sound RAM and its envelope's counter move.
    bool silent() const;
    s32 interpolate(u32 counter) const;
    template <bool OneLevel>
    size_t renderFours(std::span<s16> out, size_t frame, size_t end, u32& counter, u32 step, const s16* levels) const;
    Block readBlock(const SoundRam& ram) const;
    void decodeBlock(const SoundRam& ram, AdpcmCache& decoded, size_t slot = 0);
    void finishBlock(bool onNoise);
    void leaveBlock(bool onNoise);
    void enter(Phase phase);

    u16 pitch_ = 0;
    u16 startAddress_ = 0;
    u16 repeatAddress_ = 0;
    u16 currentAddress_ = 0;
    u16 adsrLow_ = 0;
    u16 adsrHigh_ = 0;

    /// The position in the block, with 12 bits of fraction.
    u32 pitchCounter_ = 0;
    bool decoded_ = false;
    bool ended_ = false;
    Flags<AdpcmFlag> blockFlags_;
    /// The carried samples and the window's blocks. Between runs only the block at slot 0 is in it.
    std::array<s16, kCarriedSamples + kWindowBlocks * kAdpcmBlockSamples> samples_{};
    AdpcmHistory history_;

    /// The last block decoded and the history it started from and left. A voice that loops one block, as an unused
    /// voice does, decodes it once.
    Block decodedBlock_{};
    AdpcmHistory historyBefore_;
    AdpcmHistory historyAfter_;
    bool decodedBlockKept_ = false;

    Phase phase_ = Phase::Release;
    Envelope envelope_;
    s32 level_ = 0;
    s32 target_ = 0;
};

} // namespace corvath
