/*
 * Starts the movie that the kernel's request names and steps it once for each pad sample until it
 * ends or the reset buttons are held. Creation either leaves a running stream or, with nothing to
 * play, hands over at once, so a new program may already have finished. The outcome travels
 * through `status_` and the kernel's request: the next program's number is copied there before the
 * status asks for the start.
 */
#include "movieprogram/MovieProgram.h"

#include "base/Lzss.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/KnownDigests.h"
#include "disc/image/DiscImage.h"
#include "kernel/Kernel.h"
#include "sound/SoundCore.h"

namespace corvath {

namespace {

constexpr u8 kPlayNothing = 2;
constexpr s32 kDefaultLastFrame = 233;

// Tells by digest whether this disc's Movie program takes Circle as its confirm button. The file
// is unpacked first, because the digest is matched against the decoded bytes.
Result<bool> circleConfirms(const Kernel& kernel)
{
    CORVATH_TRY(disc, kernel.currentDisc());
    const DiscFileRecord* record = disc.fileIndex->find(kProgramDirectory, kMovieProgramFile);
    if (!record || !record->holdsFile())
        return failure("the disc lacks the Movie program");
    CORVATH_TRY(packed, disc.image->readFile(*record));
    CORVATH_TRY(program, decodeLzss(packed));
    return disc.image->knownDigests().recognises(kCircleConfirmsKey, program);
}

} // namespace

Outcome MovieProgram::runFrame(std::span<const PadSample> samples)
{
    // Also guards the loop below: after a hand-over at creation `stream_` may be null.
    if (status_ != ProgramStatus::KeepRunning)
        return failure(programName(ProgramId::Movie), " has ended");
    for (const PadSample& sample : samples) {
        kernel_.stepVblank(sample);
        CORVATH_TRY(running, stream_->advance(sample.buttons));
        // Tested before `running`, so a reset wins over a movie that ends on the same sample.
        // Further samples are dropped in both cases.
        if (kernel_.pad.held() == kResetButtons) {
            stream_->stop();
            status_ = ProgramStatus::RestartConsole;
            break;
        }
        if (!running) {
            handOver();
            break;
        }
    }
    return {};
}

Result<bool> MovieProgram::startDiscMovie()
{
    ProgramRequest& request = kernel_.request;
    CORVATH_TRY(disc, kernel_.movieDisc());
    const std::optional<MovieExtent> extent = disc.fileIndex->movieExtent(request.movieNumber);
    if (!extent)
        return false;
    // An extent without sectors redirects the request to the debug menu; an absent one leaves
    // `afterMovie` as it was.
    if (extent->sectorCount == 0) {
        request.afterMovie = ProgramId::DebugMenu;
        return false;
    }

    const bool lastFrameGiven = request.movieKind & ProgramRequest::kMovieHasExtra;
    MovieOptions options{.lastFrame = lastFrameGiven ? request.movieExtra : kDefaultLastFrame,
                         .skippable = request.movieFlag == 0};
    CORVATH_ASSIGN(options.confirmIsCircle, circleConfirms(kernel_));
    CORVATH_TRY(subtitles, kernel_.findMovieSubtitles(request.movieNumber));
    stream_ = std::make_unique<MovieStream>(*disc.image, *extent, options, kernel_.soundCore(), std::move(subtitles));
    return stream_->start();
}

void MovieProgram::handOver()
{
    kernel_.request.nextProgram = kernel_.request.afterMovie;
    status_ = ProgramStatus::StartRequested;
}

Result<std::unique_ptr<Program>> createMovieProgram(Kernel& kernel)
{
    // The constructor is private, so `make_unique` could not call it.
    std::unique_ptr<MovieProgram> program(new MovieProgram(kernel));
    if (SoundCore* core = kernel.soundCore())
        lockSoundDriver(*core)->setCdVolume(0, 0);

    const ProgramRequest& request = kernel.request;
    const std::string_view name = programName(ProgramId::Movie);
    if (request.movieKind == ProgramRequest::kMovieDebugMenu)
        return failure(name, " asked for no movie shows its debug menu, which the port does not run");

    // The flag for an extra value shares the byte with the kind and must be masked off before
    // comparing.
    const u8 kind = request.movieKind & ~ProgramRequest::kMovieHasExtra;
    bool running = false;
    if (kind == ProgramRequest::kDiscMovie)
        CORVATH_ASSIGN(running, program->startDiscMovie());
    else if (kind != kPlayNothing)
        return failure(name, ": movie ", request.movieNumber, " of kind ", kind,
                       " is read from a layout of the disc the retail game does not have");
    if (!running)
        program->handOver();
    return program;
}

} // namespace corvath
