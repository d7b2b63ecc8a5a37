// The timed loop that both sound benchmarks share: the core renders in the audio device's chunks, and the counters
// say how many times faster than real time that is, beside the budget of 100.
#pragma once

#include "AllocationCount.h"
#include "sound/SoundCore.h"

#include <benchmark/benchmark.h>

namespace bench {

inline void renderTimed(benchmark::State& state, corvath::SoundCore& core)
{
    std::array<corvath::s16, 2 * 1024> buffer;
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = allocations;
        core.render(buffer);
        allocated += allocations - before;
    }
    const double seconds = double(state.iterations()) * (buffer.size() / 2) / corvath::kSoundSampleRate;
    state.counters["times_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["budget"] = 100;
    state.counters["allocations"] = double(allocated);
}

} // namespace bench
