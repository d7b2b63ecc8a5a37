// Building a frame's draw lists. Once the lists have grown, a frame must allocate nothing.
#include "Allocations.h"
#include "graphics/primitives/PrimitiveQuadConverter.h"
#include "graphics/scene/DepthPrimList.h"
#include "graphics/scene/RenderFrame.h"
#include "graphics/sheet/SpriteSheet.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

// Both benchmarks hand their frame to measureSteadyFrames, which runs it once untimed so that the
// lists can grow, then adds up how far bench::allocations moves across each timed run. The lambdas
// capture their lists by reference, so storage grown in one frame is there for the next. The
// counter reported is the total over all iterations, not an average.
template <typename Frame>
void measureSteadyFrames(benchmark::State& state, Frame frame)
{
    frame();
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        frame();
        allocated += bench::allocations - before;
    }
    state.counters["allocations"] = double(allocated);
    state.SetLabel("target: 0 allocations");
}

void drawAndConvert1000Sprites(benchmark::State& state)
{
    SpriteSheet sheet;
    sheet.setFrame(0, {{.width = 16, .height = 16}});
    GpuPrimitiveList list;
    PrimitiveQuadConverter converter;
    std::vector<ScreenQuad> quads;
    measureSteadyFrames(state, [&] {
        list.primitives.clear();
        for (int i = 0; i < 1000; ++i) {
            sheet.drawFrame(0, i % 300, i % 200, kFixedOne, list.primitives);
            // 7 shares no factor with 1000, so the sprites get 1000 different keys, 1 to 1000, out
            // of order: 1, 8, 15, and at i = 143 back to 2.
            list.primitives.back().key = 1 + i * 7 % 1000;
        }
        converter.convert(list, &list, quads, 0.5f);
    });
}

void order4000Polygons(benchmark::State& state)
{
    RenderFrame frame;
    DepthPrimList list;
    measureSteadyFrames(state, [&] {
        list.reset(frame);
        list.addTransform(RecordKind::Scrolling, 0, kIdentityMatrix);
        // 37 is odd and 4096 a power of two, so the 4000 values all differ and come scattered: i =
        // 111 gives 4107 % 4096 = 11.
        for (int i = 0; i < 4000; ++i)
            list.addPrimitive(static_cast<u16>(i * 37 % 4096));
        list.emit();
    });
}

BENCHMARK(drawAndConvert1000Sprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(order4000Polygons)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
