// A movie that plays inside the field, which uploads its picture into VRAM and waits for a given frame. In place of
// its own sound it may fire a set of cues: sound effects that start as their frames are reached.
#pragma once

#include "field/MovieCues.h"
#include "sound/driver/EffectFile.h"
#include "sound/movie/MovieStream.h"

namespace corvath {

class Kernel;
struct FieldMovieRequest;

class FieldMovie {
public:
    ~FieldMovie();

    /// Fades out and ends. No further cue fires, and ending before the last frame is then no failure.
    void requestStop();

    const MovieStream& stream() const { return stream_; }

private:
    friend Result<std::unique_ptr<FieldMovie>> startFieldMovie(Kernel&, const FieldMovieRequest&, const MovieCueSets&);
    friend Result<u32> advanceFieldMovie(FieldMovie&, s32);

    FieldMovie(const DiscImage& disc, u16 number, MovieExtent extent, const MovieOptions& options, SoundCore* core,
               std::optional<MovieSubtitles> subtitles);

    Outcome loadMovieCueEffects(const Kernel& kernel, const MovieCueSets& cueSets, u16 cueSet);
    void fireDueCues();

    u16 number_;
    MovieOptions options_;
    SoundCore* core_;
    MovieStream stream_;

    /// Those still to fire. There are some only while their effects are registered with the driver.
    std::span<const MovieCue> cues_;
    EffectFile cueEffects_;
    bool cueEffectsRegistered_ = false;
    bool stopRequested_ = false;
};

/// The kernel and the cue sets must outlive the movie.
Result<std::unique_ptr<FieldMovie>> startFieldMovie(Kernel& kernel, const FieldMovieRequest& request,
                                                    const MovieCueSets& cueSets);

/// Gives the number of the frame that then shows.
Result<u32> advanceFieldMovie(FieldMovie& movie, s32 vblanks);

} // namespace corvath
