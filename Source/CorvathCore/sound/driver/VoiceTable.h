// Which channel owns each of the sound unit's voices, and the two passes that write their values and keys.
#pragma once

#include "sound/driver/SoundChannel.h"

namespace corvath {

class VoiceTable {
public:
    /// Does nothing while a channel of higher priority owns the voice.
    void takeVoice(SoundChannel& channel);

    /// The voice dies away quickly and is anybody's to take.
    void releaseVoice(const SoundChannel& channel);

    /// Between ticks: takes the voice, and has the next tick start the note again.
    void requestKeyOn(SoundChannel& channel);

    /// Within a tick: keys the channel's voice on, if it owns it or can take it.
    void startNote(SoundChannel& channel);
    void requestKeyOff(const SoundChannel& channel);

    const SoundChannel* owner(u32 voice) const { return owners_[voice]; }
    VolumeGroup group(u32 voice) const { return voice < kSpuVoiceCount ? groups_[voice] : VolumeGroup::Effects; }
    void markAllOwners(Flags<VoiceChange> changes);

    /// Opens a tick: writes what the last one changed, then keys on.
    void writeRegisters(SpuControl& spu);

    /// Closes a tick.
    void writeKeyOffs(SpuControl& spu);

private:
    bool owns(const SoundChannel& channel) const { return channel.hasVoice() && owners_[channel.voice] == &channel; }
    u32 voicesWith(VoiceMode mode) const;

    std::array<SoundChannel*, kSpuVoiceCount> owners_{};
    std::array<VolumeGroup, kSpuVoiceCount> groups_{};
    u32 keyOns_ = 0;
    u32 keyOffs_ = 0;

    /// Voices that changed hands, and are cut short.
    u32 dirtyVoices_ = 0;
};

} // namespace corvath
