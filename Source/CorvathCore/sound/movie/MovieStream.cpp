/*
 * Plays a movie by decoding ahead and showing what the clock says is due. The start sets up a
 * reader and pumps once; after that each advance handles the skip buttons and a running fade,
 * steps the clock, corrects it by the sound still queued and pumps again, unless a stop was
 * requested. A pump moves due frames from `queue_` to `current_` and refills the queue through
 * `decodeFrame`, which also passes the sound on. Once `finish` has run, start and advance return
 * false.
 */
#include "sound/movie/MovieStream.h"

#include "sound/SoundCore.h"
#include "sound/movie/MovieBitstream.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr s32 kFullCdVolume = 0x7FFF;
constexpr s32 kRampTicks = 40;
constexpr s64 kRampFrames = 3;
constexpr s32 kSkipTicks = 10;
constexpr s32 kSkipVblanks = 5;
constexpr s32 kRepeatDelay = 90;

/// Reading ahead stops at half a second of sound, or at this many pictures.
constexpr size_t kSoundAhead = 22'050;
constexpr size_t kPicturesAhead = 16;

} // namespace

// Any change of the held buttons restarts the wait and returns just the newly pressed ones. If
// they then stay the same, the 91st unchanged call returns them all again, and after that every
// second call does, because the limit drops from 90 to 1.
PadButtons MovieStream::RepeatingButtons::pressed(PadButtons held)
{
    const PadButtons before = std::exchange(previous_, held);
    if (held != before || held.none()) {
        count_ = 0;
        limit_ = kRepeatDelay;
    } else if (count_++ >= limit_) {
        count_ = 0;
        limit_ = 1;
        return held;
    }
    return held.without(before);
}

MovieStream::MovieStream(const DiscImage& disc, MovieExtent extent, const MovieOptions& options, SoundCore* core,
                         std::optional<MovieSubtitles> subtitles)
    : disc_(disc), extent_(extent), options_(options), core_(core), subtitles_(std::move(subtitles))
{
}

Result<bool> MovieStream::start()
{
    if (reader_)
        return !finished_;
    setCdVolume(0, 0);
    rewind();
    return pump();
}

Result<bool> MovieStream::advance(PadButtons buttons)
{
    CORVATH_TRY(running, start());
    if (!running)
        return false;

    const PadButtons skipButtons{PadButton::Start, options_.confirmIsCircle ? PadButton::Circle : PadButton::Cross};
    // `pressed` comes before the countdown test so that the button state is kept up to date during
    // a fade, while a press in that time cannot start the fade over.
    if (options_.skippable && buttons_.pressed(buttons).hasAny(skipButtons) && fadeOutCountdown_ == 0)
        startFadeOut();
    // A fade begun just above is counted down in this same call: 5 becomes 4 at once, and the
    // movie ends on the fourth advance after this one.
    if (fadeOutCountdown_ > 0 && --fadeOutCountdown_ == 0) {
        finish();
        return false;
    }

    clock_.stepVblank();
    if (core_)
        clock_.followSound(queuedSound(), core_->outputLatency);
    // After a requested stop nothing is pumped, which is what holds the picture. A skip by button
    // leaves the pictures running through its fade.
    return stopRequested_ ? true : pump();
}

void MovieStream::requestStop()
{
    if (finished_ || fadeOutCountdown_ > 0)
        return;
    startFadeOut();
    options_.skippable = false;
    stopRequested_ = true;
}

void MovieStream::stop()
{
    if (reader_ && !finished_)
        finish();
}

// Serves both the first start and each loop. `framesShown_` and the clock's time run on, since the
// due count is cumulative too; only the sound's starting point is set anew. The subtitle position
// must go back because its search moves only forward.
void MovieStream::rewind()
{
    if (reader_)
        silence();
    const u32 skipped = std::min<u32>(options_.skippedSectors, extent_.sectorCount);
    reader_ = MovieSectorReader{&disc_, extent_.firstSector + skipped, extent_.firstSector + extent_.sectorCount};
    queue_.clear();
    clock_.restartSound();
    if (subtitles_)
        subtitles_->position = 0;
    sectorsEnded_ = fadedIn_ = fadingOut_ = false;
}

Result<bool> MovieStream::pump()
{
    if (const Outcome outcome = showAndReadAhead(); outcome.failed()) {
        finish();
        return Failure{outcome.error()};
    }
    return !finished_;
}

Outcome MovieStream::showAndReadAhead()
{
    const s64 due = clock_.framesDue();
    // The due count is taken once, and several frames may be passed in one call to catch up. If
    // the sectors run out before the last frame is reached, the movie ends even when it is meant
    // to loop.
    while (framesShown_ < due && !finished_) {
        if (!queue_.empty())
            showNextFrame();
        else if (sectorsEnded_)
            finish();
        else
            CORVATH_CHECK(decodeFrame());
    }
    while (!finished_ && !sectorsEnded_ && queue_.size() < kPicturesAhead && queuedSound() < kSoundAhead)
        CORVATH_CHECK(decodeFrame());
    return {};
}

void MovieStream::showNextFrame()
{
    current_ = std::move(queue_.front());
    queue_.pop_front();
    ++framesShown_;

    const s64 frame = current_.number;
    if (frame > options_.firstFrame && !std::exchange(fadedIn_, true))
        setCdVolume(kFullCdVolume, kRampTicks);
    // With a last frame of 100 the fade begins at frame 97. The flag keeps later frames from
    // starting it again.
    if (frame + kRampFrames >= options_.lastFrame && !std::exchange(fadingOut_, true))
        setCdVolume(0, kRampTicks);

    if (frame < options_.lastFrame)
        return;
    if (options_.loop)
        rewind();
    else
        finish();
}

Outcome MovieStream::decodeFrame()
{
    sound_.clear();
    CORVATH_TRY(frame, pumpMovieSectors(*reader_, sound_));
    // Disc reading and decoding are done by now, so the lock is held just for the push. The clock
    // counts what the push returns, not the length of `sound_`.
    if (core_ && options_.soundOn)
        clock_.addPushedSound(lockSoundDriver(*core_).spu->pushCdAudio(sound_));

    if (!frame) {
        sectorsEnded_ = true;
    } else if (s64{frame->frameNumber} < options_.firstFrame) {
        // The sound of a dropped picture is still pushed. Moving the sound's start back by one
        // picture makes the clock wait, so that the first kept frame meets its own sound.
        clock_.skipFrameOfSound();
    } else {
        CORVATH_TRY(picture, decodeMovieFrame(frame->bytes, frame->width, frame->height, defaultMdecTables()));
        queue_.push_back({std::make_shared<MdecPicture>(std::move(picture)), frame->frameNumber,
                          subtitles_ ? subtitleForFrame(*subtitles_, frame->frameNumber) : nullptr});
    }
    return {};
}

void MovieStream::startFadeOut()
{
    setCdVolume(0, kSkipTicks);
    fadeOutCountdown_ = kSkipVblanks;
}

void MovieStream::finish()
{
    // `current_` is left alone, so the last picture can still be shown.
    finished_ = true;
    queue_.clear();
    silence();
}

void MovieStream::setCdVolume(s32 volume, s32 ticks)
{
    if (core_)
        lockSoundDriver(*core_)->setCdVolume(volume, ticks);
}

void MovieStream::silence()
{
    setCdVolume(0, 0);
    if (core_)
        lockSoundDriver(*core_).spu->clearCdAudio();
}

size_t MovieStream::queuedSound() const
{
    return core_ ? lockSoundDriver(*core_).spu->cdAudioQueued() : 0;
}

} // namespace corvath
