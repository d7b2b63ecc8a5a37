/*
 * Keeps one owner for each voice and gathers what channels ask for until one of two passes sends
 * it to the sound unit. Bit n of each mask stands for voice n. A voice that is taken or released
 * becomes dirty, and `writeKeyOffs` cuts it short together with the voices whose key-off was
 * requested. `writeRegisters` writes the owners' changed values, then the mode masks, then the
 * gathered key-ons, and clears what it has sent.
 */
#include "sound/driver/VoiceTable.h"

namespace corvath {

using namespace spu;

namespace {

// The release rate and its mode bit together, so that one write replaces both.
constexpr BitRange kWholeRelease{0, 6};
constexpr BitRange kSustainMode{13, 3};

// Bit 2 alone decides: mode 5 is exponential, modes 1 and 3 are not.
bool isExponential(u8 mode)
{
    return (mode & 4) != 0;
}

// Each of the two registers packs several settings, so a change writes its own bit fields and
// leaves the neighbouring ones alone.
void writeEnvelope(SpuControl& spu, u32 voice, const InstrumentEnvelope& envelope, Flags<VoiceChange> changed)
{
    const u32 low = voiceRegister(voice, kAdsrLow);
    const u32 high = voiceRegister(voice, kAdsrHigh);
    if (changed.has(VoiceChange::Attack)) {
        spu.writeField(low, kAttackRate, envelope.attackRate);
        spu.writeField(low, kAttackExponential, isExponential(envelope.attackMode));
    }
    if (changed.has(VoiceChange::Decay))
        spu.writeField(low, kDecayShift, envelope.decayRate);
    if (changed.has(VoiceChange::Sustain)) {
        spu.writeField(high, kSustainRate, envelope.sustainRate);
        // The lowest of the three mode bits is cleared on the way out: 7 is written as 6, and 5 as
        // 4.
        spu.writeField(high, kSustainMode, envelope.sustainMode & ~1u);
    }
    if (changed.has(VoiceChange::Release)) {
        spu.writeField(high, kReleaseShift, envelope.releaseRate);
        spu.writeField(high, kReleaseExponential, isExponential(envelope.releaseMode));
    }
    if (changed.has(VoiceChange::SustainLevel))
        spu.writeField(low, kSustainLevel, envelope.sustainLevel);
}

void writeVoice(SpuControl& spu, u32 voice, const VoiceValues& values)
{
    if (values.changed.has(VoiceChange::Volume)) {
        spu.write(voiceRegister(voice, kVolumeLeft), values.volume[0]);
        spu.write(voiceRegister(voice, kVolumeRight), values.volume[1]);
    }
    if (values.changed.has(VoiceChange::Pitch))
        spu.write(voiceRegister(voice, kPitch), values.pitch);
    if (values.changed.has(VoiceChange::Addresses)) {
        // The registers count in units of `kSoundRamUnit`, so the byte addresses are divided
        // first.
        spu.write(voiceRegister(voice, kStartAddress), wrap32(values.startAddress / kSoundRamUnit));
        spu.write(voiceRegister(voice, kRepeatAddress), wrap32(values.loopAddress / kSoundRamUnit));
    }
    writeEnvelope(spu, voice, values.envelope, values.changed);
}

} // namespace

void VoiceTable::takeVoice(SoundChannel& channel)
{
    if (!channel.hasVoice())
        return;
    SoundChannel*& owner = owners_[channel.voice];
    if (owner != &channel) {
        // Equal priority is enough to take a voice; only a strictly higher one keeps it.
        if (owner && owner->priority > channel.priority)
            return;
        owner = &channel;
        // The registers still hold the former owner's values, so everything has to be written
        // anew. A key-on that the former owner left pending is dropped, or it would sound the new
        // channel's voice.
        channel.output.changed = VoiceChange::Everything;
        keyOns_ &= ~(1u << channel.voice);
    }
    // Also reached when the channel already owns the voice, so a sounding note is cut before
    // `requestKeyOn` has it start again.
    dirtyVoices_ |= 1u << channel.voice;
}

void VoiceTable::releaseVoice(const SoundChannel& channel)
{
    // A channel that has lost its voice must not free it for the present owner.
    if (!owns(channel))
        return;
    owners_[channel.voice] = nullptr;
    dirtyVoices_ |= 1u << channel.voice;
    keyOns_ &= ~(1u << channel.voice);
}

void VoiceTable::requestKeyOn(SoundChannel& channel)
{
    // Keyed on at once, the voice would be keyed off in the same tick as one that changed hands.
    takeVoice(channel);
    channel.requests.set(ChannelRequest::KeyOn);
}

void VoiceTable::startNote(SoundChannel& channel)
{
    // `takeVoice` would mark a voice that is already owned as dirty and cut it, so it is called
    // only when needed. It may refuse, hence the second test.
    if (!owns(channel))
        takeVoice(channel);
    if (!owns(channel))
        return;
    // The bit waits for the next `writeRegisters`. A voice taken in this tick is therefore keyed
    // off by `writeKeyOffs` before it is keyed on.
    keyOns_ |= 1u << channel.voice;
    groups_[channel.voice] = channel.group;
}

void VoiceTable::requestKeyOff(const SoundChannel& channel)
{
    if (owns(channel))
        keyOffs_ |= 1u << channel.voice;
}

void VoiceTable::markAllOwners(Flags<VoiceChange> changes)
{
    for (SoundChannel* owner : owners_) {
        if (owner)
            owner->output.changed.set(changes);
    }
}

// Builds the mask for all voices afresh, as one register pair holds the bits of every voice. A
// voice without an owner counts as 0.
u32 VoiceTable::voicesWith(VoiceMode mode) const
{
    u32 mask = 0;
    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice)
        mask |= u32{owners_[voice] && owners_[voice]->output.modes.has(mode)} << voice;
    return mask;
}

