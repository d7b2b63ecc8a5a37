/*
 * Keeps a table of voices in step with the sound driver. Every start goes through one routine that
 * picks a voice, ages the table and fills the entry; a fixed effect then goes straight to the
 * driver, while a positional one waits for the positional update. That update starts a voice whose
 * age is 0 and only moves the pan and volume of an older one. Voices become free when the driver's
 * channel mask no longer shows their effect, or when they are stopped by key. With no driver the
 * bookkeeping still runs.
 */
#include "arena/sound/SkirrowEffectVoices.h"

#include "arena/sound/SkirrowSound.h"
#include "base/Random.h"
#include "kernel/geometry/GteContext.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr u16 kMostAge = 65535;
constexpr s32 kFullVolume = 127;
constexpr s32 kCentrePan = 64;
constexpr s32 kQuietest = 40;
constexpr s32 kFarthest = 12288;
constexpr u8 kSideKey = 0x80;
constexpr s32 kScreenWidth = 320;

// Age counts calls of this routine, not frames: starts, releases and positional updates each add
// one. It stops at 65535, since wrapping to 0 would make an old voice look new.
void ageAll(SkirrowVoices& voices)
{
    for (SkirrowVoice& voice : voices.voices)
        if (voice.age < kMostAge)
            ++voice.age;
}

void freeVoice(SkirrowVoice& voice, s32 index)
{
    // The reset also wipes the channel and mask, so both are rebuilt from the index: voice 2 gets
    // channel 4 and mask 0x3000, two neighbouring bits that no other voice shares.
    voice = {};
    voice.channel = static_cast<u8>(2 * index);
    voice.channelMask = static_cast<u16>(0x0300u << (2 * index));
}

bool positional(const SkirrowVoice& voice)
{
    return voice.placement != SkirrowVoicePlacement::Fixed;
}

/// The game's own order of comparisons, which voice 0 loses when it has only just started.
s32 oldestVoice(const SkirrowVoices& voices)
{
    // The comparisons are strict, so a tie goes to the lower voice: ages 5, 5, 3, 2 give voice 0.
    const auto age = [&](s32 v) { return voices.voices[static_cast<size_t>(v)].age; };
    if (age(3) > age(0) && age(3) > age(1) && age(3) > age(2))
        return 3;
    if (age(2) > age(0) && age(2) > age(1))
        return 2;
    if (age(1) > age(0))
        return 1;
    return age(0) != 0 ? 0 : 3;
}

s32 chooseVoice(const SkirrowVoices& voices, SkirrowVoicePlacement placement)
{
    for (s32 v = 0; v < kSkirrowVoiceCount; ++v) {
        const SkirrowVoice& voice = voices.voices[static_cast<size_t>(v)];
        // A fixed effect may replace another fixed one that still plays, but a positional effect
        // needs an idle voice. With voice 0 playing a fixed effect and voice 1 idle, a fixed start
        // takes 0 and a positional one takes 1.
        const bool taken = placement == SkirrowVoicePlacement::Fixed ? voice.active && positional(voice) : voice.active;
        if (!taken)
            return v;
    }
    return oldestVoice(voices);
}

SkirrowVoice& startVoice(SkirrowVoices& voices, SkirrowVoicePlacement placement, u8 effect, u8 key,
                         const LongVector* point)
{
    SkirrowVoice& voice = voices.voices[static_cast<size_t>(chooseVoice(voices, placement))];
    // Ageing comes before the new voice's age is set to 0 below; the other way round it would
    // stand at 1, and followVoice would not start it.
    ageAll(voices);
    voice.placement = placement;
    voice.sound = kSkirrowEffectBase + effect;
    voice.active = true;
    voice.key = key;
    voice.followed = placement == SkirrowVoicePlacement::FollowingPoint ? point : nullptr;
    // Copied for a followed point too, as followVoice falls back on it when there is no pointer. A
    // fixed effect leaves the old point, which is not read for it.
    if (point != nullptr)
        voice.point = *point;
    voice.age = 0;
    return voice;
}

u8 positionalKey(bool sideFlag, u8 effect)
{
    // The top bit is the side and the low seven the effect: effect 5 gives 0x85 with the flag and
    // 0x05 without, so stopping one side's sound leaves the other's alone.
    return static_cast<u8>((sideFlag ? kSideKey : 0) + (effect & 0x7F));
}

/// The pair that a gear's list names at a position, or none.
const SkirrowSoundPair* pairAt(const std::array<SkirrowSoundPair, kSkirrowSoundPairs>& pairs,
                               const SkirrowSoundList& list, s32 position)
{
    if (position < 0 || position >= kSkirrowSoundPositions)
        return nullptr;
    // A list byte at or beyond the number of pairs means that the position has no sound.
    const u8 entry = list[static_cast<size_t>(position)];
    return entry < kSkirrowSoundPairs ? &pairs[entry] : nullptr;
}

/// Across the 320 pixels of the screen, 0 to 127.
s32 panOf(s32 screenX)
{
    // Points off the screen are held at its edges; x 160 gives 63, as the division drops the half.
    return std::clamp(screenX, 0, kScreenWidth) * kFullVolume / kScreenWidth;
}

