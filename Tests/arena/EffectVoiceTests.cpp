/*
 * Checks how the four effect voices are handed out, placed and freed, using a sound that only
 * records what it is asked. Fixed effects reach the sound within the call that plays them;
 * positional ones sit in a voice until updatePositionalVoices works out pan and volume from the
 * camera. Each voice owns two neighbouring channels, and the mask of playing channels decides when
 * releaseFinishedVoices may free it.
 */
#include "Formats/DriverTableMaker.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/sound/SkirrowSound.h"
#include "kernel/geometry/GteContext.h"
#include "sound/SoundCore.h"
#include "sound/driver/EffectFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvath {
namespace {

// Built on first use and kept to the end of the program, so the SoundCore of each test can refer
// to the same tables.
const DriverTables& tables()
{
    static const DriverTables made = sample::makeDriverTables();
    return made;
}

/// Records what the voices ask of the sound instead of playing it; every effect plays for as long as it is told.
class HeardSound final : public SkirrowSound {
public:
    explicit HeardSound(SoundCore& core) : SkirrowSound(core, effects_, nullptr) {}

    struct Start {
        s32 slot;
        u32 effect;
        s32 volume, pan;
        bool operator==(const Start&) const = default;
    };

    void playEffectInSlot(s32 slot, u32 effect, s32 volume, s32 pan) override
    {
        starts.push_back({slot, effect, volume, pan});
        // A slot covers two channels, whose bits start at bit 8: slot 0 gives 0x0300 and slot 6
        // gives 0xC000, the same values the voices keep as their channel masks. stopSlot clears
        // the same pair.
        playingMask |= 3u << (8 + slot);
    }
    void setSlotPan(s32 slot, s32 pan) override { pans.push_back({slot, pan}); }
    void setSlotVolume(s32 slot, s32 volume) override { volumes.push_back({slot, volume}); }
    void stopSlot(s32 slot) override
    {
        stops.push_back(slot);
        playingMask &= ~(3u << (8 + slot));
    }
    void stopAllEffects() override { ++stoppedAll; }
    // Answers with the whole mask whatever is asked, so a voice counts as playing until its own
    // two bits are cleared.
    u32 effectVoiceMask(u32) override { return playingMask; }

    std::vector<Start> starts;
    std::vector<std::pair<s32, s32>> pans, volumes;
    std::vector<s32> stops;
    s32 stoppedAll = 0;
    u32 playingMask = 0;

private:
    EffectFile effects_;
};

struct EffectVoices : testing::Test {
    EffectVoices() { initVoices(voices, &sound); }

