// Plays one movie from the disc. Its owner advances it once for each vertical blank and shows what it then holds;
// the sound goes to the sound unit's CD input. Game thread only.
#pragma once

#include "disc/files/DiscFileIndex.h"
#include "kernel/pad/PadButtons.h"
#include "sound/movie/Mdec.h"
#include "sound/movie/MovieClock.h"
#include "sound/movie/MovieSectors.h"
#include "sound/movie/MovieSubtitles.h"

#include <deque>

namespace corvath {

class SoundCore;

struct MovieOptions {
    s32 skippedSectors = 0;
    s32 firstFrame = 1; ///< Frames numbered below it are dropped.
    s32 lastFrame = 0;
    bool loop = false;
    bool soundOn = true;
    bool skippable = false;
    bool confirmIsCircle = false; ///< Which button skips besides Start; otherwise it is Cross.
};

/// `start` and `advance` say whether the movie still runs. A failure ends it.
class MovieStream {
public:
    /// Without a sound core the movie is silent. Nothing is read until the start.
    MovieStream(const DiscImage& disc, MovieExtent extent, const MovieOptions& options, SoundCore* core,
                std::optional<MovieSubtitles> subtitles = std::nullopt);
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;
    ~MovieStream() { stop(); }

    Result<bool> start();
    Result<bool> advance(PadButtons buttons = {});

    /// Holds the picture while the sound fades, and ends five vertical blanks later.
    void requestStop();
    void stop();

    /// Null until the first frame is shown. Each frame is a new object.
    const std::shared_ptr<const MdecPicture>& picture() const { return current_.picture; }
    const std::shared_ptr<const MovieSubtitleImage>& subtitle() const { return current_.subtitle; }
    u32 frameNumber() const { return current_.number; }
    bool finished() const { return finished_; }

private:
    struct Frame {
        std::shared_ptr<const MdecPicture> picture;
        u32 number = 0;
        std::shared_ptr<const MovieSubtitleImage> subtitle;
    };

    /// A held button counts as pressed again, first after a wait and then every second vertical blank.
    class RepeatingButtons {
    public:
        PadButtons pressed(PadButtons held);

    private:
        /// All at first, so that nothing held from before the movie is a press.
        PadButtons previous_ = kEveryPadButton;
        s32 count_ = 0;
        s32 limit_ = 0;
    };

    void rewind();
    Result<bool> pump();
    Outcome showAndReadAhead();
    void showNextFrame();
    Outcome decodeFrame();
    void startFadeOut();
    void finish();

    void setCdVolume(s32 volume, s32 ticks);
    void silence();
    size_t queuedSound() const;

    const DiscImage& disc_;
    MovieExtent extent_;
    MovieOptions options_;
    SoundCore* core_;
    std::optional<MovieSubtitles> subtitles_;

    std::optional<MovieSectorReader> reader_; ///< There once started.
    std::vector<s16> sound_;
    std::deque<Frame> queue_;
    Frame current_;
    u32 framesShown_ = 0;
    MovieClock clock_;
    RepeatingButtons buttons_;

    s32 fadeOutCountdown_ = 0;
    bool stopRequested_ = false;
    bool fadedIn_ = false;
    bool fadingOut_ = false;
    bool sectorsEnded_ = false;
    bool finished_ = false;
};

} // namespace corvath
