/*
 * Drives the emulated sound unit through its registers, sound RAM and CD queue and checks the
 * samples that come out, besides testing the ADPCM decoder, its cache, the envelope and the reverb
 * on their own. The fixture owns a unit and the control object that writes to it; its helpers load
 * a constant tone, key a voice on and render stereo frames. Rendering carries state on, so
 * successive calls in a test continue one stretch of time. Expected levels are worked out from
 * volumes, rates and block lengths, with small tolerances for rounding.
 */
#include "Formats/AdpcmWriter.h"
#include "Formats/DriverTableMaker.h"
#include "Support/TestFiles.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "sound/spu/AdpcmCache.h"
#include "sound/spu/Spu.h"
#include "sound/spu/SpuReverb.h"

#include <gmock/gmock.h>

#include <cmath>

namespace corvath::test {
namespace {

using namespace spu;
using testing::ElementsAre;

/// A started sound unit at full main volume.
struct SoundUnit : testing::Test {
    SoundUnit()
    {
        control.initSpu();
        control.write(kMainVolumeLeft, 0x3FFF);
        control.write(kMainVolumeRight, 0x3FFF);
    }

    /// At once at full level, on the left only.
    void start(u32 voice, u32 address, u16 pitch = 0x1000, u16 volume = 0x3FFF)
    {
        // The right volume is not written. The sustain rate in the high ADSR word is 0x7F, the one
        // that stands still, so the level holds until an end block.
        control.write(voiceRegister(voice, kVolumeLeft), volume);
        control.write(voiceRegister(voice, kPitch), pitch);
        control.write(voiceRegister(voice, kStartAddress), address / 8);
        control.write(voiceRegister(voice, kAdsrLow), 0x00FF);
        control.write(voiceRegister(voice, kAdsrHigh), 0x1FC0);
        control.writeVoiceMask(kKeyOn, 1u << voice);
    }

    // Each block holds 28 samples in 16 bytes. The loop is a sample index, so 28 repeats from the
    // second block; without one the voice ends after the last block.
    void loadLevel(u32 address, s16 level, size_t blocks, std::optional<size_t> loop)
    {
        control.transferToSoundRam(address, sample::writeAdpcm(std::vector<s16>(28 * blocks, level), loop));
    }

    std::vector<s16> render(size_t frames)
    {
        std::vector<s16> out(2 * frames);
        unit.render(out);
        return out;
    }

    // Picks the left sample of the last frame rendered, so at least one frame must be asked for.
    s16 leftAfter(size_t frames) { return render(frames)[2 * frames - 2]; }

