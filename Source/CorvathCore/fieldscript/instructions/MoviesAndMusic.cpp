// Asking the frame driver for movies and dissolves, and shaping the song that plays.
#include "fieldscript/run/Instruction.h"
#include "sound/FieldMusicService.h"

namespace corvath {

namespace {

// Turns script instructions into requests for movies, dissolves and changes to the current song.
// The movie handlers fill one shared request and then raise moviePending; nothing is played here.
// The waits watch fields of the same movie state, and a handler that does not move the script on
// is run again. The song handlers talk to the music service directly and raise a fault when there
// is none.
constexpr u16 kMovieKindMask = 0x0F;
/// Of the options, this and `kSkippable` reach the movie.
constexpr u8 kMovieOptionBit = 0x40;
constexpr u16 kMovieWidth = 320;
constexpr u16 kMovieHeight = 256;
/// Where the two pictures of a movie go in VRAM.
constexpr std::array<u16, 4> kOverTheScreen{0, 0, 0, kMovieHeight};
// Both pictures start at x 320, one picture width to the right of the pair above; in each pair the
// second lies 256 lines below the first.
constexpr std::array<u16, 4> kBesideTheScreen{kMovieWidth, 0, kMovieWidth, kMovieHeight};

// The mode is kept in onlyFirstActor, which waitMovieDone compares with None. A movie placed with
// None therefore gives that wait nothing to wait for.
void placeMovie(FieldMovieState& movie, const std::array<u16, 4>& placement, MovieMode mode, bool flag)
{
    movie.movieRequest.placement = placement;
    movie.movieRequest.flag = flag;
    movie.onlyFirstActor = mode;
}

// The last step of each play instruction: the request must be complete before moviePending goes
// up. It also moves the script on, so callers must not call next() again.
void askForMovie(Instruction& in, u16 width, u16 height)
{
    in.state.movie.movieRequest.width = width;
    in.state.movie.movieRequest.height = height;
    in.state.movie.moviePending = true;
    in.next();
}

/// The first four operands.
void nameMovie(const Instruction& in, FieldMovieRequest& request)
{
    request.movie = in.bits(0);
    request.skippedSectors = in.bits(1);
    request.firstFrame = in.bits(2);
    request.lastFrame = in.bits(3);
}

/// A kind above 2 is placed as the movie before it was.
void playMovie(Instruction& in)
{
    in.yield();
    // The script stays on this instruction while a battle is pending, so the movie is asked for
    // afterwards and not lost.
    if (in.state.departures.battlePending)
        return;
    FieldMovieState& movie = in.state.movie;
    FieldMovieRequest& request = movie.movieRequest;
    request.movie = in.bits(0);
    request.skippedSectors = in.bits(1);
    // The first frame is fixed here, so the third operand is the last frame, where nameMovie reads
    // the first.
    request.firstFrame = 1;
    request.lastFrame = in.bits(2);
    const u16 options = in.bits(3);
    request.options = options & (kMovieOptionBit | FieldMovieRequest::kSkippable);
    // Options of 0x42 keep 0x40 as the option bit and give kind 2, which is placed over the screen
    // with the flag set.
    request.kind = options & kMovieKindMask;
    request.cueSet = FieldMovieRequest::kNoCueSet;
    request.loops = false;
    if (request.kind == 0)
        placeMovie(movie, kBesideTheScreen, MovieMode::FullScreen, false);
    else if (request.kind <= 2)
        placeMovie(movie, kOverTheScreen, MovieMode::None, request.kind == 2);
    askForMovie(in, kMovieWidth, kMovieHeight);
}

void playMovieInScene(Instruction& in)
{
    FieldMovieRequest& request = in.state.movie.movieRequest;
    nameMovie(in, request);
    const auto [options, x, y, width, height] = in.values<5, u16>(4);
    // The whole word is compared, so only exactly 254 loops. That value, 0xFE, also passes the
    // option bit and gives kind 14.
    request.loops = options == 254;
    request.options = options & kMovieOptionBit;
    request.kind = options & kMovieKindMask;
    request.cueSet = FieldMovieRequest::kNoCueSet;
    // Both pictures get the same position, unlike the stacked pairs used for full-size movies.
    placeMovie(in.state.movie, {x, y, x, y}, MovieMode::InScene, false);
    askForMovie(in, width, height);
}

void playMovieEx(Instruction& in)
{
    in.yield();
    // An instruction whose operands would run past the end of the bytecode ends its thread before
    // any operand is read. The pc is widened first so that the sum cannot wrap.
    if (size_t{in.pc} + in.length() > in.state.map.scriptImage->bytecodeLength()) {
        in.thread().end();
        in.state.run.runToEnd = false;
        return;
    }
    if (in.state.departures.battlePending)
        return;
    FieldMovieRequest& request = in.state.movie.movieRequest;
    nameMovie(in, request);
    request.cueSet = in.bits(4);
    request.loops = false;
    request.options = kMovieOptionBit;
    // No operand carries a kind, so the low four bits of the previous request's kind stay in
    // force.
    request.kind &= kMovieKindMask;
    placeMovie(in.state.movie, kOverTheScreen, MovieMode::None, true);
    askForMovie(in, kMovieWidth, kMovieHeight);
}

void waitMovie(Instruction& in)
{
    in.yield();
    in.waitUntil(in.state.movie.movieEnded);
    // The end is used up by the wait that sees it; left set, it would let the wait for the next
    // movie pass at once. While the wait still holds, the flag is false anyway.
    in.state.movie.movieEnded = false;
}

void waitMovieDone(Instruction& in)
{
    in.yield();
    // Nothing is cleared here, so several threads can wait for the same movie this way.
    in.waitUntil(in.state.movie.onlyFirstActor == MovieMode::None);
}

void stopMovie(Instruction& in)
{
    // Stops are counted and not flagged, so two of them before the count is looked at remain two.
    ++in.state.movie.movieStops;
    in.yield();
    in.next();
}

void getMovieFrame(Instruction& in)
{
    in.store(0, in.state.movie.movieFrame);
    in.next();
}

void setReturnFade(Instruction& in)
{
    in.state.departures.returnFade = in.byte(0) != 0;
    in.next();
}

template <DissolveKind Kind>
void screenDissolve(Instruction& in)
{
    // There is one place for a dissolve, so a later instruction replaces the value and kind of an
    // earlier one.
    in.state.departures.dissolveValue = in.value(0);
    in.state.departures.dissolveKind = Kind;
    in.next();
}

/// The music when its song plays, and then the script goes on. A song that is still to come is waited for, except
/// during the map's init.
FieldMusicService* playingMusic(Instruction& in)
{
    constexpr s32 kNoSong = 255;
    FieldMusicService* const music = in.state.links.music;
    if (!music) {
        in.fault(FieldFault::NoMusic);
        return nullptr;
    }
    // Read once, so that the wait and the result agree. When the script goes on without a playing
    // song, because none is requested or the map's init is still running, the caller gets null and
    // its change is dropped.
    const bool playing = music->isPlaying();
    in.yield();
    in.waitUntil(playing || music->requestedSong() == kNoSong || !in.state.run.initDone);
    return playing ? music : nullptr;
}

template <void (FieldMusicService::*Slide)(s32, s32)>
void slideSong(Instruction& in)
{
    // playingMusic has already moved the script on, so a next() here would skip an instruction.
    if (FieldMusicService* const music = playingMusic(in)) {
        const auto [target, ticks] = in.values<2>(0);
        (music->*Slide)(target, ticks);
    }
}

void musicMuteTracks(Instruction& in)
{
    if (FieldMusicService* const music = playingMusic(in))
        music->setSongTrackMask(in.value(0));
}

void waitMusicLoaded(Instruction& in)
{
    const FieldMusicService* const music = in.state.links.music;
    if (!music)
        return in.fault(FieldFault::NoMusic);
    in.yield();
    // Unlike playingMusic, this waits during the map's init as well, and it asks only whether a
    // start is pending, not whether a song plays.
    in.waitUntil(!music->isStartPending());
}

constexpr HandlerRow kRows[] = {
    {Opcode::PlayMovie, playMovie},
    {Opcode::PlayMovieInScene, playMovieInScene},
    {Opcode::PlayMovieEx, playMovieEx},
    {Opcode::WaitMovie, waitMovie},
    {Opcode::WaitMovieDone, waitMovieDone},
    {Opcode::StopMovie, stopMovie},
    {Opcode::GetMovieFrame, getMovieFrame},
    {Opcode::SetReturnFade, setReturnFade},
    {Opcode::ScreenDissolve1, screenDissolve<DissolveKind::Dissolve1>},
    {Opcode::ScreenDissolve2, screenDissolve<DissolveKind::Dissolve2>},
    {Opcode::ScreenDissolve3, screenDissolve<DissolveKind::Dissolve3>},
    {Opcode::MusicVolume, slideSong<&FieldMusicService::setSongVolume>},
    {Opcode::MusicPitch, slideSong<&FieldMusicService::setSongTranspose>},
    {Opcode::MusicTempo, slideSong<&FieldMusicService::setSongTempoScale>},
    {Opcode::MusicPan, slideSong<&FieldMusicService::setSongPan>},
    {Opcode::MusicMuteTracks, musicMuteTracks},
    {Opcode::WaitMusicLoaded, waitMusicLoaded},
};

} // namespace

HandlerRows movieAndMusicInstructions()
{
    return kRows;
}

} // namespace corvath
