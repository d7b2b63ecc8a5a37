// The field's side of a movie. The host plays it for as long as the runner's request names it.
#include "field/effects/FieldEffects.h"
#include "field/gears/FieldGears.h"
#include "fieldrunner/FieldRunner.h"
#include "fieldrunner/FieldTick.h"
#include "fieldscript/run/Scheduler.h"

namespace corvath {

namespace {

constexpr s32 kCrossFadeFrames = 32;

// In a scene, a script's stop ends even a looping movie. Otherwise a looping movie has no end of
// its own, and one that plays once ends on reaching lastFrame: with lastFrame 90, frame 89 goes on
// and frame 90 ends it.
bool hasMovieEnded(const FieldMovieState& movie)
{
    if (movie.onlyFirstActor == MovieMode::InScene && movie.movieStops != 0)
        return true;
    const FieldMovieRequest& played = movie.movieRequest;
    return !played.loops && movie.movieFrame >= played.lastFrame;
}

} // namespace

Outcome FieldRunner::stepMovieStart()
{
    CORVATH_CHECK(stepField(true));
    // The start moves on only after ticks that leave the parity at 0, and it takes two of them:
    // the first reaches MovieStartSecond, the second hands over to the host.
    if (state.clock.frameParity != 0)
        return {};
    if (frameState == FrameState::MovieStart) {
        frameState = FrameState::MovieStartSecond;
        return {};
    }
    // The movie plays over the gears' textures and memory; they are built again when it ends.
    freeFieldGears(state);
    state.effects->freeAllSlots();
    // Both counters are reset before the request goes out, so that a previous movie's last frame
    // can't end this one.
    movieFrame = 0;
    state.movie.movieFrame = 0;
    state.movie.movieEnded = true;
    request = {
        .kind = FieldRequestKind::Movie, .movie = state.movie.movieRequest, .movieMode = state.movie.onlyFirstActor};
    frameState = FrameState::MovieWait;
    return {};
}

// Steps the wait, the playing and the end of a movie. The world or its scripts run only while it
// plays; the other two states just take in the samples.
Outcome FieldRunner::stepMovie(std::span<const PadSample> samples)
{
    if (frameState != FrameState::MoviePlaying) {
        framePhase = FramePhase::Movie;
        feedSamples(samples);
    } else {
        CORVATH_CHECK(runDuringMovie(samples));
    }
    if (frameState == FrameState::MovieEnd)
        return endMovie();
    if (takeSoftReset())
        return {};

    // Scripts and hasMovieEnded read this copy, so it is refreshed before the test for the end
    // below.
    state.movie.movieFrame = static_cast<u16>(movieFrame);
    if (frameState == FrameState::MovieWait) {
        frameState = FrameState::MoviePlaying;
        return {};
    }
    if (state.movie.movieRequest.options & FieldMovieRequest::kSkippable) {
        readPad();
        if (state.input.pressedOrRepeated().has(kConfirmButton)) {
            // The skip takes effect on the next step, which finds MovieEnd and calls endMovie.
            frameState = FrameState::MovieEnd;
            return {};
        }
    }
    return hasMovieEnded(state.movie) ? endMovie() : Outcome();
}

Outcome FieldRunner::runDuringMovie(std::span<const PadSample> samples)
{
    // A movie within the scene needs the whole field tick. A full-screen one runs only scripts and
    // message windows, and the remaining modes run neither.
    if (state.movie.onlyFirstActor == MovieMode::InScene) {
        feedSamples(samples);
        return stepField(true);
    }
    framePhase = FramePhase::Movie;
    if (state.movie.onlyFirstActor == MovieMode::FullScreen) {
        // No field tick runs in this mode, so the parity is flipped by hand.
        state.clock.frameParity ^= 1;
        readPad();
        CORVATH_CHECK(scheduleFieldScripts(state));
        tickMessageWindows(state, static_cast<s32>(samples.size()));
    }
    // Samples go in one at a time, so that a soft reset is noticed at the sample that completes
    // it.
    for (const PadSample& sample : samples) {
        feedSamples({&sample, 1});
        if (takeSoftReset())
            break;
    }
    return {};
}

Outcome FieldRunner::endMovie()
{
    // Rebuilds what stepMovieStart freed, before the field runs again.
    CORVATH_CHECK(setUpFieldGears(state, fieldGearLighting(lights)));
    FieldVramRequests& screen = state.vramRequests;
    if (state.movie.onlyFirstActor != MovieMode::InScene) {
        // The movie has played over the map's textures.
        ++screen.mapImageSerial;
        screen.pictureHold.active = false;
        // The kind and length are left for startScreenTransition, which reads both from
        // departures.
        state.departures.dissolveKind = DissolveKind::Dissolve1;
        state.departures.dissolveValue = kCrossFadeFrames;
    }
    screen.fadedOut = state.departures.returnFade;
    state.movie.movieRequest.cueSet = FieldMovieRequest::kNoCueSet;
    // The mode is cleared only now, because the test above still needs it.
    state.movie.onlyFirstActor = MovieMode::None;
    state.movie.moviePending = false;

    request = {};
    frameState = FrameState::Running;
    return continueChain(ChainPoint::Menu);
}

} // namespace corvath
