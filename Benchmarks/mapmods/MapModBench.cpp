// How long a map load takes to lay a map mod on the square: the sample's whole map, which is built anew, and the
// patch that its shareable copy holds, which is added. The budget is 5 ms for either.
#include "Game/PebbleMod.h"
#include "Game/SampleGame.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "kernel/settings/FixSettings.h"
#include "mapmods/DiscTextSource.h"
#include "mapmods/MapModLoad.h"
#include "mapmods/MapPatchWriter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

// Times applyMapMods on the square with one mod in two forms, chosen by a flag: the whole map, or
// the patch derived from it. The disc, the mod, the patch and the unmodified map are prepared
// before the loop, so their cost stays out of the result. Both forms go through the same loop and
// the same checks.
constexpr u32 kSquare = 1;

const sample::OpenedDisc& sampleDisc()
{
    // Built on the first call and kept until the program ends, so both benchmarks share one disc
    // and the returned reference stays valid.
    static const sample::OpenedDisc disc = [] {
        sample::DiscBuilder builder;
        sample::addSampleGame(builder);
        return builder.open();
    }();
    return disc;
}

MapMod shareablePatch(const MapMod& whole)
{
    const sample::OpenedDisc& disc = sampleDisc();
    const MapArchive square = readFieldMap(disc.image, disc.index, kSquare).value();
    DiscTextSource source(disc.image, disc.index);
    const EventScriptImage played = parseEventScriptSection(square.scriptBytes).value();
    // The patch is written against the square's own script and message bytes, then read back
    // through readMapMod, so it arrives by the same reader as the whole map.
    return readMapMod(writeMapPatch(whole, square.scriptBytes, square.messageBytes, &source, played).value()).value();
}

void layMapMod(benchmark::State& measure, bool asPatch)
{
    const sample::OpenedDisc& disc = sampleDisc();
    const MapMod whole = readMapMod(sample::pebbleMapText(disc.image, disc.index)).value();
    const Disc2Expansion expansion{.maps = {{.name = "Pebble", .mod = asPatch ? shareablePatch(whole) : whole}}};
    const FieldFixes fixes;
    const MapModContext context{.expansion = &expansion, .fixes = &fixes};
    const MapArchive square = readFieldMap(disc.image, disc.index, kSquare).value();
    for (auto _ : measure) {
        // applyMapMods takes the archive by mutable reference, so each iteration starts from a
        // fresh copy; otherwise the mod could be laid on a map that already has it. The copy is
        // part of the measured time.
        MapArchive files = square;
        MapModsNotOn notOn;
        const Result<EventScriptImage> image = applyMapMods(kSquare, files, disc.image, disc.index, context, notOn);
        // A successful result is not enough: a mod listed in notOn was left off, and the time
        // would then be that of a load without it.
        if (image.failed() || !notOn.empty())
            return measure.SkipWithError(image.failed() ? image.error().c_str() : "the map mod did not go on");
        benchmark::DoNotOptimize(image->bytecodeLength());
    }
    measure.counters["budget_ms"] = 5;
}

void wholeMapAtMapLoad(benchmark::State& measure)
{
    layMapMod(measure, false);
}

void patchAtMapLoad(benchmark::State& measure)
{
    layMapMod(measure, true);
}

BENCHMARK(wholeMapAtMapLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(patchAtMapLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
