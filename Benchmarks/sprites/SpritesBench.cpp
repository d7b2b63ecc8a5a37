// 256 walking figures of four parts each. Stepping and composing them has a budget of 300 microseconds a frame, and
// a steady frame allocates nothing.
#include "Allocations.h"
#include "Formats/SpriteWriter.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"

#include <benchmark/benchmark.h>

using namespace sample;

namespace {

struct DiscardImages : SpriteImageWriter {
    void write(const VramImage& image) override { benchmark::DoNotOptimize(image.pixels.data()); }
};

SpriteFile makeWalker(int unitsPerFrame)
{
    SpriteArt art{{SpriteAnimationArt::cycle({{1, 2, 3, 4}}, unitsPerFrame)}};
    art.frames.assign(4, {std::vector<SpritePartArt>(4, {IndexedPicture(16, 16)})});
    art.paletteSets = {{0, 1}};
    return readSpriteFile(writeSpriteFile(art)).value();
}

/// The argument is how long a figure shows each frame; at 1, every figure is composed in every frame.
void stepAndCompose256Sprites(benchmark::State& state)
{
    const SpriteFile file = makeWalker(state.range(0));
    SpriteEngine engine;
    for (int index = 0; index < 256; ++index) {
        SpriteObject& object = engine.newObject();
        engine.setupObject(object, file, 0, 480, 640, 256, 0);
        object.flags.set(SpriteFlag::FreeVertical);
    }
    DiscardImages images;
    const auto frame = [&] {
        engine.runTasks();
        engine.flushFrameChanges();
        engine.flushImagesTo(images);
    };
    frame();

    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        frame();
        allocations += bench::allocations - before;
    }
    state.counters["allocations"] = allocations;
    state.counters["budget_us"] = 300;
    if (engine.faulted())
        state.SkipWithError(describeSpriteFault(engine)->c_str());
}

BENCHMARK(stepAndCompose256Sprites)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

/// What a script that spawns without end leaves for its program to clear: a chain of objects at the limit of tasks,
/// each the spawned child of the one before it, each with a frame change waiting.
void clearAtTheTaskLimit(benchmark::State& state)
{
    SpriteEngine engine;
    for (auto _ : state) {
        state.PauseTiming();
        SpriteObject* parent = nullptr;
        for (size_t index = 0; index < kSpriteTaskLimit; ++index) {
            SpriteObject& object = engine.allocateObject(parent);
            object.node->madeByScript = true;
            object.target = parent;
            if (parent)
                parent->links.set(SpriteLink::HasSpawned);
            engine.frameChanges.push_back(&object);
            parent = &object;
        }
        state.ResumeTiming();
        engine.clear();
    }
    if (!engine.tasks.empty() || !engine.frameChanges.empty())
        state.SkipWithError("the tasks are not all gone");
}

BENCHMARK(clearAtTheTaskLimit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
