// The game's Movie program: plays the movie that the kernel's request names, lets the player skip it, and hands over
// to the program that is to follow. It draws nothing; the application shows its stream's picture and subtitle.
#pragma once

#include "kernel/Program.h"
#include "sound/movie/MovieStream.h"

namespace corvath {

class Kernel;

/// Of directory 1. It is only read to learn which button skips, by this digest.
constexpr s32 kMovieProgramFile = 18;
constexpr std::string_view kCircleConfirmsKey = "program.movie.circle_confirms";

class MovieProgram final : public Program {
public:
    s32 vblanksPerFrame() const override { return 1; }
    Outcome runFrame(std::span<const PadSample> samples) override;
    ProgramStatus status() const override { return status_; }

    /// Null when there was nothing to play.
    const MovieStream* stream() const { return stream_.get(); }

private:
    friend Result<std::unique_ptr<Program>> createMovieProgram(Kernel& kernel);
    explicit MovieProgram(Kernel& kernel) : kernel_(kernel) {}

    /// Whether it runs.
    Result<bool> startDiscMovie();
    void handOver();

    Kernel& kernel_;
    std::unique_ptr<MovieStream> stream_;
    ProgramStatus status_ = ProgramStatus::KeepRunning;
};

Result<std::unique_ptr<Program>> createMovieProgram(Kernel& kernel);

} // namespace corvath