void VoiceTable::writeRegisters(SpuControl& spu)
{
    Flags<VoiceChange> changed;
    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice) {
        if (SoundChannel* owner = owners_[voice]) {
            writeVoice(spu, voice, owner->output);
            // Fetches and clears the flags in one step, so nothing is written twice. Their union
            // decides about the masks: one voice with a changed reverb bit is enough to rewrite
            // the whole reverb mask.
            changed.set(std::exchange(owner->output.changed, {}));
        }
    }

    if (changed.has(VoiceChange::PitchModulationMask))
        spu.writeVoiceMask(kPitchModulationEnable, voicesWith(VoiceMode::PitchModulation));
    if (changed.has(VoiceChange::NoiseMask))
        spu.writeVoiceMask(kNoiseEnable, voicesWith(VoiceMode::Noise));
    if (changed.has(VoiceChange::ReverbMask))
        spu.writeVoiceMask(kReverbEnable, voicesWith(VoiceMode::Reverb));
    // Keying on comes last, when the values and modes of the voices are in place.
    if (keyOns_ != 0)
        spu.writeVoiceMask(kKeyOn, std::exchange(keyOns_, 0));
}

void VoiceTable::writeKeyOffs(SpuControl& spu)
{
    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice) {
        // The short release has to be set before the key-off that triggers it. After a change of
        // owner, the next `writeRegisters` puts in the new owner's release.
        if ((dirtyVoices_ >> voice) & 1)
            spu.writeField(voiceRegister(voice, kAdsrHigh), kWholeRelease, kQuickRelease);
    }
    // Both masks are emptied here, since `|` evaluates both sides. A voice in both is keyed off
    // once.
    if (const u32 released = std::exchange(dirtyVoices_, 0) | std::exchange(keyOffs_, 0); released != 0)
        spu.writeVoiceMask(kKeyOff, released);
}

} // namespace corvath
