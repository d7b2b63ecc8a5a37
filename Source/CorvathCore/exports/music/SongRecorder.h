// Records one field song as the game plays it: up to the end of its first whole loop, or two seconds past its end.
#pragma once

#include "base/Result.h"
#include "sound/WaveAudio.h"

#include <memory>

namespace corvath {

class GameSound;
struct SongPlayer;

class SongRecorder {
public:
    /// Nothing else may render from `sound` while the recorder lives.
    static Result<std::unique_ptr<SongRecorder>> start(GameSound& sound, s32 song);

    /// Renders at most that many frames, and says whether the recording is complete.
    Result<bool> record(u32 frameBudget);

    const WaveAudio& audio() const { return audio_; }

private:
    explicit SongRecorder(GameSound& sound);

    s64 frames() const;
    void finishIfComplete(const SongPlayer& song);
    void finishAt(s64 frame);

    GameSound& sound_;
    WaveAudio audio_;
    bool finished_ = false;
};

} // namespace corvath
