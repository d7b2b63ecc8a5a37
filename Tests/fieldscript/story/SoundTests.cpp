/*
 * Checks which calls the sound and music instructions make on the services behind them, and when
 * they hold the script. Each test enters the field first and then links its mock, so that the mock
 * sees what the lines do and not what entering the map does. The mocks' plain fields stand for the
 * state of the sound hardware and the song, and tests change them between runs of the scripts.
 */
#include "Scene.h"
#include "sound/FieldMusicService.h"
#include "sound/GameSoundService.h"

namespace corvath::test {

namespace {

using testing::Return;

struct MockEffects : GameSoundService {
    MOCK_METHOD(void, stopEffectSlot, (s32), (override));
    MOCK_METHOD(void, playEffectInSlotWith, (s32, s32, s32, s32), (override));
    MOCK_METHOD(void, setSlotVolume, (s32, s32), (override));
    MOCK_METHOD(void, setSlotPan, (s32, s32), (override));
    MOCK_METHOD(void, fadeSlotVolume, (s32, s32, s32), (override));
    MOCK_METHOD(bool, readExtraBank, (s32, s32), (override));
    MOCK_METHOD(bool, loadHeldBank, (), (override));
    u32 effectVoices() const override { return voices; }
    void pause() override {}
    void resume() override {}

    u32 voices = 0;
};

struct MockMusic : FieldMusicService {
    MOCK_METHOD(void, setSongVolume, (s32, s32), (override));
    MOCK_METHOD(void, setSongTranspose, (s32, s32), (override));
    MOCK_METHOD(void, setSongTempoScale, (s32, s32), (override));
    MOCK_METHOD(void, setSongPan, (s32, s32), (override));
    MOCK_METHOD(void, setSongTrackMask, (s32), (override));
    void setSilentStart(s32, bool) override {}
    void changeSong(s32) override {}
    bool isStartPending() const override { return false; }
    bool requestSong(s32) override { return true; }
    void enterField(bool) override {}
    Outcome startRequested() override { return {}; }
    s32 requestedSong() const override { return song; }
    bool isPlaying() const override { return playing; }

    // With 255 no song is on its way, so a volume change is dropped; with a song requested but not
    // yet playing, the instruction waits.
    s32 song = 255;
    bool playing = false;
};

} // namespace

TEST(SoundEffectInstructions, WorkOnTheirChannelsVoicePair)
{
    // A channel's slot is twice its number: 7 gives 14 and 5 gives 10. Channel 10 lands on slot 4
    // like channel 2, and 129 on slot 2 like channel 1. The volume for channel 12 and the load
    // with #2 make no call, which the strict mock enforces.
    Scene scene(R"(
        PlaySound #0
        PlaySoundOnChannel #9 #10
        PlaySoundEx #0 #20 #100 #7
        SetSoundChannelVolume #50 #129
        SetSoundChannelVolume #50 #12
        SetSoundChannelPan #10 #0
        FadeSoundChannel #0 #5 #30
        LoadSoundBank 0 #3 #5
        LoadSoundBank 0 #3 #0x85
        LoadSoundBank 0 #2 #5
        LoadSoundBank 1
        WaitSoundChannels #0x0C)");
    ASSERT_OK(scene.begin());
    testing::StrictMock<MockEffects> effects;
    scene.state().links.soundService = &effects;
    scene.kernel.notices.strict = false;
    const testing::InSequence inOrder;
    EXPECT_CALL(effects, stopEffectSlot(6));
    EXPECT_CALL(effects, stopEffectSlot(4));
    EXPECT_CALL(effects, playEffectInSlotWith(4, 9, 127, 64));
    EXPECT_CALL(effects, stopEffectSlot(14));
    EXPECT_CALL(effects, playEffectInSlotWith(14, 0, 100, 20));
    EXPECT_CALL(effects, setSlotVolume(2, 50));
    EXPECT_CALL(effects, setSlotPan(0, 10));
    EXPECT_CALL(effects, fadeSlotVolume(10, 0, 30));
    // A mocked bool is false unless told otherwise, and false from a bank call stops the field.
    EXPECT_CALL(effects, readExtraBank(28, 7)).WillOnce(Return(true));
    EXPECT_CALL(effects, readExtraBank(45, 36)).WillOnce(Return(true));
    EXPECT_CALL(effects, loadHeldBank()).WillOnce(Return(true));

    // Mask 0x0C names channels 2 and 3. Voice 11 counts as theirs and holds the script; voice 12
    // does not.
    effects.voices = 1 << 11;
    ASSERT_OK(scene.runScripts());
    EXPECT_FALSE(scene.ended());
    effects.voices = 1 << 12;
    ASSERT_OK(scene.runScripts());
    EXPECT_TRUE(scene.ended());
}

TEST(SoundEffectInstructions, StopTheFieldWhenTheBankCannotBeReadOrLoaded)
{
    const std::pair<const char*, const char*> cases[] = {
        {"LoadSoundBank 0 #3 #0x85", "sound bank file 45/36 cannot be read"},
        {"LoadSoundBank 1", "no sound bank was read for the upload, or it does not fit in sound RAM"},
    };
    for (const auto& [lines, sentence] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.begin());
        // Left without expectations, the bank calls return false, which is the failure wanted
        // here.
        testing::NiceMock<MockEffects> effects;
        scene.state().links.soundService = &effects;
        EXPECT_THAT(scene.runScripts().error(), testing::EndsWith(sentence)) << lines;
    }
}

TEST(MusicInstructions, WaitForASongThatIsStillToCome)
{
    Scene scene("MusicVolume #1 #1\nMusicVolume #90 #30\nMusicPitch #-2 #4\nMusicTempo #5 #6\nMusicPan #-7 #8\n"
                "MusicMuteTracks #3");
    ASSERT_OK(scene.begin());
    testing::StrictMock<MockMusic> music;
    scene.state().links.music = &music;
    // This one tick uses up the first line while no song is requested, so its volume of 1 must
    // never reach the mock. The next line then meets song 4 and waits until it plays.
    ASSERT_OK(scene.runScripts(1));
    music.song = 4;
    ASSERT_OK(scene.runScripts());

    music.playing = true;
    EXPECT_CALL(music, setSongVolume(90, 30));
    EXPECT_CALL(music, setSongTranspose(-2, 4));
    EXPECT_CALL(music, setSongTempoScale(5, 6));
    EXPECT_CALL(music, setSongPan(-7, 8));
    EXPECT_CALL(music, setSongTrackMask(3));
    ASSERT_OK(scene.runScripts());
}

} // namespace corvath::test
