/*
 * Runs the sound driver over short made-up songs and effects and checks what comes out: rendered
 * samples, measured frequencies, voice registers and the driver's state. A typical test starts a
 * stream through the rig, then moves time on with tick, which calls the driver alone, or render,
 * which makes frames and ticks the driver on the way. Both act on one core, so an expectation
 * depends on all the frames and ticks spent before it, those of frequency included.
 */
#include "SoundRig.h"

#include "sound/AudioPump.h"
#include "sound/WaveAudio.h"

#include <thread>

namespace corvath::test {
namespace {

struct Driver : testing::Test, SoundRig {
    BankSlot* load(u16 id, s32 address = 0)
    {
        return driver.loadBank(require(parseInstrumentBank(sineBank(id, address))));
    }

    // Uses the rig's play for a whole sequence, which neither sets the tempo nor ticks ahead. The
    // first render therefore begins at the audio's first sample. `song` stays null, so callers
    // need the player returned here.
    SongPlayer& playReplaced(WaveAudio audio, const Track& track = drone(60))
    {
        SongSequence sequence = require(parseSmds(sample::writeSong({.tracks = {Track(), track}})));
        sequence.replacement = std::make_shared<WaveAudio>(std::move(audio));
        return play(std::move(sequence));
    }
};

TEST_F(Driver, TicksJustUnder240TimesASecond)
{
    // A tick is 88,205 / 480, about 183.76 frames. It falls due within the 184th frame and shows
    // in the count once the 185th is rendered.
    render(184);
    EXPECT_EQ(driver.state().tickCount, 0u);
    render(1);
    EXPECT_EQ(driver.state().tickCount, 1u);
    // 480 ticks are 88,205 frames; at 240 a second they would be 88,200.
    render(88205 - 185);
    EXPECT_EQ(driver.state().tickCount, 479u);
    render(1);
    EXPECT_EQ(driver.state().tickCount, 480u);
}

TEST(Pitch, ANoteSoundsAtTheFrequencyOfItsNumber)
{
    for (const u32 note : {36, 57, 60, 67, 83}) {
        SoundRig rig;
        rig.play(drone(note));
        EXPECT_NEAR(rig.frequency() / (525 * std::exp2((note - 60.0) / 12)), 1, 0.001) << note;
    }
    EXPECT_EQ(driverTables().pitchFromTables(96 << 8, true), 0x3FFF);
    EXPECT_EQ(driverTables().pitchFromTables(84 << 8, false), 0);
}

TEST_F(Driver, AnEffectTakesAVoiceFromASongAndGivesItBack)
{
    addEffects({{{Track().note(72, 24).end()}}});
    const SoundChannel& track = play(Track().op(Op::LoopPoint).note(60, 100).end(), 16);
    EXPECT_NEAR(frequency(2000), 525, 1);

    driver.playEffectInSlot(0, 0);
    EXPECT_NEAR(frequency(), 1050, 1);
    EXPECT_EQ(driver.voiceGroup(16), VolumeGroup::Effects);

    render(4000);
    EXPECT_EQ(driver.effectVoiceMask(kAnyEffect), 0u);
    EXPECT_NEAR(frequency(), 525, 1);
    EXPECT_EQ(driver.state().voices.owner(16), &track);
    EXPECT_EQ(driver.voiceGroup(16), VolumeGroup::Music);
}

TEST_F(Driver, EffectsFillThreePairsAndThenTakeTheOldestOrdinaryOne)
{
    const EffectFile& file = addEffects(std::vector<sample::Effect>(5, {{drone(60), drone(64)}}));
    EXPECT_FALSE(driver.addEffectFile(file));
    driver.playEffectOnPair12(0);
    // Effect 0 holds channels 12 and 13, so 1 and 2 fill the other two pairs and 3 has to take
    // one. It gets that of effect 1; effect 0 is older but was placed by playEffectOnPair12.
    for (const EffectReference effect : {1, 2, 3}) {
        tick();
        driver.playEffect(effect);
    }
    driver.playEffect(2);
    driver.playEffectOnLastSlot(4);
    driver.playEffectInSlot(16, 1);
    const auto masks = {driver.effectVoiceMask(0), driver.effectVoiceMask(1), driver.effectVoiceMask(2),
                        driver.effectVoiceMask(3), driver.effectVoiceMask(4)};
    EXPECT_THAT(masks, ElementsAre(0x3000, 0, 0x300, 0xC00, 0xC000));

    // Slot n is channel n + 8 here and voice n + 16. The pan given to slot 0 also reaches voice
    // 17, its partner, and stopping slot 7 frees channels 14 and 15 together: 0xFF00 becomes
    // 0x3F00.
    driver.fadeSlotVolume(1, 10, 2);
    driver.setSlotPan(0, 0);
    tick(20);
    EXPECT_EQ(driver.state().effects.channels()[9].velocity, 10 << 8);
    EXPECT_EQ(read(spu::voiceRegister(17, spu::kVolumeRight)), 0);
    driver.stopEffectSlot(7);
    EXPECT_EQ(driver.effectVoiceMask(kAnyEffect), 0x3F00u);
}

TEST_F(Driver, RemovingAnEffectFileStopsASongThatJumpedIntoIt)
{
    const EffectFile& file = addEffects({{{Track().op(Op::SlideVolume, 0, 0).note(72, 200).end()}}});
    const SoundChannel& track = play(Track().op(Op::JumpToEffect, 0, 0, 0));
    EXPECT_TRUE(track.isActive());
    // The track is now reading commands out of the effect file, so it has to end with the file.
    driver.removeEffectFile(file);
    EXPECT_FALSE(track.isActive());
}

TEST_F(Driver, EachVolumeSettingScalesItsOwnVoices)
{
    driver.loadBankFlagged(require(parseInstrumentBank(sineBank(1))));
    addEffects({{{drone(60)}}}, 0, 1);
    driver.playEffect(0);
    const auto peak = [&](SoundVolumes volumes) {
        core.setVolumes(volumes);
        return double(std::ranges::max(render(2000)));
    };
    const double full = peak({});
    // The flagged bank puts the effect in the voices group: the music and effects settings leave
    // it alone, and 200 counts as 100. A setting works by its square, so 50 gives 0.5 * 0.5 = 0.25
    // and 75 gives 0.5625.
    EXPECT_NEAR(peak({.music = 0, .effects = -5, .voices = 200}) / full, 1, 0.01);
    EXPECT_NEAR(peak({.voices = 50}) / full, 0.25, 0.01);
    EXPECT_NEAR(peak({.master = 75}) / full, 0.5625, 0.01);
}

TEST_F(Driver, ASongFadedToZeroStopsAndCarriesOnWhenRaised)
{
    play(drone(60));
    driver.setSongVolume(*song, 0, 10);
    render(4000);
    EXPECT_FALSE(song->playing);
    EXPECT_EQ(std::ranges::max(render(500)), 0);
    driver.setSongVolume(*song, 127, 10);
    EXPECT_NEAR(frequency(), 525, 1);

    driver.setSongTrackMask(*song, 2);
    EXPECT_EQ(frequency(), 0);
    driver.setSongTrackMask(*song, 0);
    driver.setSongTranspose(*song, -12, 4);
    EXPECT_NEAR(frequency(), 262.5, 1);
}

TEST_F(Driver, AResumedSongFindsItsBankWhereItNowIs)
{
    play(drone(60));
    driver.stopSong(*song);
    // The song has to look its bank up again on resuming, as the address it played from before is
    // no longer the bank's. The start register counts in units of 8 bytes.
    driver.unloadBank(*driver.findBank(0));
    load(0, 0x20000);
    driver.resumeSong(*song, 127, 0);
    EXPECT_NEAR(frequency(), 525, 1);
    EXPECT_EQ(read(spu::kStartAddress), 0x20000 / 8);
}

TEST_F(Driver, PauseSilencesAndResumeCarriesOn)
{
    const SoundChannel& track = play(drone(60));
    render(1000);
    driver.pause();
    const u16 wait = track.wait;
    EXPECT_THAT(render(1000), testing::Each(0));
    EXPECT_EQ(track.wait, wait);
    driver.resume();
    EXPECT_NEAR(frequency(), 525, 1);
}

TEST_F(Driver, OutputModesShapeTheVolumes)
{
    play(Track().op(Op::Pan, 0).op(Op::ReverbSettings, 1, 0, 0).velocity(127).note(60, 200).end());
    tick(2);
    EXPECT_THAT((std::array{read(0), read(2)}), ElementsAre(15876, 0));
    driver.setOutputMode(OutputMode::Mono);
    tick(2);
    EXPECT_THAT((std::array{read(0), read(2)}), ElementsAre(11251, 11251));
    // 0x4001 is -0x3FFF in the 15 bits of the right main volume, 0x8000 - 0x3FFF. The reverb pair
    // is 16 bits wide, so 0xFF00 is -0x100.
    driver.setOutputMode(OutputMode::RightInverted);
    driver.setCdVolume(0x3FFF, 4);
    tick(4);
    EXPECT_THAT((std::array{read(0x180), read(0x182), read(0x184), read(0x186), read(0x1B0)}),
                ElementsAre(0x3FFF, 0x4001, 0xFF00, 0x100, 0x5FFF));
}

TEST_F(Driver, BanksTakeTheLowestGapUntilTheBlocksRunOut)
{
    EXPECT_EQ(driver.findBank(0)->address, 0x1010u);
    EXPECT_EQ(driver.loadBankOnce(require(parseInstrumentBank(sineBank(0)))), nullptr);
    EXPECT_NE(load(1, 0x20000), nullptr);
    EXPECT_EQ(load(2, 0x20008), nullptr);
    EXPECT_EQ(load(2, 0x11FF8), nullptr);
    for (u16 id = 2; id < 9; ++id)
        EXPECT_NE(load(id), nullptr);
    EXPECT_EQ(load(9), nullptr);

    const u32 freed = driver.findBank(4)->address;
    driver.unloadBank(*driver.findBank(4));
    EXPECT_EQ(load(9)->address, freed);
}

TEST_F(Driver, AReverbThatCollidesWithABankIsSwitchedOffAndSparesTheBank)
{
    // The rig's play gives the song reverb type 7, whose work area ends at the top of sound RAM.
    // The bank is put right at the start of that area.
    load(1, static_cast<s32>(kSoundRamSize - driverTables().reverbAreaSizes[7]));
    play(Track().op(Op::BankAndInstrument, 1, 0).note(60, 250).end());
    EXPECT_EQ(driver.state().output.reverb().type, 0);
    EXPECT_NEAR(frequency(), 525, 1);
}

TEST_F(Driver, AReplacementFollowsItsSongAndLoops)
{
    SongPlayer& player = playReplaced({22050, 1, {0, 100, 200, 300}, 2, 4, true});
    const auto left = [&](size_t frames) {
        std::vector<s16> out = render(frames);
        std::erase_if(out, [n = 0](s16) mutable { return n++ % 2; });
        return out;
    };
    // At 22,050 Hz every second frame falls midway between two samples. After 300, the last, the
    // loop goes back to sample 2, so 250 lies between 300 and 200.
    EXPECT_THAT(left(10), ElementsAre(0, 50, 100, 150, 200, 250, 300, 250, 200, 250));
    // 512 is twice the normal 256, so each frame now moves one whole sample. Twelve semitones up
    // make it two, the loop's length, and the position then stays on 200.
    driver.setSongTempoScale(player, 512, 0);
    EXPECT_THAT(left(3), ElementsAre(300, 200, 300));
    driver.setSongTranspose(player, 12, 0);
    driver.setSongPan(player, 32, 0);
    EXPECT_THAT(render(2), ElementsAre(100, 200, 100, 200));
    EXPECT_LE(std::ranges::max(render(4000)), 300) << "the sequence is not heard";
    driver.setSongTrackMask(player, 1);
    EXPECT_GT(std::ranges::max(render(4000)), 1000);
}

TEST_F(Driver, AReplacementWithoutALoopOutlastsItsSequence)
{
    // 10,000 values in two channels are 5,000 frames, so the first render ends on the audio's last
    // frame, long after the two-tick note.
    const SongPlayer& player = playReplaced({44100, 2, std::vector<s16>(10000, 77)}, Track().note(60, 2).end());
    EXPECT_EQ(render(5000).back(), 77);
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(render(1).back(), 0);
}

TEST(AudioPump, CarriesTheFractionAndRendersInChunks)
{
    struct Counter : SoundCore {
        using SoundCore::SoundCore;
        void render(std::span<s16> out) override { frames.push_back(out.size() / 2); }
        std::vector<size_t> frames;
    } core(driverTables());
    AudioPump pump(core);
    // 1/120 s is 367.5 frames, and the half left over makes the second such call 368. A negative
    // or NaN time adds nothing and keeps the half. 0.05 s is 2,205 frames: 1024 + 1024 + 157.
    for (const double seconds : {1 / 120.0, -1.0, std::nan(""), 1 / 120.0, 0.05})
        pump.pump(seconds);
    EXPECT_THAT(core.frames, ElementsAre(367, 368, 1024, 1024, 157));
}

TEST_F(Driver, OneThreadRendersWhileAnotherCallsTheDriver)
{
    addEffects({{{drone(60), drone(64)}}});
    play(drone(60));
    std::atomic<bool> done = false;
    std::thread audio([&] {
        for (int n = 0; n < 100; ++n)
            render(512);
        done = true;
    });
    // The rig's own driver reference takes no lock, so this thread locks afresh for every call.
    // Each lock ends with its statement, which lets the audio thread in between.
    for (s32 n = 0; !done; ++n, std::this_thread::yield()) {
        lockSoundDriver(core)->playEffect(0);
        lockSoundDriver(core)->playSong(*song, 127, n % 3);
        lockSoundDriver(core).spu->pushCdAudio(std::array<s16, 2>{});
        core.setVolumes({.music = 50 + n % 50});
    }
    audio.join();
    lockSoundDriver(core)->stopAllEffects();
    EXPECT_NEAR(frequency(), 525, 1);
}

} // namespace
} // namespace corvath::test
