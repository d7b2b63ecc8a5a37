// The song players: starting, stopping and shaping a song, and its tick.
#include "sound/WaveAudio.h"
#include "sound/driver/SoundDriverState.h"

namespace corvath {

namespace {

// Does nothing unless songs may set the reverb. The depth byte becomes the high byte of a signed
// 16-bit value, so 0x40 gives 0x4000.
void applySongReverb(SoundDriverState& driver, const SongPlayer& song)
{
    const SongReverb& reverb = song.reverb;
    if (driver.songsSetReverb)
        driver.output.setReverb({reverb.type, wrap16(reverb.depth << 8), reverb.delay, reverb.feedback});
}

void releaseVoices(SoundDriverState& driver, SongPlayer& song)
{
    for (const SoundChannel& channel : song.channels())
        driver.voices.releaseVoice(channel);
}

// Clears `playing`, so runTick passes the player over, and gives up the voices. Stream positions
// and waits are untouched, which lets continueFromZero carry on from the same place.
void halt(SoundDriverState& driver, SongPlayer& song)
{
    song.playing = song.keepReplacement = false;
    releaseVoices(driver, song);
}

bool isMaskedOut(const SongPlayer& song, const SoundChannel& track)
{
    return (song.trackMask >> track.index) & 1;
}

// Resets the clock along with its tempo scale, so an owner's scale must be set again after a
// restart. The track mask is left alone, and setUpTrack applies it to the new channels.
void setUpHeader(SoundDriverState& driver, SongPlayer& song)
{
    song.loaded = true;
    song.channelCount = song.sequence->header.trackCount;
    song.reverb = song.sequence->header.reverb;
    applySongReverb(driver, song);
    song.clock = {};
    song.volume = Fade::at(kFullSoundVolume << 8);
    song.transpose = song.panOffset = {};
    song.marker = song.loopVariant = 0;
    song.activeChannels = 0;
    song.replacementPlayhead = 0;
    song.playPosition = 0;
    song.keepReplacement = false;
}

void setUpTrack(SoundDriverState& driver, SongPlayer& song, u8 index)
{
    const SongSequence& sequence = *song.sequence;
    SoundChannel& track = song.allChannels[index];
    track = {};
    track.index = index;
    // A track without an offset stays blank: its empty state makes isActive false, and it gets no
    // bit in activeChannels.
    if (sequence.trackOffsets[index] == 0)
        return;

    // Track 0 conducts, and has no voice.
    track.voice = static_cast<u8>(index - 1);
    track.priorityClass = PriorityClass::Track;
    track.group = VolumeGroup::Music;
    track.effect = sequence.header.id;
    // begin keeps the voice, class, group and id set above but replaces the state, so Muted can
    // only be set after it. The group must already be Music, or setInstrument would choose an
    // effect group.
    track.begin({sequence.bytes, sequence.trackOffsets[index]}, driver.bankForChannel(sequence.header.bankId),
                static_cast<u8>(sequence.header.bankId));
    track.state.set(ChannelState::Muted, isMaskedOut(song, track));
    song.activeChannels |= 1u << index;
    driver.voices.takeVoice(track);
}

// Leaves the song at its start with `playing` false; the caller decides whether it runs.
void rewind(SoundDriverState& driver, SongPlayer& song)
{
    // A track may have moved to another voice, which it must not keep as well.
    halt(driver, song);
    setUpHeader(driver, song);
    for (u8 index = 0; index < song.channelCount; ++index)
        setUpTrack(driver, song, index);
}

// The voices were released when the song stopped, so every value is marked to be written again.
// Tracks in the middle of a note are keyed on again; the others stay quiet until their next note.
void continueFromZero(SoundDriverState& driver, SongPlayer& song)
{
    applySongReverb(driver, song);
    for (SoundChannel& track : song.channels()) {
        if (track.isActive())
            track.output.changed = VoiceChange::Everything;
        if (track.holdsNote())
            track.requests.set(ChannelRequest::KeyOn);
    }
    song.stoppedAtZero = false;
    song.playing = true;
}

// Runs once a driver tick, unlike the tempo fade, which sequencerTick advances. A pan offset asks
// for Volume because there is no request of its own for pan.
void stepFades(SongPlayer& player)
{
    if (player.clock.tempoScale.advance())
        player.clock.retime();
    if (player.volume.advance())
        player.requestOfAll(ChannelRequest::Volume);
    if (player.transpose.advance())
        player.requestOfAll(ChannelRequest::Pitch);
    if (player.panOffset.advance())
        player.requestOfAll(ChannelRequest::Volume);
}

// Counts all channels down before running any events, so a wait that reaches 0 is followed by its
// next event in the same tick. Channels already at 0, as after begin, skip the countdown, which
// would wrap their 16-bit wait to 65535.
void sequencerTick(SoundDriverState& driver, SongPlayer& player)
{
    player.clock.countTick();
    if (player.clock.tempo.advance())
        player.clock.retime();
    for (SoundChannel& channel : player.channels()) {
        if (channel.isActive() && channel.wait != 0)
            channel.advance();
    }
    for (SoundChannel& channel : player.channels()) {
        if (channel.isActive() && channel.wait == 0)
            runChannelEvents(driver, player, channel);
    }
}

} // namespace

// Turns driver ticks into sequencer ticks. At the default tempo 102 x 256 = 26112 is taken off
// each time, so 65536 falls to 39424, 13312 and then -12800: the third driver tick runs a
// sequencer tick and leaves 52736. The remainder carries over, so the average rate is exact, and
// the loop runs several ticks when the tempo exceeds 65536.
void songTick(SoundDriverState& driver, SongPlayer& player)
{
    stepFades(player);
    SongClock& clock = player.clock;
    clock.accumulator -= clock.effectiveTempo;
    while (clock.accumulator < 0) {
        clock.accumulator += SongClock::kSequencerTick;
        sequencerTick(driver, player);

        // The song has ended once no channel is active. A replacement that does not loop may then
        // play to its own end.
        if (player.activeChannels == 0) {
            player.playing = false;
            player.keepReplacement = player.replacement() && !player.replacement()->hasLoop;
            return;
        }
        // Checked after the events, so a song started at volume 0 still runs its first sequencer
        // tick before it stops.
        if (player.volume.value == 0) {
            halt(driver, player);
            player.stoppedAtZero = true;
        }
        // Measures count from 1, so 0 stands for no reset. Clearing it makes this happen once;
        // otherwise the scale would be reset at every further tick of the measure.
        if (clock.measure == player.tempoResetMeasure) {
            player.silent = false;
            player.tempoResetMeasure = 0;
            clock.tempoScale = Fade::at(kOwnTempoScale);
            clock.retime();
        }
    }
}

SongPlayer* SoundDriver::addSong(const SongSequence& sequence)
{
    const auto song = std::ranges::find(state_->songs, false, &SongPlayer::inUse);
    if (song == state_->songs.end())
        return nullptr;
    *song = {};
    song->inUse = true;
    song->sequence = &sequence;
    rewind(*state_, *song);
    // The newest song goes to the front, so its tick runs before those of earlier songs and of the
    // effect player.
    state_->activePlayers.insert(state_->activePlayers.begin(), &*song);
    state_->output.flushTransfers();
    return &*song;
}

void SoundDriver::playSong(SongPlayer& song, s32 volume, s32 ticks)
{
    rewind(*state_, song);
    // Drops the full volume that rewind has set, so that a slide does not start from there.
    song.volume = {};
    setSongVolume(song, volume, ticks);
    song.playing = true;
}

void SoundDriver::resumeSong(SongPlayer& song, s32 volume, s32 ticks)
{
    // The banks may have been loaded elsewhere while the song stood.
    for (SoundChannel& track : song.channels()) {
        // There is no fallback to another bank here, as there is in setUpTrack. When the id is not
        // found the bank is null, and findSampleAddresses sets the addresses to 0.
        track.bank = findBank(track.bankId);
        track.findSampleAddresses();
        track.output.changed = VoiceChange::Everything;
    }
    song.volume = {};
    // Makes setSongVolume start the song through continueFromZero. With volume 0 it stays stopped
    // until the volume is raised.
    song.stoppedAtZero = true;
    setSongVolume(song, volume, ticks);
}

// Does not set stoppedAtZero, so raising the volume is not by itself a reason to start again;
// resumeSong sets it.
void SoundDriver::stopSong(SongPlayer& song)
{
    halt(*state_, song);
}

void SoundDriver::removeSong(SongPlayer& song)
{
    halt(*state_, song);
    state_->activePlayers.remove(&song);
    song.inUse = false;
}

void SoundDriver::stopAllSongs()
{
    for (SongPlayer* player : state_->activePlayers) {
        // The effect player is in this list too, but its `loaded` is left false when it is set up,
        // so it is passed over.
        if (player->loaded)
            stopSong(*player);
    }
}

void SoundDriver::setSongVolume(SongPlayer& song, s32 volume, s32 ticks)
{
    // Worked out before the slide changes the fade. Volume 64 is compared as 0x400000, which
    // matches a fade value of 0x40000000. A slide to where the volume already stands does not
    // restart a stopped song.
    const bool alreadyThere = ticks != 0 && volume << 16 == song.volume.value >> 8;
    song.volume.slideCoarsely(volume << 8, ticks);
    if (ticks == 0)
        song.requestOfAll(ChannelRequest::Volume);
    if (volume != 0 && song.stoppedAtZero && !alreadyThere)
        continueFromZero(*state_, song);
    state_->output.flushTransfers();
}

void SoundDriver::setSongTempoScale(SongPlayer& song, s32 scale, s32 ticks)
{
    // A scale of 512 at tempo 102 gives 102 x 512 = 52224, twice as many sequencer ticks as at
    // 256.
    song.clock.tempoScale.slide(scale == 0 ? kOwnTempoScale : scale, ticks);
    if (ticks == 0)
        song.clock.retime();
}

void SoundDriver::setSongTranspose(SongPlayer& song, s32 semitones, s32 ticks)
{
    song.transpose.slideCoarsely(semitones << 8, ticks);
    if (ticks == 0)
        song.requestOfAll(ChannelRequest::Pitch);
}

void SoundDriver::setSongPan(SongPlayer& song, s32 offset, s32 ticks)
{
    song.panOffset.slideCoarsely(offset << 8, ticks);
    if (ticks == 0)
        song.requestOfAll(ChannelRequest::Volume);
}

void SoundDriver::setSongTrackMask(SongPlayer& song, s32 mask)
{
    song.trackMask = mask;
    if (song.replacement())
        song.requestOfAll(ChannelRequest::Volume);

    for (SoundChannel& track : song.channels()) {
        const bool muted = isMaskedOut(song, track);
        if (!track.isActive() || muted == track.state.has(ChannelState::Muted))
            continue;
        // Must come before holdsNote below, which refuses a muted track. While the song stands
        // only this state changes, and continueFromZero heeds it later.
        track.state.set(ChannelState::Muted, muted);
        if (song.playing && muted)
            state_->voices.requestKeyOff(track);
        else if (song.playing && track.holdsNote())
            state_->voices.requestKeyOn(track);
    }
}

} // namespace corvath
