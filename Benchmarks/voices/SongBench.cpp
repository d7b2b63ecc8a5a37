// The square's waltz as the field plays it: the sample disc's own bank and sequence, loaded and started through the
// field's music service, rendered in the audio device's chunks. It is the case a running game pays for, with the
// voices its tracks take, their envelopes and the reverb.
#include "Game/SampleGame.h"
#include "RenderTimed.h"
#include "sound/FieldMusicService.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr s32 kSquareSong = 0;

void playSquareSong(benchmark::State& state)
{
    sample::DiscBuilder builder;
    sample::addSampleGame(builder);
    const sample::OpenedDisc disc = builder.open();
    const std::unique_ptr<GameSound> sound = sample::require(startGameSound(disc.image));
    FieldMusicService& music = *sound->fieldMusic();
    if (!music.requestSong(kSquareSong) || music.startRequested().failed()) {
        state.SkipWithError("the square's song does not start");
        return;
    }

    bench::renderTimed(state, *sound->core());
}

BENCHMARK(playSquareSong)->Unit(benchmark::kMicrosecond);

} // namespace
