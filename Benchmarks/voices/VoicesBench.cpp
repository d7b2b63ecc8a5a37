// The sound core with all 24 voices sounding through the reverb. The budget is 100 times real time on one core,
// without allocating.
#include "Allocations.h"
#include "Formats/DriverTableMaker.h"
#include "Formats/SoundWriters.h"
#include "RenderTimed.h"
#include "sound/SoundCore.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace sample;

Bytes sawtoothBank()
{
    BankInstrument tone{.loopStart = 0, .envelope = {.sustainMode = 7, .sustainRate = 100, .sustainLevel = 15}};
    for (int n = 0; n < 8400; ++n)
        tone.samples.push_back(static_cast<s16>(n % 84 * 400 - 16800));
    return writeInstrumentBank(0, {&tone, 1});
}

/// Two octaves of notes around the samples' own rate, all with vibrato.
Bytes clusterSong()
{
    Song song{.reverb = {.type = 5, .depth = 64}, .tracks = {Track()}};
    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice) {
        Track track = Track().op(SequenceOp::ReverbOn).op(SequenceOp::Vibrato, 9, 13, 0).op(SequenceOp::LoopPoint);
        song.tracks.push_back(track.velocity(20).note(48 + voice, 192).end());
    }
    return writeSong(song);
}

void renderAllVoices(benchmark::State& state)
{
    SoundCore core(makeDriverTables());
    const SongSequence song = require(parseSmds(clusterSong()));
    {
        const SoundDriverLock driver = lockSoundDriver(core);
        driver->loadBank(require(parseInstrumentBank(sawtoothBank())));
        driver->playSong(*driver->addSong(song), 127, 0);
    }

    bench::renderTimed(state, core);
}

BENCHMARK(renderAllVoices)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
