// The square's waltz as the field plays it: the sample disc's own bank and sequence, loaded and started through the
// field's music service, rendered in the audio device's chunks. It is the case a running game pays for, with the
// voices its tracks take, their envelopes and the reverb.
#include "AllocationCount.h"
#include "Game/SampleGame.h"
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

    std::array<s16, 2 * 1024> buffer;
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        sound->core()->render(buffer);
        allocated += bench::allocations - before;
    }
    const double seconds = double(state.iterations()) * (buffer.size() / 2) / kSoundSampleRate;
    state.counters["times_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["budget"] = 100;
    state.counters["allocations"] = double(allocated);
}

BENCHMARK(playSquareSong)->Unit(benchmark::kMicrosecond);

} // namespace