/// Nearer the camera is louder, and nothing is quieter than 40.
s32 volumeOf(u16 depth)
{
    // Depth 6144 gives 63. A depth of -100 arrives as 65436, which makes the product negative, and
    // the floor lifts it to 40.
    return std::max((kFarthest - s32{depth}) * kFullVolume / kFarthest, kQuietest);
}

ShortVector lowHalves(const LongVector& v)
{
    // Callers subtract the listener first, so only the offset has to fit 16 bits, not the position
    // on the field.
    return {static_cast<s16>(v.x), static_cast<s16>(v.y), static_cast<s16>(v.z)};
}

void followVoice(SkirrowVoice& voice, SkirrowSound& sound, const GteContext& camera, const LongVector& listener)
{
    // The pointer is read again at each update, which is how a voice keeps up with a moving point.
    const LongVector& point = voice.placement == SkirrowVoicePlacement::FollowingPoint && voice.followed != nullptr
                                  ? *voice.followed
                                  : voice.point;
    const ProjectedVertex seen = projectVertex(camera, lowHalves(point - listener));
    const s32 pan = panOf(seen.x);
    // The depth before clamping, as 16 bits: a point behind the camera is far, not near.
    const s32 volume = volumeOf(static_cast<u16>(seen.view.z));
    if (voice.age == 0) {
        sound.playEffectInSlot(voice.channel, voice.sound, volume, pan);
        return;
    }
    sound.setSlotPan(voice.channel, pan);
    sound.setSlotVolume(voice.channel, volume);
}

} // namespace

void initVoices(SkirrowVoices& voices, SkirrowSound* sound)
{
    for (s32 v = 0; v < kSkirrowVoiceCount; ++v)
        freeVoice(voices.voices[static_cast<size_t>(v)], v);
    voices.sound = sound;
}

void resetVoices(SkirrowVoices& voices)
{
    // The driver is silenced before the table forgets what was playing. Unlike initVoices, this
    // keeps the sound pointer.
    if (voices.sound != nullptr)
        voices.sound->stopAllEffects();
    for (s32 v = 0; v < kSkirrowVoiceCount; ++v)
        freeVoice(voices.voices[static_cast<size_t>(v)], v);
}

void playEffect(SkirrowVoices& voices, u8 effect, u8 key)
{
    if (effect == 0)
        return;
    const SkirrowVoice& voice = startVoice(voices, SkirrowVoicePlacement::Fixed, effect, key, nullptr);
    if (voices.sound != nullptr)
        voices.sound->playEffectInSlot(voice.channel, voice.sound, kFullVolume, kCentrePan);
}

void playEffectAt(SkirrowVoices& voices, bool sideFlag, u8 effect, const LongVector& point,
                  SkirrowVoicePlacement placement)
{
    if (effect == 0)
        return;
    startVoice(voices, placement, effect, positionalKey(sideFlag, effect), &point);
}

void playFromTable(SkirrowVoices& voices, const std::array<SkirrowSoundPair, kSkirrowSoundPairs>& pairs,
                   const SkirrowSoundList& list, bool sideFlag, s32 position, const LongVector& point,
                   SkirrowVoicePlacement placement, u32& seed)
{
    // The draw is made even if the chosen position turns out to have no pair, and it advances the
    // caller's seed. A draw of 8 gives position 3.
    if (position == 0)
        position = nextRandom(seed) % 6 + 1;
    const SkirrowSoundPair* pair = pairAt(pairs, list, position);
    if (pair == nullptr)
        return;
    for (const u8 effect : *pair)
        playEffectAt(voices, sideFlag, effect, point, placement);
}

void stopFromTable(SkirrowVoices& voices, const std::array<SkirrowSoundPair, kSkirrowSoundPairs>& pairs,
                   const SkirrowSoundList& list, bool sideFlag, s32 position)
{
    // Position 0 reads the list's own entry 0 here and draws nothing, so a sound started by a
    // random pick is not found through it.
    const SkirrowSoundPair* pair = pairAt(pairs, list, position);
    if (pair == nullptr)
        return;
    for (const u8 effect : *pair) {
        if (effect == 0)
            continue;
        // The search goes on after a match, because several voices can carry the same key.
        for (s32 v = 0; v < kSkirrowVoiceCount; ++v) {
            SkirrowVoice& voice = voices.voices[static_cast<size_t>(v)];
            if (!voice.active || voice.key != positionalKey(sideFlag, effect))
                continue;
            if (voices.sound != nullptr)
                voices.sound->stopSlot(voice.channel);
            voice.active = false;
        }
    }
}

void releaseFinishedVoices(SkirrowVoices& voices)
{
    // One channel still playing is enough to keep a voice. The mask limits the test to its own
    // pair, so the same effect playing elsewhere does not hold it. A positional voice that has not
    // been started yet looks finished here, so its update has to come first.
    for (SkirrowVoice& voice : voices.voices)
        if (voice.active && voices.sound != nullptr &&
            (voices.sound->effectVoiceMask(voice.sound) & voice.channelMask) == 0)
            voice.active = false;
    ageAll(voices);
}

void updatePositionalVoices(SkirrowVoices& voices, const GteContext& camera, const LongVector& listener)
{
    if (voices.sound != nullptr)
        for (SkirrowVoice& voice : voices.voices)
            if (voice.active && positional(voice))
                followVoice(voice, *voices.sound, camera, listener);
    // Ageing follows the loop, so that a voice at age 0 is started before it grows older.
    ageAll(voices);
}

} // namespace corvath
