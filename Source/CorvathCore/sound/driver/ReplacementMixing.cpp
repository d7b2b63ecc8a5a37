// Plays a recording in place of a song. The sequence runs on unheard, and the recording follows its tempo scale,
// transpose, volume and pan.
#include "sound/WaveAudio.h"
#include "sound/driver/SoundDriverState.h"

#include <cmath>

namespace corvath {

namespace {

using StereoLevel = std::array<double, 2>;

/// The 1.0 of a song's tempo scale, transpose and volume.
constexpr double kFixedOne = 1 << 24;

// How far the playhead moves for each frame of output. A transpose of 12 semitones doubles it, and
// a negative tempo scale counts as 0, which holds the playhead still.
double framesPerOutputFrame(const SongPlayer& song, const WaveAudio& audio)
{
    return std::exp2(song.transpose.value / (12 * kFixedOne)) * (audio.rate / double{kSoundSampleRate}) *
           std::max(0.0, song.clock.tempoScale.value / kFixedOne);
}

StereoLevel outputLevels(const SongPlayer& song, const OutputStage& output, s32 gain)
{
    const double songLevel = std::clamp(song.volume.value / (kFullSoundVolume * kFixedOne), 0.0, 1.0);
    const double masterLevel = std::clamp(output.masterVolume() / double{OutputStage::kFullMasterVolume}, 0.0, 1.0);
    const double level = songLevel * masterLevel * gain / kUnityGain;
    // Mono ignores both the pan and the inverted sides.
    if (output.mode() == OutputMode::Mono)
        return {level, level};

    // Panning only lowers the far side: at 0.5 the left is halved and the right stays whole.
    const double pan = std::clamp(song.panOffset.value / double{1 << 30}, -1.0, 1.0);
    return {(output.mode() == OutputMode::LeftInverted ? -level : level) * (1 - std::max(pan, 0.0)),
            (output.mode() == OutputMode::RightInverted ? -level : level) * (1 + std::min(pan, 0.0))};
}

/// A recording with the stretch of it that repeats: its own loop, or else all of it.
struct LoopedRecording {
    const WaveAudio& audio;
    // Divides by the channel count, so mixReplacements checks that count before it builds one of
    // these.
    size_t frames = audio.samples.size() / audio.channels;
    size_t loopStart = audio.hasLoop ? audio.loopStart : 0;
    size_t loopEnd = audio.hasLoop ? audio.loopEnd : frames;

    // The other methods rely on this: wrap divides by the loop's length, and at reads up to
    // loopEnd - 1.
    bool isSound() const { return loopStart < loopEnd && loopEnd <= frames; }

    // Keeps the overshoot, so the loop's timing does not drift: with a loop from 100 to 300,
    // playhead 350 becomes 150.
    double wrap(double playhead) const
    {
        const double start = static_cast<double>(loopStart);
        const double end = static_cast<double>(loopEnd);
        return playhead < end ? playhead : start + std::fmod(playhead - start, end - start);
    }

    StereoLevel at(double playhead, bool repeats) const
    {
        const size_t frame = std::min(static_cast<size_t>(playhead), loopEnd - 1);
        // The loop's last frame blends into its first when the recording repeats, and otherwise
        // holds its own value.
        const size_t next = frame + 1 < loopEnd ? frame + 1 : repeats ? loopStart : frame;
        const auto interpolate = [&](size_t channel) {
            const double from = audio.samples[frame * audio.channels + channel];
            return from + (audio.samples[next * audio.channels + channel] - from) * (playhead - double(frame));
        };
        // With one channel both indices are 0, so the same sound goes to both sides.
        return {interpolate(0), interpolate(audio.channels - 1u)};
    }
};

void mixRecording(SongPlayer& song, const LoopedRecording& recording, const OutputStage& output, std::span<s16> samples,
                  s32 gain)
{
    const double step = framesPerOutputFrame(song, recording.audio);
    const StereoLevel levels = outputLevels(song, output, gain);
    const bool heard = !song.silent && song.trackMask == 0;

    // A reference into the song, so the next call goes on where this one ends. It advances even
    // while the song is unheard, which keeps the recording in step.
    double& playhead = song.replacementPlayhead;
    for (size_t frame = 0; frame < samples.size() / 2; ++frame, playhead += step) {
        // Once the song has stopped, reaching the end of the recording finishes it. This must come
        // before wrap, which would take the playhead back into the loop.
        if (!song.playing && playhead >= static_cast<double>(recording.frames)) {
            song.keepReplacement = false;
            return;
        }
        playhead = recording.wrap(playhead);
        if (!heard)
            continue;

        StereoLevel source = recording.at(playhead, song.playing);
        if (output.mode() == OutputMode::Mono)
            source.fill((source[0] + source[1]) * 0.5);
        for (size_t side = 0; side < 2; ++side) {
            s16& sample = samples[2 * frame + side];
            // Adds to what the buffer already holds, and saturates so that a loud sum does not
            // wrap round.
            sample = saturate<s16>(std::llround(sample + source[side] * levels[side]));
        }
    }
}

} // namespace

void SoundDriver::mixReplacements(std::span<s16> samples, s32 gain)
{
    if (state_->paused)
        return;
    for (SongPlayer* song : state_->activePlayers) {
        // Counted in stereo frames, and also for a song that has no recording.
        if (song->playing)
            song->playPosition += std::ssize(samples) / 2;
        // keepReplacement lets a recording sound on after its song has stopped, until mixRecording
        // clears it at the end.
        const WaveAudio* audio = song->playing || song->keepReplacement ? song->replacement() : nullptr;
        if (!audio || audio->channels < 1 || audio->channels > 2)
            continue;
        if (const LoopedRecording recording{*audio}; recording.isSound())
            mixRecording(*song, recording, state_->output, samples, gain);
    }
}

} // namespace corvath
