// From a channel's notes, volumes and modulation to the values of its voice.
#include "sound/driver/SoundDriverState.h"

namespace corvath {

namespace {

// At the centre each side gets about 0.71 of the full gain, which keeps the summed power nearly
// even across the pan range.
constexpr s32 kCentreGain = 0x5A00;
constexpr s32 kFullGain = 0x7F00;

/// The gains of the nearer and the farther side, for a pan `distance` from the nearer edge.
std::array<s32, 2> panGains(s32 distance)
{
    // A distance of 0 gives 0x7F00 and 0. A distance of 0x4000 gives 0x5A00 for both, as 0x2500 is
    // taken from the nearer side.
    return {kFullGain - (distance * (kFullGain - kCentreGain) >> 14), distance * kCentreGain >> 14};
}

void updateVoice(SoundDriverState& driver, const SongPlayer& player, SoundChannel& channel)
{
    // Takes the requests and clears them, so each is served once. A key-on that meets a muted
    // channel below is thus dropped, not kept for later.
    const Flags<ChannelRequest> requests = std::exchange(channel.requests, {});
    VoiceValues& output = channel.output;
    if (requests.has(ChannelRequest::Volume)) {
        const bool replaced = player.replacement() && player.trackMask == 0;
        const bool stereo = driver.output.mode() != OutputMode::Mono;
        output.volume = replaced ? std::array<s16, 2>{} : voiceVolume(channel, player, stereo);
        output.changed.set(VoiceChange::Volume);
    }
    if (requests.has(ChannelRequest::Pitch)) {
        // The channel's pitch carries 16 fraction bits, which are cut off before the whole-valued
        // modulation and transposition are added.
        const s16 pitch = wrap16((channel.pitch >> 16) + channel.modulation.pitch + player.transpose.whole());
        output.pitch = driver.tables.pitchFromTables(pitch, driver.fixes.highNoteCeiling);
        output.changed.set(VoiceChange::Pitch);
    }
    if (requests.has(ChannelRequest::KeyOn) && !channel.state.has(ChannelState::Muted))
        driver.voices.startNote(channel);
    if (requests.has(ChannelRequest::KeyOff))
        driver.voices.requestKeyOff(channel);
}

} // namespace

std::array<s16, 2> voiceVolume(const SoundChannel& channel, const SongPlayer& player, bool stereo)
{
    const s32 volume = channel.volume >> 16;
    // Modulation takes away a share of the volume: 0x4000 modulated by 0x4000 leaves 0x2000. A
    // negative modulation raises it, up to the limit.
    const s32 modulated = std::clamp(volume - (volume * channel.modulation.volume >> 15), 0, 0x7FFF);
    // The last shift is by 16, not 15, so the result stays in the lower half of the 16-bit range:
    // with velocity, volume and song volume all at 0x7F00 it is 16002.
    const s32 amplitude = (channel.velocity * modulated >> 15) * player.volume.whole() >> 16;

    std::array gains{kCentreGain, kCentreGain};
    if (stereo) {
        const s32 pan = std::clamp(channel.pan + channel.modulation.pan + player.panOffset.whole(), 0, kFullGain);
        // Beyond the centre the pan is mirrored to measure from the right edge, and the swap then
        // puts the nearer gain on the right.
        gains = panGains(pan < kCentrePan ? pan : 2 * kCentrePan - pan);
        if (pan >= kCentrePan)
            std::swap(gains[0], gains[1]);
    }
    return {wrap16(gains[0] * amplitude >> 15), wrap16(gains[1] * amplitude >> 15)};
}

void updateVoices(SoundDriverState& driver, SongPlayer& player)
{
    for (SoundChannel& channel : player.channels()) {
        if (!channel.isActive())
            continue;
        // Modulation runs on for a silent player too, so its LFOs keep time. Its requests stay in
        // the channel until the player is heard again.
        channel.modulate(driver.random);
        if (!player.silent)
            updateVoice(driver, player, channel);
    }
}

} // namespace corvath
