// The effect files that are registered, and the eight pairs of channels on which their effects play.
#include "sound/driver/EffectFile.h"
#include "sound/driver/SoundDriverState.h"

#include <algorithm>
#include <span>

namespace corvath {

namespace {

/// A pair is named by its first channel. These are the ones that `playEffect` chooses among, in its order.
constexpr std::array<u32, 3> kSharedPairs{12, 10, 8};
// The highest pair that startEffect accepts, channels 14 and 15. choosePair does not offer it, so
// an effect gets here through slots 6 and 7 or playEffectOnLastSlot.
constexpr u32 kLastPair = 14;

// Drops the slot's low bit and flips bit 3, so slots 0 to 7 use channels 8 to 15 and slots 8 to 15
// use channels 0 to 7. Slot 5 gives 4 ^ 8 = 12. Slot 16 gives 24, which startEffect refuses.
u32 pairOfSlot(s32 slot)
{
    return (slot & 0xFE) ^ 8;
}

// Moves a byte into the high half of a 16-bit level: 0x40 becomes 0x4000.
s16 levelOf(s32 byte)
{
    return wrap16(byte << 8);
}

/// The active channels that pass `test`, each tested only when the walk reaches it, so that what was done to those
/// before counts. Written out, as `std::views::filter` is not built by every compiler that builds the rest.
template <typename Test>
struct ActiveChannels {
    struct End {};
    struct Walk {
        // The range must outlive its walks. A range-based for over a by-value parameter sees to
        // that.
        const ActiveChannels* range;
        size_t at;

        SoundChannel& operator*() const { return range->channels[at]; }
        Walk& operator++() { return ++at, skip(); }
        bool operator==(End) const { return at == range->channels.size(); }
        // Stays where it is if the current channel passes, so begin can call it at 0 and ++ must
        // step before calling it.
        Walk& skip()
        {
            // The order matters: the bound guards the read, and the test sees active channels
            // only.
            while (at < range->channels.size() && !(range->channels[at].isActive() && range->test(range->channels[at])))
                ++at;
            return *this;
        }
    };

    // A view of the driver's own channels, so copying the range copies no channel, and changes
    // made through it reach the driver.
    std::span<SoundChannel> channels;
    Test test;

