/*
 * Renders a song in chunks and looks at the song player's state after each, until the song has
 * ended or looped. Rendering may run past the right end by part of a chunk or more, so the end is
 * computed from the player's positions and the samples are cut back to it.
 */
#include "exports/music/SongRecorder.h"

#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/driver/SongPlayer.h"
#include "sound/music/FieldSongPlayer.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u32 kRate = 44'100;
constexpr u16 kChannels = 2;
constexpr u32 kChunkFrames = 1024;
constexpr s64 kTailFrames = 2 * kRate;
// 26,460,000 frames; a song that neither ends nor loops would otherwise be recorded without end.
constexpr s64 kMostFrames = 600 * kRate;

/// The loop that closed last, once every track that still runs has been round its own.
const ChannelLoop* completeLoop(const SongPlayer& song)
{
    const ChannelLoop* latest = nullptr;
    for (const SoundChannel& channel : song.channels()) {
        if (!channel.isActive())
            continue;
        // One running track without a closed loop is enough to go on recording. With loops closed
        // at frames 90,000 and 120,000, the second is taken, with its own start point.
        if (channel.loop.count == 0)
            return nullptr;
        if (!latest || channel.loop.loopBackPlayPosition > latest->loopBackPlayPosition)
            latest = &channel.loop;
    }
    const bool usable = song.activeChannels != 0 && latest && latest->pointPlayPosition < latest->loopBackPlayPosition;
    return usable ? latest : nullptr;
}

/// Songs may jump into the resident effects.
bool registerResidentEffects(GameSound& sound)
{
    const EffectFile& effects = sound.residentEffects().effects;
    // Held until the return, so the search and the adding are one step for the driver; an id
    // already there counts as success.
    const SoundDriverLock driver = lockSoundDriver(*sound.core());
    return driver->findEffectFile(effects.id()) || driver->addEffectFile(effects);
}

} // namespace

SongRecorder::SongRecorder(GameSound& sound) : sound_(sound), audio_{kRate, kChannels, {}} {}

Result<std::unique_ptr<SongRecorder>> SongRecorder::start(GameSound& sound, s32 song)
{
    if (!registerResidentEffects(sound))
        return failure("Music export cannot register the resident sound effects.");
    FieldSongPlayer& player = *sound.songPlayer();
    player.requestSong(FieldSongPlayer::kNoSong);
    CORVATH_TRY(started, player.requestSongWithSilence(song, false));
    if (!started || !player.current())
        return failure("The selected song has no playable sequence.");
    return std::unique_ptr<SongRecorder>(new SongRecorder(sound));
}

Result<bool> SongRecorder::record(u32 frameBudget)
{
    // A finished recording renders nothing more, so a further call just gives true again.
    while (!finished_ && frameBudget > 0) {
        const u32 chunk = std::min(frameBudget, kChunkFrames);
        frameBudget -= chunk;
        if (frames() + chunk > kMostFrames)
            return failure("Music export reached ten minutes without a complete loop or ending.");
        audio_.samples.resize(audio_.samples.size() + kChannels * chunk);
        sound_.core()->render(std::span(audio_.samples).last(kChannels * chunk));

        const SoundDriverLock lock = lockSoundDriver(*sound_.core());
        const SongPlayer* song = sound_.songPlayer()->current();
        if (!song)
            return failure("The song was unloaded during its export.");
        finishIfComplete(*song);
    }
    return finished_;
}

s64 SongRecorder::frames() const
{
    return std::ssize(audio_.samples) / kChannels;
}

void SongRecorder::finishIfComplete(const SongPlayer& song)
{
    if (!song.playing) {
        // A song that stops at frame 100,000 ends at 188,200. In full chunks that is reached after
        // 184 of them, at 188,416, and finishAt cuts the last 216 frames.
        if (const s64 end = song.playPosition + kTailFrames; frames() >= end)
            finishAt(end);
    } else if (const ChannelLoop* loop = completeLoop(song)) {
        audio_.hasLoop = true;
        audio_.loopStart = static_cast<u32>(loop->pointPlayPosition);
        audio_.loopEnd = static_cast<u32>(loop->loopBackPlayPosition);
        finishAt(loop->loopBackPlayPosition);
    }
}

void SongRecorder::finishAt(s64 frame)
{
    // The buffer holds interleaved samples, so a frame count is multiplied by the channels.
    audio_.samples.resize(frame * kChannels);
    finished_ = true;
}

} // namespace corvath