    // The core comes first because the sound is built on it, and the voices are then initialised
    // with a pointer to the sound.
    SoundCore core{tables()};
    HeardSound sound{core};
    SkirrowVoices voices;
    LongVector point{100, 0, 200};
};

TEST_F(EffectVoices, AFixedEffectStartsAtOnceAtFullVolumeAndCentrePan)
{
    // Effect 0 is silence: it must neither reach the sound nor occupy a voice.
    playEffect(voices, 0, 7);
    EXPECT_TRUE(sound.starts.empty());
    EXPECT_FALSE(voices.voices[0].active);

    playEffect(voices, 30, 7);
    ASSERT_EQ(sound.starts.size(), 1u);
    EXPECT_EQ(sound.starts[0], (HeardSound::Start{0, 0x6001E, 127, 64}));
    EXPECT_EQ(voices.voices[0].key, 7);
    EXPECT_EQ(voices.voices[0].channelMask, 0x0300);
    EXPECT_EQ(voices.voices[3].channel, 6);
    EXPECT_EQ(voices.voices[3].channelMask, 0xC000);
}

TEST_F(EffectVoices, AFifthPositionalEffectTakesTheVoiceThatHasPlayedLongest)
{
    for (u8 effect = 1; effect <= 4; ++effect)
        playEffectAt(voices, false, effect, point, SkirrowVoicePlacement::AtPoint);
    EXPECT_TRUE(sound.starts.empty()) << "a positional voice waits for the next update";
    playEffectAt(voices, true, 5, point, SkirrowVoicePlacement::AtPoint);
    EXPECT_EQ(voices.voices[0].sound, 0x60005u);
    // The key holds the effect number with 0x80 added for the side passed as true: 0x80 + 5 =
    // 0x85.
    EXPECT_EQ(voices.voices[0].key, 0x85);
    EXPECT_EQ(voices.voices[1].sound, 0x60002u);
}

TEST_F(EffectVoices, AFixedEffectLeavesPositionalOnesWhileAVoiceIsFree)
{
    for (u8 effect = 1; effect <= 3; ++effect)
        playEffectAt(voices, false, effect, point, SkirrowVoicePlacement::AtPoint);
    // Effect 9 takes the last free voice. Effect 10 then finds none free and replaces 9, not one
    // of the three older positional effects.
    playEffect(voices, 9, 0);
    playEffect(voices, 10, 0);
    EXPECT_EQ(voices.voices[3].sound, 0x6000Au) << "the fixed voice is taken again";
    for (s32 v = 0; v < 3; ++v)
        EXPECT_EQ(voices.voices[static_cast<size_t>(v)].sound, 0x60001u + static_cast<u32>(v));
}

// Volume falls from 127 at the listener to 40 at a depth of 12,288 and beyond, behind the camera included; pan
// follows the screen's x.
TEST_F(EffectVoices, APositionalVoiceTakesPanAndVolumeFromTheScreen)
{
    GteContext camera;
    camera.rotation = kIdentityMatrix;
    camera.offsetX = 160 << 16;
    camera.offsetY = 112 << 16;
    camera.projection = 256;
    const LongVector listener{1000, 0, 1000};
    const LongVector ahead{1000, 0, 1000 + 6144};
    const LongVector behind{1000, 0, 1000 - 3000};
    // A following voice reads this point again at each update, so it has to outlive the voice. An
    // AtPoint voice has no such need to see later changes.
    LongVector followed{1000 + 6144, 0, 1000 + 6144};

    // One a frame: a voice starts at the update that finds it new.
    playEffectAt(voices, false, 12, ahead, SkirrowVoicePlacement::AtPoint);
    updatePositionalVoices(voices, camera, listener);
    playEffectAt(voices, false, 13, behind, SkirrowVoicePlacement::AtPoint);
    updatePositionalVoices(voices, camera, listener);
    playEffectAt(voices, false, 14, followed, SkirrowVoicePlacement::FollowingPoint);
    updatePositionalVoices(voices, camera, listener);
    ASSERT_EQ(sound.starts.size(), 3u);
    // A point straight ahead gets pan 63, one less than the 64 a fixed effect is given.
    EXPECT_EQ(sound.starts[0], (HeardSound::Start{0, 0x6000C, 63, 63}));
    EXPECT_EQ(sound.starts[1].volume, 40);
    // At x 6,144 and depth 6,144 the point lies far right of the screen.
    EXPECT_EQ(sound.starts[2], (HeardSound::Start{4, 0x6000E, 63, 127}));

    // Emptied so that the counts below belong to a single update, which sends a pan for each of
    // the three voices and starts none again.
    sound.pans.clear();
    sound.volumes.clear();
    followed.x = listener.x;
    updatePositionalVoices(voices, camera, listener);
    EXPECT_EQ(sound.starts.size(), 3u);
    ASSERT_EQ(sound.pans.size(), 3u);
    EXPECT_EQ(sound.pans[2], (std::pair<s32, s32>{4, 63}));
    EXPECT_EQ(sound.volumes[1], (std::pair<s32, s32>{2, 40}));
}

TEST_F(EffectVoices, StoppingByTableMatchesTheSideAndFinishedVoicesAreFreed)
{
    // The list turns a position into the index of a pair, and both effects of the pair are played.
    // Position 9 leads to pair 3, effects 21 and 22; position 2 names no pair and plays nothing.
    std::array<SkirrowSoundPair, kSkirrowSoundPairs> pairs{};
    pairs[3] = {21, 22};
    pairs[4] = {0, 0};
    SkirrowSoundList list{};
    list.fill(kSkirrowNone);
    list[1] = 4;
    list[9] = 3;
    u32 seed = 0;

    playFromTable(voices, pairs, list, true, 9, point, SkirrowVoicePlacement::FollowingPoint, seed);
    playFromTable(voices, pairs, list, false, 9, point, SkirrowVoicePlacement::FollowingPoint, seed);
    playFromTable(voices, pairs, list, false, 2, point, SkirrowVoicePlacement::FollowingPoint, seed);
    // No update has run, so the sound has not started these voices. Starting them by hand sets
    // their channel bits, without which they would count as finished.
    for (SkirrowVoice& voice : voices.voices)
        sound.playEffectInSlot(voice.channel, voice.sound, 127, 64);
    EXPECT_EQ(seed, 0u);
    EXPECT_EQ(voices.voices[0].key, 0x80 + 21);
    EXPECT_EQ(voices.voices[1].key, 0x80 + 22);
    EXPECT_EQ(voices.voices[2].key, 21);
    EXPECT_EQ(voices.voices[3].key, 22);

    // Position 0 draws one of positions 1 to 6; only 1 names a pair here, of two silent effects.
    playFromTable(voices, pairs, list, false, 0, point, SkirrowVoicePlacement::FollowingPoint, seed);
    EXPECT_NE(seed, 0u);

    stopFromTable(voices, pairs, list, true, 9);
    EXPECT_EQ(sound.stops, (std::vector<s32>{0, 2}));
    EXPECT_FALSE(voices.voices[0].active);
    EXPECT_FALSE(voices.voices[1].active);
    EXPECT_TRUE(voices.voices[2].active);

    // The stops cleared the bits of slots 0 and 2 only, leaving 0xF000 for the other side's
    // voices, so this call must not free them.
    releaseFinishedVoices(voices);
    EXPECT_TRUE(voices.voices[2].active);
    sound.playingMask = 0;
    releaseFinishedVoices(voices);
    EXPECT_FALSE(voices.voices[2].active);

    resetVoices(voices);
    EXPECT_EQ(sound.stoppedAll, 1);
    EXPECT_EQ(voices.voices[3].age, 0);
}

} // namespace
} // namespace corvath
