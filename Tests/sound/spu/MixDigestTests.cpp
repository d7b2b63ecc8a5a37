// The whole mixer against digests of its output. They were recorded from the frame-by-frame mixer before its loops
// were restructured for speed, so they stand outside the rewrite: any sample that moves is a fault in it.
#include "Formats/AdpcmWriter.h"
#include "Formats/DriverTableMaker.h"
#include "base/Sha1.h"
#include "sound/spu/Spu.h"
#include "sound/spu/SpuControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace corvath::test {
namespace {

using namespace spu;

template <typename Value>
ByteSpan bytesOf(std::span<const Value> values)
{
    return {reinterpret_cast<const u8*>(values.data()), values.size_bytes()};
}

/// A busy unit: every register a driver touches is written at random between runs of random length, so that
/// sweeps, envelope phases, noise, pitch modulation, end blocks, the reverb and the CD input all meet in one mix.
class RandomScene {
public:
    /// `reverbChanges` also writes the reverb's presets, registers and work area now and then; with `closeTaps` the
    /// places it writes lie within a few units of each other, where one tap meets what another stored a few runs
    /// before.
    explicit RandomScene(bool reverbChanges = false, bool closeTaps = false)
        : reverbChanges_(reverbChanges), closeTaps_(closeTaps)
    {
        control_.initSpu();
        loadSamples();
        control_.setReverbMode(5);
        control_.setReverbDepth(0x3000, -0x2800);
        control_.enableReverb();
        control_.write(kMainVolumeLeft, 0x3FFF);
        control_.write(kMainVolumeRight, 0x3000);
    }

    /// The digest of every sample and of what the driver reads back.
    std::string play(int rounds)
    {
        Sha1 digest;
        for (int round = 0; round < rounds; ++round) {
            change();
            std::vector<s16> out(2 * (next(700) + 1) + next(2));
            unit_.render(out);
            digest.update(bytesOf(std::span<const s16>(out)));
            for (u32 voice = 0; voice < kSpuVoiceCount; ++voice) {
                const u16 level = unit_.readSpuRegister(voiceRegister(voice, kEnvelopeLevel));
                const u16 repeat = unit_.readSpuRegister(voiceRegister(voice, kRepeatAddress));
                digest.update(bytesOf(std::span<const u16>(std::array{level, repeat})));
            }
            const std::array ends{unit_.readSpuRegister(kEndFlags), unit_.readSpuRegister(kEndFlags + 2)};
            digest.update(bytesOf(std::span<const u16>(ends)));
        }
        return sha1Hex(digest.finish());
    }

private:
    static constexpr u32 kSampleAddresses = 16;

    u32 next(u32 below) { return random_() % below; }
    u16 next16() { return static_cast<u16>(random_()); }

    /// Tones, a falling sweep and silence, looped and not, each at its own address.
    void loadSamples()
    {
        for (u32 n = 0; n < kSampleAddresses; ++n) {
            std::vector<s16> samples(28 * (2 + n % 5));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<s16>(n % 4 == 3 ? 0 : (30000 - 2000 * n) * std::sin(i * (0.05 + 0.03 * n)));
            const std::optional<size_t> loop = n % 3 == 2 ? std::nullopt : std::optional<size_t>(28 * (n % 2));
            control_.transferToSoundRam(addressOf(n), sample::writeAdpcm(samples, loop));
        }
    }

    static u32 addressOf(u32 n) { return 0x2000 + n * 0x400; }

    u16 volume()
    {
        // Fixed, inverted, or sweeping in any of its modes.
        switch (next(4)) {
        case 0: return static_cast<u16>(next(0x4000));
        case 1: return static_cast<u16>(0x4000 + next(0x4000));
        default: return static_cast<u16>(0x8000 | (next16() & 0x707F));
        }
    }