    // Must stay above the control object, which is built from it and from the unit; members are
    // constructed in the order of declaration.
    const DriverTables tables = sample::makeDriverTables();
    Spu unit;
    SpuControl control{unit, tables.spu};
};

TEST(Adpcm, DecodesWithinRoundingOfFfmpeg)
{
    Bytes blocks;
    for (u32 block = 0; block < 130; ++block) {
        // The resonant filters get quieter data, since the two decoders differ in what they keep after clipping.
        const u32 filter = block % 5;
        // Block 7, for example, has filter 2 and shift 7, so its header byte is 0x27. With 13
        // shifts and 5 filters the pairs recur after 65 blocks, and 130 blocks go through them
        // twice.
        blocks.insert(blocks.end(), {static_cast<u8>(filter << 4 | std::max(block % 13, filter ? 6u : 1u)), 0});
        for (u32 n = 0; n < 14; ++n)
            blocks.push_back(static_cast<u8>((block * 14 + n) * 2654435761u >> 13));
    }
    ByteWriter file;
    file.text("VAGp");
    // The data size is 130 x 16 = 2080 bytes.
    for (const u64 word : {u64{32}, u64{0}, blocks.size(), u64{44100}})
        file.writeBigEndian(word, 4);
    file.padTo(48);
    file.bytes(blocks);
    const TemporaryFolder folder;
    folder.write("in.vag", file.data());
    folder.run("ffmpeg -v error -i in.vag -f s16le out.raw");
    const Bytes raw = readBytes(folder / "out.raw");
    const auto theirs = ByteReader(raw).array<s16>(raw.size() / 2);
    ASSERT_EQ(theirs.size(), 130u * 28);

    // ffmpeg truncates the prediction that the sound unit rounds, and the filters carry that difference on. So
    // every sample is compared from ffmpeg's own history, and whole blocks more loosely.
    AdpcmHistory running;
    std::array<s16, 28> ours;
    for (size_t n = 0; n < theirs.size(); ++n) {
        const auto block = ByteSpan(blocks).subspan(n / 28 * 16).first<16>();
        // A block is decoded once, at its first sample; the running history then leads on into the
        // next block.
        if (n % 28 == 0)
            decodeAdpcmBlock(block, running, ours);
        ASSERT_NEAR(ours[n % 28], theirs[n], 48) << n;
        // The newest sample comes first, and silence stands before the start.
        AdpcmHistory history{n > 0 ? theirs[n - 1] : 0, n > 1 ? theirs[n - 2] : 0};
        // Even samples lie in the low half of a byte and odd ones in the high half. Sample 31 is
        // the fourth of block 1, so it comes from the high half of byte 3.
        ASSERT_NEAR(history.decode(block[2 + n % 28 / 2] >> n % 2 * 4, block[0] & 15, block[0] >> 4), theirs[n], 1);
    }
}

TEST(Adpcm, ReservedShiftsAndFiltersActAsOthers)
{
    const auto decode = [](u8 header) {
        // The history is not zero, so that a wrong choice of filter changes the samples.
        AdpcmHistory history{1000, 500};
        std::array<s16, 28> samples;
        decodeAdpcmBlock(std::array<u8, 16>{header, 0, 0x97, 0x3C}, history, samples);
        return samples;
    };
    // Shift 15 acts as 9 and filter 7 as 4; below, shift 13 and filter 5 do the same.
    EXPECT_EQ(decode(0x7F), decode(0x49));
    EXPECT_EQ(decode(0x5D), decode(0x49));
}

TEST(AdpcmCache, DecodesAsTheBlockAndHistoryGivenWhateverCameBefore)
{
    const AdpcmCache::Block rising{0x12, 0, 0x97, 0x3C, 0x11, 0x22};
    const AdpcmCache::Block falling{0x32, 0, 0xF9, 0xC3, 0x88};
    struct Decoding {
        u32 place;
        const AdpcmCache::Block& block;
        AdpcmHistory history;
    };
    // The same place again, from another history, with other bytes, and the first once more.
    const Decoding decodings[] = {{40, rising, {}},           {40, rising, {}},  {40, rising, {900, -300}},
                                  {40, falling, {900, -300}}, {41, falling, {}}, {40, rising, {}}};
    AdpcmCache cache;
    for (const Decoding& each : decodings) {
        // Both decoders change the history they are given, so each gets its own copy. A cached
        // result must also leave the right history, since the next block is decoded from it.
        AdpcmHistory expectedHistory = each.history;
        std::array<s16, 28> expected;
        decodeAdpcmBlock(each.block, expectedHistory, expected);

        AdpcmHistory history = each.history;
        std::array<s16, 28> samples;
        cache.decode(each.place, each.block, history, samples);
        EXPECT_EQ(samples, expected);
        EXPECT_EQ(history, expectedHistory);
    }
}

TEST(Envelope, StepsAsItsRateAndShapeSay)
{
    const auto after = [](Envelope envelope, s32 level, int frames) {
        while (frames-- > 0)
            level = envelope.tick(level);
        return level;
    };
    // A rate is four times a shift plus a step. Shift 11 with step 0 adds 7 a frame, so ten frames
    // give 70; shift 13 with step 3 adds 4 in every fourth frame, so eight give 8.
    EXPECT_EQ(after({{}, 11 * 4, false}, 0, 10), 70);
    EXPECT_EQ(after({{}, 13 * 4 + 3, false}, 0, 8), 8);
    // Above 0x6000 an exponential rise goes at a quarter of its speed: 56 becomes 14 here, and the
    // 28 that the next two cases would gain becomes 7.
    EXPECT_EQ(after({{.exponential = true}, 8 * 4, false}, 0x6001, 1), 0x6001 + 14);
    EXPECT_EQ(after({{.exponential = true}, 10 * 4, false}, 0x6001, 2), 0x6001 + 7);
    EXPECT_EQ(after({{.exponential = true}, 11 * 4, false}, 0x6001, 4), 0x6001 + 7);
    // An exponential fall is scaled by the level: 128 at half of full level is 64.
    EXPECT_EQ(after({{.exponential = true, .decreasing = true}, 7 * 4, false}, 0x4000, 1), 0x4000 - 64);
    EXPECT_EQ(after({{.decreasing = true, .negativePhase = true}, 0, false}, -100, 1), 0);
    // Even the slowest moving rate takes its step of 5 within 0x8000 frames, whereas 0x7F does not
    // move at all.
    EXPECT_EQ(after({{}, 0x7E, false}, 0, 0x8000), 5);
    EXPECT_EQ(after({{}, 0x7F, true}, 0, 0x8000), 0);
}

TEST_F(SoundUnit, AnEndBlockSilencesOrRepeats)
{
    loadLevel(0x2000, 0x4000, 2, std::nullopt);
    start(17, 0x2000);
    // Two blocks are 56 samples, one a frame at pitch 0x1000: frame 55 still sounds and frame 57
    // is silent.
    EXPECT_NEAR(leftAfter(55), 0x4000 * 0x7F80 >> 15, 8);
    // The second flag register covers voices 16 and up, so voice 17 is bit 1.
    EXPECT_EQ(unit.readSpuRegister(kEndFlags + 2) & 2, 0);
    EXPECT_EQ(leftAfter(2), 0);
    EXPECT_EQ(unit.readSpuRegister(kEndFlags + 2) & 2, 2);

    loadLevel(0x3000, 0x4000, 3, 28);
    // A volume of 0x4000 is the most negative one, which turns the tone upside down. The 84
    // samples are spent long before frame 1000, so what is heard then is the repeat.
    start(17, 0x3000, 0xFFFF, 0x4000);
    EXPECT_NEAR(leftAfter(1000), -0x3FC0, 8);
    EXPECT_EQ(unit.readSpuRegister(voiceRegister(17, kRepeatAddress)), 0x3010 / 8);
    unit.setVoiceGain(17, 0x2000);
    EXPECT_NEAR(leftAfter(1), -0x3FC0 / 4, 8);
}

TEST_F(SoundUnit, ABlockAtTheLastAddressWraps)
{
    // Only the header and the first 12 samples fit before the end of sound RAM. The other 8 bytes
    // go to address 0, both when loaded and when played.
    loadLevel(kSoundRamSize - 8, 0x4000, 1, 0);
    start(0, kSoundRamSize - 8);
    EXPECT_NEAR(leftAfter(27), 0x3FC0, 8);
}

TEST_F(SoundUnit, AVolumeSweeps)
{
    loadLevel(0x2000, 0x4000, 1, 0);
    // Bit 15 makes the volume a sweep at the rate in the low bits. Rate 44 adds 7 a frame, about
    // 7000 after 1001 frames, and the tone is at half of full scale.
    start(0, 0x2000, 0x1000, 0x8000 | 11 * 4);
    EXPECT_NEAR(leftAfter(1001), 7000 / 2, 20);
}

TEST_F(SoundUnit, NoiseIsTheShiftRegisterAndOutlivesAnEndBlock)
{
    loadLevel(0x2000, 0, 1, std::nullopt);
    control.setNoiseClock(60);
    control.writeVoiceMask(kNoiseEnable, 1);
    start(0, 0x2000);
    const auto out = render(100);
    u16 level = 0;
    for (size_t frame = 0; frame < 100; ++frame) {
        // The first frames are not compared, but the model still steps through them to keep pace
        // with the unit.
        if (frame > 4) {
            ASSERT_NEAR(out[2 * frame], s16(level), 6) << frame;
        }
        // The new low bit is 1 when an even number of bits 15, 12, 11 and 10 are set, so the
        // register leaves zero by itself: 0, 1, 3, 7. The sample's 28 silent frames end long
        // before the hundred are over.
        level = static_cast<u16>(level << 1 | (std::popcount(level & 0x9C00u) + 1) % 2);
    }
}

TEST_F(SoundUnit, AVoiceBendsThePitchOfTheNext)
{
    loadLevel(0x2000, 0x4000, 1, 0);
    loadLevel(0x3000, 0x4000, 30, std::nullopt);
    control.writeVoiceMask(kPitchModulationEnable, 2);
    // Volume 0 keeps this voice unheard, yet its wave, near half of full scale, still raises the
    // pitch of voice 1 by half. It loops so as to outlast the other.
    start(0, 0x2000, 0x1000, 0);
    start(1, 0x3000);
    // At one and a half times its pitch, 840 samples last 560 frames.
    EXPECT_GT(leftAfter(555), 0);
    EXPECT_EQ(leftAfter(10), 0);
}

TEST_F(SoundUnit, CdInputIsHeardWhileMutedAndTakesWhatFits)
{
    control.write(kControl, 1);
    control.write(kCdVolumeLeft, 0x4000);
    control.write(kCdVolumeRight, -0x8000);
    // The input counts single samples and the result counts stereo frames. Of 100000 frames 88200
    // fit; rendering one then makes room for just one more.
    EXPECT_EQ(unit.pushCdAudio(std::vector<s16>(200000, 1000)), 88200u);
    // Half of 1000 is 500 on the left; the main volume, a hair below full, and rounding down make
    // it 499.
    EXPECT_THAT(render(1), ElementsAre(499, -1000));
    EXPECT_EQ(unit.pushCdAudio(std::vector<s16>(8)), 1u);
    unit.clearCdAudio();
    EXPECT_THAT(render(1), ElementsAre(0, 0));
}

TEST_F(SoundUnit, EveryReverbTypeButTheFirstRingsAndDiesAway)
{
    loadLevel(0x2000, 0x4000, 8, std::nullopt);
    control.writeVoiceMask(kReverbEnable, 1);
    control.enableReverb();
    for (u32 type = 0; type < kReverbTypeCount; ++type) {
        const u32 size = tables.reverbAreaSizes[type];
        // Clears the reverb's area, so that nothing left there by the type before is heard as an
        // echo.
        control.transferToSoundRam(kSoundRamSize - size, Bytes(size));
        control.setReverbMode(type);
        control.setReverbDepth(0x7FFF, 0x7FFF);
        control.setReverbDelay(16);
        control.setReverbFeedback(64);
        start(0, 0x2000);
        // The tone lasts 224 frames, so these 300 take it out of the measurement and what follows
        // is reverb alone.
        render(300);
        const s16 early = std::ranges::max(render(22050));
        render(22050);
        EXPECT_EQ(early > 1000, type != 0) << type << ": " << early;
        EXPECT_LE(std::ranges::max(render(11025)), early / 2) << type;
    }
}

TEST_F(SoundUnit, AnEchoReturnsAfterItsDelay)
{
    loadLevel(0x2000, 0x4000, 1, std::nullopt);
    control.writeVoiceMask(kReverbEnable, 1);
    control.enableReverb();
    control.setReverbMode(8);
    control.setReverbDepth(0x7FFF, 0x7FFF);
    control.setReverbDelay(32);
    start(0, 0x2000);
    render(100);
    // The 100 frames thrown away hold the dry tone, which would otherwise be the loudest; they are
    // added back to the position below.
    const auto out = render(12000);
    // 32 x 4096 / 127 units of four samples at half the rate.
    EXPECT_NEAR(100 + (std::ranges::max_element(out) - out.begin()) / 2, 1032 * 8, 50);

    control.setReverbFeedback(127);
    EXPECT_EQ(unit.readSpuRegister(0x1CE), 0x8100);
}

TEST(SpuReverb, FourLoudCombsClampInsteadOfWrapping)
{
    const auto ram = std::make_unique<SoundRam>();
    // Every sample in RAM reads 0x7F7F. Four combs at nearly full volume sum to about 0x1FDF8,
    // which would wrap to a small negative number in 16 bits.
    ram->fill(0x7F);
    SpuReverb reverb;
    for (const u32 comb : {kComb1Volume, kComb2Volume, kComb3Volume, kComb4Volume})
        reverb.setRegister(comb, 0x7FFF);
    // The all-pass stages only delay, each in its own place, and the combs read ahead of both.
    reverb.setRegister(kAllPass1Pair + 1, 50);
    reverb.setRegister(kAllPass2Pair + 1, 20);
    reverb.setRegister(kAllPass1Offset, 1);
    reverb.setRegister(kAllPass2Offset, 1);
    for (const u32 comb : {kComb1Pair, kComb2Pair, kComb3Pair, kComb4Pair})
        reverb.setRegister(comb + 1, 1000);
    std::array<StereoFrame, 100> frames{};
    reverb.processReverb(frames, *ram, true);
    // The right channel is read because the second register of each pair is the one set above.
    EXPECT_GT(frames.back()[1], 0x7F00);
}

} // namespace
} // namespace corvath::test
