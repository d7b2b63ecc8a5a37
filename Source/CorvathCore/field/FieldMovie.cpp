/*
 * Starts a movie inside the field, moves it on by vblanks and fires the sound effects timed to its
 * frames. startFieldMovie checks the movie, loads any cue set and only then starts the stream;
 * advanceFieldMovie steps the stream and fires what has come due. The cue list shrinks from the
 * front as cues fire, so each one plays once. Use of the sound driver goes through its lock.
 */
#include "field/FieldMovie.h"

#include "disc/files/GameDirectories.h"
#include "field/state/FieldDepartures.h"
#include "kernel/Kernel.h"
#include "sound/SoundCore.h"
#include "sound/SoundFiles.h"
#include "sound/music/FieldSongTable.h"

namespace corvath {

namespace {

constexpr s32 kFirstCueEffectFile = 277;

/// A bit of the request's options.
constexpr u8 kNoMovieSound = 0x40;

bool hasCueSet(const FieldMovieRequest& request)
{
    return request.cueSet != FieldMovieRequest::kNoCueSet;
}

// The movie's own sound plays only without a cue set and with the no-sound bit clear: options 0x41
// silence it, 0x01 do not.
MovieOptions optionsOf(const FieldMovieRequest& request)
{
    return {.skippedSectors = request.skippedSectors,
            .firstFrame = request.firstFrame,
            .lastFrame = request.lastFrame,
            .loop = request.loops,
            .soundOn = !hasCueSet(request) && !(request.options & kNoMovieSound)};
}

} // namespace

FieldMovie::FieldMovie(const DiscImage& disc, u16 number, MovieExtent extent, const MovieOptions& options,
                       SoundCore* core, std::optional<MovieSubtitles> subtitles)
    : number_(number), options_(options), core_(core), stream_(disc, extent, options, core, std::move(subtitles))
{
}

FieldMovie::~FieldMovie()
{
    stream_.stop();
    // Set only after registration with a core, so core_ cannot be null here. The effects are
    // silenced before their file is withdrawn.
    if (cueEffectsRegistered_) {
        const SoundDriverLock driver = lockSoundDriver(*core_);
        driver->stopAllEffects();
        driver->removeEffectFile(cueEffects_);
    }
}

void FieldMovie::requestStop()
{
    stopRequested_ = true;
    stream_.requestStop();
}

Outcome FieldMovie::loadMovieCueEffects(const Kernel& kernel, const MovieCueSets& cueSets, u16 cueSet)
{
    const std::span<const MovieCue> cues = cueSets.cueSet(cueSet);
    if (cues.empty())
        return failure("the field's movie asks for cue set ", cueSet, ", which the Field program does not have");
    CORVATH_TRY(disc, kernel.currentDisc());
    // The set number selects the file: set 3 reads file 277 + 3 = 280.
    CORVATH_ASSIGN(cueEffects_,
                   readEffectFile(*disc.image, *disc.fileIndex, kSongDirectory, kFirstCueEffectFile + cueSet));
    // Without a sound core cues_ stays empty, so fireDueCues never reaches the null pointer.
    if (!core_)
        return {};

    const SoundDriverLock driver = lockSoundDriver(*core_);
    driver->stopAllEffects();
    if (!driver->addEffectFile(cueEffects_))
        return failure("the sound driver takes no more effect files for the movie's cues");
    cueEffectsRegistered_ = true;
    // A view into the caller's cue sets, not a copy. It is set last, so a failed registration
    // leaves nothing to fire.
    cues_ = cues;
    return {};
}

void FieldMovie::fireDueCues()
{
    // Stops at the first cue not yet due, so a set must be in frame order. Cue frames count from
    // the movie's first frame: with firstFrame 100, cue 20 fires once the stream shows frame 120.
    for (; !cues_.empty(); cues_ = cues_.subspan(1)) {
        const MovieCue& cue = cues_.front();
        if (options_.firstFrame + static_cast<u16>(cue.frame) > s64{stream_.frameNumber()})
            return;
        lockSoundDriver(*core_)->playEffectInSlot(cue.slot, effectReference(cueEffects_.id(), cue.effect));
    }
}

Result<std::unique_ptr<FieldMovie>> startFieldMovie(Kernel& kernel, const FieldMovieRequest& request,
                                                    const MovieCueSets& cueSets)
{
    CORVATH_TRY(disc, kernel.movieDisc());
    const std::optional<MovieExtent> extent = disc.fileIndex->movieExtent(request.movie);
    if (!extent)
        return failure("the field's movie ", request.movie, " is not among the disc's movies");
    CORVATH_TRY(subtitles, kernel.findMovieSubtitles(request.movie));

    std::unique_ptr<FieldMovie> movie(new FieldMovie(*disc.image, request.movie, *extent, optionsOf(request),
                                                     kernel.soundCore(), std::move(subtitles)));
    if (hasCueSet(request))
        CORVATH_CHECK(movie->loadMovieCueEffects(kernel, cueSets, request.cueSet));
    // If this fails, the movie is destroyed on return, and its destructor withdraws the cue
    // effects.
    CORVATH_CHECK(movie->stream_.start());
    return movie;
}

Result<u32> advanceFieldMovie(FieldMovie& movie, s32 vblanks)
{
    // After a stop request the stream still advances, so that its fade can run, but cues no longer
    // fire.
    for (s32 n = 0; n < vblanks; ++n) {
        CORVATH_CHECK(movie.stream_.advance());
        if (!movie.stopRequested_)
            movie.fireDueCues();
    }
    const u32 frame = movie.stream_.frameNumber();
    const s64 lastFrame = movie.options_.lastFrame;
    // The field waits for lastFrame, so a stream that runs out earlier is reported instead of
    // leaving it waiting. Loops and requested stops are exempt.
    if (movie.stream_.finished() && !movie.stopRequested_ && !movie.options_.loop && frame < lastFrame)
        return failure("the field's movie ", movie.number_, " ends at frame ", frame, ", before the frame ", lastFrame,
                       " the field waits for");
    return frame;
}

} // namespace corvath