    void changeVoice(u32 voice)
    {
        switch (next(10)) {
        case 0: control_.write(voiceRegister(voice, kVolumeLeft), volume()); break;
        case 1: control_.write(voiceRegister(voice, kVolumeRight), volume()); break;
        case 2: control_.write(voiceRegister(voice, kPitch), next(3) == 0 ? next16() : next(0x2400)); break;
        case 3: control_.write(voiceRegister(voice, kAdsrLow), next16()); break;
        case 4: control_.write(voiceRegister(voice, kAdsrHigh), next16()); break;
        case 5: control_.write(voiceRegister(voice, kEnvelopeLevel), next16()); break;
        case 6: control_.write(voiceRegister(voice, kRepeatAddress), addressOf(next(kSampleAddresses)) / 8); break;
        default:
            control_.write(voiceRegister(voice, kStartAddress), addressOf(next(kSampleAddresses)) / 8);
            control_.writeVoiceMask(kKeyOn, 1u << voice);
            break;
        }
    }

    void changeUnit()
    {
        switch (next(12)) {
        case 0: control_.writeVoiceMask(kKeyOff, random_() & 0xFFFFFF); break;
        case 1: control_.writeVoiceMask(kNoiseEnable, random_() & random_() & 0xFFFFFF); break;
        case 2: control_.writeVoiceMask(kPitchModulationEnable, random_() & 0xFFFFFF); break;
        case 3: control_.writeVoiceMask(kReverbEnable, random_() & 0xFFFFFF); break;
        case 4: control_.write(kMainVolumeLeft + 2 * next(2), volume()); break;
        // CD input, into the reverb or not, reverb writes, noise clock, and now and then muted.
        case 5: control_.write(kControl, (next(16) == 0 ? 0 : 0x4000) | (next16() & 0x3F85)); break;
        case 6: control_.write(kCdVolumeLeft + 2 * next(2), next16()); break;
        case 7: control_.setReverbDepth(static_cast<s16>(next16()), static_cast<s16>(next16())); break;
        case 8: unit_.setVoiceGain(next(kSpuVoiceCount), static_cast<s32>(next(0x9000))); break;
        case 9: unit_.setCdGain(static_cast<s32>(next(0x9000))); break;
        default: {
            std::vector<s16> cd(2 * next(1500));
            for (s16& sample : cd)
                sample = static_cast<s16>(next16());
            unit_.pushCdAudio(cd);
        }
        }
    }

    void changeReverb()
    {
        switch (next(3)) {
        case 0: control_.setReverbMode(next(10)); break;
        case 1: {
            // The value is drawn first, as the digests above were recorded.
            const u16 value = next16();
            const u32 index = next(kReverbRegisterCount);
            const bool place = index >= kSameSidePair && index < kInputVolumePair;
            control_.write(kFirstReverbRegister + 2 * index, closeTaps_ && place ? 0x40 + value % 4 : value);
            break;
        }
        default: control_.write(kReverbStart, next16()); break;
        }
    }

    void change()
    {
        if (reverbChanges_ && next(6) == 0)
            changeReverb();
        for (u32 changes = next(12); changes > 0; --changes) {
            if (next(3) == 0)
                changeUnit();
            else
                changeVoice(next(kSpuVoiceCount));
        }
    }

    const DriverTables tables_ = sample::makeDriverTables();
    Spu unit_;
    SpuControl control_{unit_, tables_.spu};
    std::mt19937 random_{23};
    bool reverbChanges_;
    bool closeTaps_;
};

TEST(SoundUnitMix, EveryModeTogetherKeepsItsSamples)
{
    EXPECT_EQ(RandomScene().play(2000), "2bebd5aff9919b76bd030d1ace9b52e1fcb8f1fb");
}

// Addresses that wrap at every place in the work area, all-pass offsets past their addresses, and work areas that
// move while the reverb runs.
TEST(SoundUnitMix, ReverbSettingsChangingBetweenRunsKeepTheirSamples)
{
    EXPECT_EQ(RandomScene(true).play(2000), "9710c7793eb74ac38743f3f623685e072d7c4bcc");
}

TEST(SoundUnitMix, ReverbTapsAUnitApartKeepTheirSamples)
{
    EXPECT_EQ(RandomScene(true, true).play(2000), "d9b784b08862e411d4313db66e740e5565505dda");
}

} // namespace
} // namespace corvath::test
