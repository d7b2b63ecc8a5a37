// What the HUD's frame costs: three party panels whose figures change every frame, the label and message boxes with
// their lines, a grown window and the palette cycle; and the sample's HUD with the command ring open over a list of
// 48 items that follows its cursor. Once the frame's list has grown the HUD allocates nothing, nor does the VRAM's
// record of where the palette cycle's writes came from.
#include "Allocations.h"
#include "Formats/TimWriter.h"
#include "Support/SampleDiscs.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battlehud/BattleHudBridge.h"
#include "battlehud/resources/HudResources.h"
#include "graphics/primitives/GpuPrimitiveList.h"
#include "graphics/vram/Vram.h"
#include "text/TextAssets.h"
#include "text/TextContext.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace corvath;

HudResources benchResources()
{
    HudResources resources;
    for (int frame = 0; frame < 229; ++frame) {
        SpritePart part;
        part.u = static_cast<u16>(8 * (frame % 32));
        part.v = static_cast<u16>(8 * (frame / 32));
        part.width = part.height = 8;
        part.pageX = 960;
        resources.sheet.setFrame(frame, {part});
    }
    const VramImage clut{{0, 0, 256, 1}, std::vector<u16>(256, 0x7FFF)};
    const VramImage face{{0, 0, 12, 24}, std::vector<u16>(12 * 24, 0x0101)};
    for (int f = 0; f < 12; ++f) {
        const Bytes tim = sample::writeTim(8, clut, face);
        resources.faceTims.insert(resources.faceTims.end(), tim.begin(), tim.end());
    }
    for (size_t slot = 0; slot < 3; ++slot)
        for (size_t k = 0; k < 24; ++k)
            resources.hudTables.figureOffsets[slot][k] = static_cast<s16>(96 * slot + 7 * k);
    return resources;
}

/// Characters 0 to 2 in the party's three places, each with 999 HP at most, in the turns' displays.
void seatThreeMembers(BattleKernel& kernel)
{
    kernel.input.inputMode = static_cast<u8>(HudMode::Full);
    for (u8 s = 0; s < 3; ++s) {
        kernel.places[s].id = kernel.party.characters[s] = s;
        kernel.combatants[s].maxHp = 999;
    }
}

/// Moves each member's HP on, so that every panel's figures are drawn again.
void changeEveryFigure(BattleKernel& kernel)
{
    for (u8 s = 0; s < 3; ++s) {
        kernel.combatants[s].hp = static_cast<u16>((kernel.combatants[s].hp + 37) % 1000);
        kernel.turn.affectedCopy[s] = 1;
    }
}

struct HudFrame {
    HudFrame()
    {
        seatThreeMembers(*kernel);
        bridge.open(*kernel, *vram);
        bridge.rebuildPanels();
        bridge.runEventCommand({29, 0, {24, 24, 144, 160, 1}});
        for (u8 line = 0; line < 8; ++line)
            bridge.setMarker(line, true);
        bridge.hud()->showLabel({});
        for (int f = 0; f < 8; ++f)
            step();
    }

    void step()
    {
        changeEveryFigure(*kernel);
        bridge.toggleShown();
        bridge.setLayout(1);
        bridge.update(list, 0);
    }

    HudResources resources = benchResources();
    std::unique_ptr<BattleKernel> kernel = std::make_unique<BattleKernel>();
    std::unique_ptr<Vram> vram = std::make_unique<Vram>();
    BattleHudBridge bridge{resources, nullptr, HudOptions{}, nullptr, nullptr};
    GpuPrimitiveList list;
};

/// Steps a frame of `Frame` in each iteration, counting what it allocates.
template <typename Frame>
void runHudFrames(benchmark::State& state)
{
    auto frame = std::make_unique<Frame>();
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        frame->step();
        allocations += bench::allocations - before;
    }
    if (frame->bridge.isBusy())
        state.SkipWithError("the HUD stopped");
    state.counters["primitives"] = static_cast<double>(frame->list.primitives.size());
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["budget_us"] = 200.0;
}

void hudFrame(benchmark::State& state)
{
    runHudFrames<HudFrame>(state);
}

BENCHMARK(hudFrame)->Unit(benchmark::kMicrosecond);

/// The sample's HUD typing with the sample's text: the ring of command 1 open, and the item list of 48 entries.
struct RingAndListFrame {
    RingAndListFrame()
    {
        seatThreeMembers(*kernel);
        for (u8 i = 0; i < kernel->items.ids.size(); ++i) {
            kernel->items.ids[i] = static_cast<u8>(1 + i % 4);
            kernel->items.counts[i] = static_cast<u8>(1 + i);
        }
        kernel->hudBytes.ringShown = 1;
        kernel->input.menuKind = 1;
        kernel->input.listMode = 2;
        kernel->input.list.rowUnits = 13;
        kernel->input.list.entry = 5;
        bridge.open(*kernel, *vram);
        bridge.rebuildPanels();
        bridge.runCommand(0, 0, 0);
        bridge.runCommand(4, 0, 1);
        bridge.runCommand(13, 0, 0);
        bridge.runCommand(13, 0, 1);
        bridge.runCommand(14, 0, 1);
        bridge.runCommand(15, 0, 0);
        for (int f = 0; f < 8; ++f)
            step();
    }

    void step()
    {
        changeEveryFigure(*kernel);
        bridge.runCommand(16, 0, 0);
        bridge.toggleShown();
        bridge.setLayout(1);
        bridge.update(list, 0);
    }

    sample::OpenedDisc disc = test::openSampleDisc();
    HudResources resources = sample::require(loadHudResources(disc.image, disc.index, disc.executable));
    TextAssets text = sample::require(buildTextAssets(disc.image, disc.index, disc.executable));
    TextContext context{.font = &text.font, .nameTables = &text.nameTables};
    std::unique_ptr<BattleKernel> kernel = std::make_unique<BattleKernel>();
    std::unique_ptr<Vram> vram = std::make_unique<Vram>();
    BattleHudBridge bridge{resources, &context, HudOptions{}, nullptr, nullptr};
    GpuPrimitiveList list;
};

void hudFrameWithRingAndList(benchmark::State& state)
{
    runHudFrames<RingAndListFrame>(state);
}

BENCHMARK(hudFrameWithRingAndList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
