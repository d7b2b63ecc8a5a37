// What a battle frame of the show costs: eleven fighters' sprites stepping, and the show's two stacks run once
// while a playback performs one record for each ended attack animation, its records starting over when they run
// out, and a number over the target for each.
#include "Formats/ArctangentMaker.h"
#include "Formats/SpriteWriter.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/show/PartySpriteLoader.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace corvath;
using namespace sample;

/// Animation 6 ends after two steps; every other one loops.
SpriteFile fighterFile()
{
    SpriteArt art;
    for (u32 animation = 0; animation < 8; ++animation) {
        SpriteScript script;
        script.step(SpriteStep::NextInList, 2);
        if (animation == 6)
            script.step(SpriteStep::NextInList, 2).op(SpriteOp::End);
        else
            script.op(SpriteOp::Restart);
        art.animations.push_back({script, {{1}}});
    }
    IndexedPicture picture(8, 8);
    picture.set(3, 3, 1);
    art.frames.push_back(SpriteFrameArt::standing(picture));
    art.paletteSets = {std::vector<Colour15>(16)};
    return readSpriteFile(writeSpriteFile(art)).value();
}

struct ShowFrame {
    ShowFrame()
    {
        kernel->links.randomSeed = &seed;
        kernel->places = {};
        for (auto& entry : kernel->enemyScripts.path.entries)
            entry.position = PathRecord::kNoStep;
        machine.beginBattle({.kernel = kernel.get(), .arctangents = &arctangents, .keepScreen = 1});
        // The fighters are the benchmark's own: the loader of the battle's sprites leaves before its first frame.
        machine.sprites.removeTask(*machine.spriteLoader);
        for (u32 slot = 0; slot < 11; ++slot) {
            kernel->places[slot].placement = static_cast<u16>(slot * 60);
            kernel->present[slot] = 1;
            kernel->combatants[slot].hp = kernel->combatants[slot].maxHp = 100;
            machine.slots.spawnSlotObject(slot, file, {0, 0, 0, 0, 0, 1, 0});
        }
        for (PerformanceRecord& record : kernel->queue) {
            record = {};
            record.actor = 3;
            record.targetMask = 1;
            record.performance = 6;
            record.further = 255;
            record.amounts[0] = 1234;
        }
        machine.slots.slotObject(3)->alternativeFile = &file; // the performer's attacks come from it
        machine.show.attackFileSlot = 3;
        machine.show.startPlayback(1, 3, 0, 0);
        machine.show.runRequestRoutines();
        machine.show.runRequestRoutines();
    }

    void step()
    {
        if (machine.slots.actionNumber >= 31)
            machine.slots.actionNumber = 0;
        machine.sprites.runTasks();
        machine.sprites.frameChanges.clear();
        machine.show.runMainRoutines();
        machine.show.runRequestRoutines();
    }

    u32 seed = 1;
    ArctangentTable arctangents = makeArctangentTable();
    SpriteFile file = fighterFile();
    std::unique_ptr<BattleKernel> kernel = std::make_unique<BattleKernel>();
    BattleMachine machine;
};

void showFrame(benchmark::State& state)
{
    auto frame = std::make_unique<ShowFrame>();
    for (auto _ : state)
        frame->step();
    if (frame->machine.stopCode() != StopCode::None)
        state.SkipWithError(frame->machine.stopMessage() ? frame->machine.stopMessage() : "the show stopped");
    state.counters["records"] = frame->machine.slots.actionNumber;
    state.counters["budget_us"] = 1000.0;
}

BENCHMARK(showFrame)->Unit(benchmark::kMicrosecond);

} // namespace