    Walk begin() const { return Walk{this, 0}.skip(); }
    End end() const { return {}; }
};

template <typename Test>
ActiveChannels<Test> activeEffectChannels(SoundDriverState& driver, Test test)
{
    return {driver.effects.channels(), test};
}

// The effect is captured by value because the range is walked after this function has returned.
auto channelsPlaying(SoundDriverState& driver, EffectReference effect)
{
    return activeEffectChannels(driver, [effect](const SoundChannel& channel) { return channel.effect == effect; });
}

auto channelsOfSlot(SoundDriverState& driver, s32 slot)
{
    // Clearing the index's low bit matches both halves of a pair: 12 and 13 both compare as 12.
    return activeEffectChannels(
        driver, [slot](const SoundChannel& channel) { return (channel.index & ~1u) == pairOfSlot(slot); });
}

// Accepts a filtered range as well as a plain span, which stopAllEffects passes.
void stopChannels(SoundDriverState& driver, auto channels)
{
    for (SoundChannel& channel : channels)
        stopChannel(driver, driver.effects, channel);
}

void setLevel(auto channels, s16 SoundChannel::*level, s32 byte)
{
    for (SoundChannel& channel : channels) {
        channel.*level = levelOf(byte);
        channel.requests = ChannelRequest::Volume;
    }
}

// Gives each channel a step per tick, a tick count and the target. From 0x4000 to byte 0x20 in 16
// ticks, the step is (8192 - 16384) / 16 = -512.
void fadeVelocity(auto channels, s32 volume, s32 ticks)
{
    const s16 target = levelOf(volume);
    // No ticks becomes a slide of one tick, which also keeps the division below from dividing by
    // zero.
    const s32 count = ticks == 0 ? 1 : ticks;
    for (SoundChannel& channel : channels) {
        if (channel.velocity == target)
            continue;
        // The division truncates, so the steps alone can fall short: 256 over 3 ticks is 85 each,
        // 255 in all. The exact target is therefore stored beside them.
        channel.velocitySlide = {(target - channel.velocity) / count, static_cast<u16>(count), target};
        channel.slides.set(ChannelSlide::VelocitySlide);
    }
}

/// A free pair, else the oldest ordinary effect's, else the oldest of all.
u32 choosePair(const SongPlayer& effects)
{
    const auto& channels = effects.allChannels;
    for (const u32 pair : kSharedPairs) {
        // Both halves must be free, since startEffect takes over both.
        if (!channels[pair].isActive() && !channels[pair + 1].isActive())
            return pair;
    }
    // False sorts before true, so an ordinary effect yields before one of a higher class, however
    // recent it is; only then does the earlier start tick decide. With a higher class on 12 since
    // tick 5, and ordinary effects on 10 since tick 90 and on 8 since tick 70, the answer is 8. A
    // full tie goes to the first in kSharedPairs.
    return std::ranges::min(kSharedPairs, {}, [&](u32 pair) {
        return std::pair(channels[pair].priorityClass > PriorityClass::Ordinary, channels[pair].startTick);
    });
}

// Treats 0x80 as one: 0x4000 * 0x40 >> 7 is 0x2000. For a volume that is not negative, bit 22 of
// the product is set exactly when the result would pass 0x7FFF: 0x7F00 * 0xFF is 0x7E8100, so the
// result is held at 0x7FFF.
s16 scaledVelocity(s16 volume, u8 effectVolume)
{
    constexpr s32 kOverflow = 1 << 22;
    const s32 product = volume * effectVolume;
    return (product & kOverflow) != 0 ? s16{0x7FFF} : wrap16(product >> 7);
}

// Every way of playing an effect ends here. Nothing is touched until the reference, the pair and
// the file have been checked; after that both halves of the pair are taken over, whatever they
// were playing and whatever its class.
void startEffect(SoundDriverState& driver, u32 pair, PriorityClass priorityClass, EffectReference effect,
                 s16 volume = kDefaultVelocity, s16 pan = kCentrePan)
{
    if (!driver.effectsEnabled || effect < 0 || pair > kLastPair)
        return;
    const EffectFile* file = driver.findEffectFile(effectFileId(effect));
    const size_t number = effectNumber(effect);
    // One volume is held for each effect and two offsets, so this bound also covers the index 2 *
    // number + half below.
    if (!file || number >= file->volumes.size())
        return;

    const EffectHeader& header = file->header;
    for (size_t half = 0; half < 2; ++half) {
        SoundChannel& channel = driver.effects.allChannels[pair + half];
        // Set before the stream is looked up, so both halves are given the same tick and class;
        // choosePair reads them from the first half alone.
        channel.effect = effect;
        channel.startTick = driver.tickCount;
        channel.priorityClass = priorityClass;
        channel.group = VolumeGroup::Effects;
        const u16 offset = file->streamOffsets[2 * number + half];
        // A half without a stream is stopped, as it may still be playing what the pair had before.
        if (offset == 0) {
            stopChannel(driver, driver.effects, channel);
            continue;
        }

        channel.begin({file->bytes, offset}, driver.bankForChannel(header.bankId), static_cast<u8>(header.bankId));
        channel.state.set(ChannelState::FixedVelocity);
        channel.state.set(ChannelState::NoEffectReverb, header.flags.has(EffectFileFlag::NoReverb));
        channel.velocity = scaledVelocity(volume, file->volumes[number]);
        channel.pan = pan;
        driver.effects.activeChannels |= 1u << channel.index;
        driver.voices.takeVoice(channel);
    }
    driver.effects.playing = true;
}

/// Songs too can have jumped into the file.
void forgetFile(SoundDriverState& driver, SongPlayer& player, const EffectFile& file)
{
    // Compares addresses, not ids, so it finds a position in this very file. Clearing it leaves no
    // view of bytes that the caller may free once the file is removed.
    const auto forget = [&](StreamPosition& position) {
        const bool inFile = position.file.data() == file.bytes.data();
        if (inFile)
            position = {};
        return inFile;
    };
    for (SoundChannel& channel : player.channels()) {
        if (forget(channel.position))
            stopChannel(driver, player, channel);
        if (forget(channel.loop.point))
            stopChannel(driver, player, channel);
        // A repeat frame that points into the file is cleared, but does not by itself stop the
        // channel.
        for (RepeatFrame& repeat : channel.repeats) {
            forget(repeat.start);
            forget(repeat.breakPoint);
        }
    }
}

} // namespace

// Where duplicate ids are allowed, the file registered first answers. Null when none has the id.
const EffectFile* SoundDriverState::findEffectFile(u16 id) const
{
    const auto found = std::ranges::find(effectFiles, id, &EffectFile::id);
    return found == effectFiles.end() ? nullptr : *found;
}

void stopEffectChannels(SoundDriverState& driver, EffectReference effect)
{
    stopChannels(driver, channelsPlaying(driver, effect));
}

void playEffectOnAnyPair(SoundDriverState& driver, EffectReference effect, s16 volume, s16 pan)
{
    // Tested before anything is stopped, so that a request made while effects are disabled leaves
    // the playing ones alone.
    if (!driver.effectsEnabled)
        return;
    // Stopped before a pair is chosen, so that the effect does not sound twice and the pair it
    // held can be chosen again.
    stopEffectChannels(driver, effect);
    startEffect(driver, choosePair(driver.effects), PriorityClass::Ordinary, effect, volume, pan);
}

// Keeps the file's address, not a copy, so the file must stay in place until removeEffectFile.
bool SoundDriver::addEffectFile(const EffectFile& file)
{
    if (state_->effectFiles.full() || (!state_->duplicateEffectIds && findEffectFile(file.id())))
        return false;
    state_->effectFiles.append(&file);
    return true;
}

void SoundDriver::removeEffectFile(const EffectFile& file)
{
    if (!state_->effectFiles.remove(&file))
        return;
    // Channels are first stopped by the file id in their effect reference; forgetFile then finds
    // the streams, of songs too, that entered the file by a jump.
    stopEffectsOfFile(file);
    for (SongPlayer* player : state_->activePlayers)
        forgetFile(*state_, *player, file);
}

const EffectFile* SoundDriver::findEffectFile(u16 id) const
{
    return state_->findEffectFile(id);
}

void SoundDriver::playEffect(EffectReference effect)
{
    playEffectOnAnyPair(*state_, effect, kDefaultVelocity, kCentrePan);
}

void SoundDriver::playEffectWith(EffectReference effect, s32 volume, s32 pan)
{
    playEffectOnAnyPair(*state_, effect, levelOf(volume), levelOf(pan));
}

// No pair is chosen here: the effect replaces whatever the slot's pair is playing.
void SoundDriver::playEffectInSlot(s32 slot, EffectReference effect)
{
    startEffect(*state_, pairOfSlot(slot), PriorityClass::Ordinary, effect);
}

void SoundDriver::playEffectInSlotWith(s32 slot, EffectReference effect, s32 volume, s32 pan)
{
    startEffect(*state_, pairOfSlot(slot), PriorityClass::Ordinary, effect, levelOf(volume), levelOf(pan));
}

void SoundDriver::playEffectOnLastSlot(EffectReference effect)
{
    startEffect(*state_, kLastPair, PriorityClass::LastSlot, effect);
}

// Pair 12 is also the first that choosePair offers, so the class is what tells this effect from an
// ordinary one there.
void SoundDriver::playEffectOnPair12(EffectReference effect)
{
    startEffect(*state_, 12, PriorityClass::Pair12, effect);
}

void SoundDriver::stopEffect(EffectReference effect)
{
    stopEffectChannels(*state_, effect);
}

void SoundDriver::stopEffectSlot(s32 slot)
{
    stopChannels(*state_, channelsOfSlot(*state_, slot));
}

void SoundDriver::stopEffectsOfFile(const EffectFile& file)
{
    // The sign is tested first, as a negative reference names no effect and has no file id to
    // compare.
    const auto fromFile = [&](const SoundChannel& channel) {
        return channel.effect >= 0 && effectFileId(channel.effect) == file.id();
    };
    stopChannels(*state_, activeEffectChannels(*state_, fromFile));
}

void SoundDriver::stopAllEffects()
{
    stopChannels(*state_, state_->effects.channels());
}

void SoundDriver::setEffectVolume(EffectReference effect, s32 volume)
{
    setLevel(channelsPlaying(*state_, effect), &SoundChannel::velocity, volume);
}

void SoundDriver::setSlotVolume(s32 slot, s32 volume)
{
    setLevel(channelsOfSlot(*state_, slot), &SoundChannel::velocity, volume);
}

void SoundDriver::setSlotPan(s32 slot, s32 pan)
{
    setLevel(channelsOfSlot(*state_, slot), &SoundChannel::pan, pan);
}

void SoundDriver::fadeEffectVolume(EffectReference effect, s32 volume, s32 ticks)
{
    fadeVelocity(channelsPlaying(*state_, effect), volume, ticks);
}

void SoundDriver::fadeSlotVolume(s32 slot, s32 volume, s32 ticks)
{
    fadeVelocity(channelsOfSlot(*state_, slot), volume, ticks);
}

// Bit n stands for channel n: an effect active on channels 12 and 13 gives 0x3000. kAnyEffect
// counts every active channel.
u32 SoundDriver::effectVoiceMask(EffectReference effect) const
{
    u32 mask = 0;
    for (const SoundChannel& channel : state_->effects.channels())
        mask |= u32{channel.isActive() && (effect == kAnyEffect || channel.effect == effect)} << channel.index;
    return mask;
}

} // namespace corvath
