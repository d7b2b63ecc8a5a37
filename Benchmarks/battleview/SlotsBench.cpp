// What a battle frame of the slots costs: eleven fighters stepping their scripts through the battle's script
// machine and a number of running effects, each fading, shaking and showing its numbers over and over, with the
// screen tasks and the numbers' popups running as the engine's tasks.
#include "Formats/ArctangentMaker.h"
#include "Formats/SlotScriptWriter.h"
#include "Formats/SpriteWriter.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleServices.h"
#include "battleview/effects/ColourFadeTask.h"
#include "battleview/effects/LevelFadeTask.h"
#include "battleview/effects/ShakeTask.h"
#include "battleview/show/BattleNumbers.h"
#include "battleview/slots/BattleSlots.h"
#include "battleview/stage/StageLook.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"
#include "kernel/geometry/GteContext.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace corvath;
using namespace sample;

// Answers at once what the slots ask of the rest of the battle, so the time measured is that of
// the slots, the engine and its tasks. Queries for a point or a signal return false; lighting and
// image placing return true.
class QuietServices final : public BattleSlotsServices {
public:
    bool slotCodeSignal() override { return false; }
    bool objectRoot(u32, LongVector&) override { return false; }
    bool partPoint(u32, s32, const ShortVector&, bool, LongVector&) override { return false; }
    void startReaction(u32, u16, s32) override {}
    void setObjectsMode(u8) override {}
    void readSpecialModelFiles(s32, s32, s32, s32) override {}
    void makeSpecialModel(s32, s32) override {}
    void freeSpecialModel() override {}
    bool lightObject(SpriteObject&) override { return true; }
    void runScreenEffect(s32, SpriteObject&, const std::array<u8, 16>&, u32) override {}
    void copyVramRect(const BattleVramRect&, s32, s32) override {}
    bool placeImageList(const Bytes&, u32) override { return true; }
    void placeTableImages() override {}
    void playEffect(const SoundWords&) override {}
    void playEffectOnLastSlot(const SoundWords&) override {}
    void stopEffect(const SoundWords&) override {}
    void playEffectInSlot(const SoundWords&) override {}
    s32 setSongVolume(s32, s32) override { return 0; }
    void addEffectSetAt(const Bytes&, const BattleFileSection&, s32) override {}
    void loadBankAt(const Bytes&, u8, const BattleFileSection&) override {}
};

// The script becomes the file's only animation, over a single 8 by 8 frame with one pixel set.
// Going through the writer and the reader gives the engine a file as the reader makes it.
SpriteFile fileOf(const SlotScript& script)
{
    SpriteArt art{{{script.script()}}, {}, {{0, 0x11}}, {}};
    IndexedPicture picture(8, 8);
    picture.set(3, 3, 1);
    art.frames.push_back(SpriteFrameArt::standing(picture));
    return readSpriteFile(writeSpriteFile(art)).value();
}

// 0xFF is the byte of -1, the opposite of the first speed. The waits add up to 12 for each pass.
SlotScript fighterScript()
{
    SlotScript script;
    script.wait(4).code(SlotCode::SetXSpeed, 1).wait(4).code(SlotCode::SetXSpeed, 0xFF).wait(4);
    script.bytes.push_back(130); // and again
    return script;
}

// The waits add up to 4 against the fighters' 12, so fades, shakes and numbers are asked for again
// often, and earlier ones may still be running.
SlotScript effectScript()
{
    SlotScript script;
    script.colourFade(255, 128, 48, 2, 1).shake(3, 1, 0, 2).wait(2).op(BattleOp::ShowAllNumbers).wait(2);
    script.bytes.push_back(130);
    return script;
}

// Owns what the slots point to. The constructor stores addresses of its own members, so a
// SlotsFrame must stay where it was built: a copy or move would keep pointing into the first.
struct SlotsFrame {
    explicit SlotsFrame(int effects)
    {
        slots.engine = &engine;
        slots.randomSeed = &seed;
        slots.arctangents = &arctangents;
        slots.screenState = &gte;
        slots.kernel = kernel.get();
        slots.battleCamera = &camera;
        slots.colourFade = &fade;
        slots.screenShake = &shake;
        slots.levelFade = &level;
        slots.numbers = &numbers;
        slots.service = &services;
        // All four share the one engine, so a single runTasks steps them with the sprites.
        fade.engine = shake.engine = level.engine = numbers.engine = &engine;
        level.layers = &layers;
        numbers.randomSeed = &seed;
        numbers.enabled = true;
        numbers.reserveCells();
        engine.seed = &seed;
        engine.arctangent = &arctangents;
        // The battle's start and the objects made after it work through the pointers set above, so
        // the wiring has to come first.
        slots.beginBattle();
        for (s32 slot = 0; slot < 11; ++slot)
            start(slots.makeFreeObject(fighter, {static_cast<s16>(slot * 40), 0, 0}));
        for (int e = 0; e < effects; ++e)
            start(slots.makeFreeObject(effect, {static_cast<s16>(e * 8), -40, 0}));
        slots.actionNumber = 1;
        for (u32 slot = 0; slot < 11; ++slot)
            kernel->queue[0].shownKinds[slot] = static_cast<ShownKind>(0xFF);
    }

    void start(SpriteObject& object)
    {
        engine.playAnimation(object, 0);
        object.chainedAnimation = -1;
    }

    u32 seed = 1;
    ArctangentTable arctangents = makeArctangentTable();
    SpriteFile fighter = fileOf(fighterScript());
    SpriteFile effect = fileOf(effectScript());
    SpriteEngine engine;
    GteContext gte;
    BattleCamera camera;
    std::unique_ptr<BattleKernel> kernel = std::make_unique<BattleKernel>();
    StageTintLayers layers;
    ColourFadeTask fade;
    ShakeTask shake;
    LevelFadeTask level;
    BattleNumbers numbers;
    QuietServices services;
    // Declared last, so destroyed first, while the members it points to still exist.
    BattleSlots slots;
};

void slotsFrame(benchmark::State& state)
{
    SlotsFrame frame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        frame.engine.runTasks();
        // Nothing here reads the changes, so they are dropped each frame instead of piling up.
        frame.engine.frameChanges.clear();
    }
    // Looked at once after the loop, which keeps the check out of the timed frames.
    if (frame.engine.faulted())
        state.SkipWithError(describeSpriteFault(frame.engine).value_or("").c_str());
    state.counters["tasks"] = static_cast<double>(frame.engine.tasks.size());
    state.counters["budget_us"] = 1000.0;
}

// With the eleven fighters these make 12, 21 and 43 objects.
BENCHMARK(slotsFrame)->Arg(1)->Arg(10)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace

// A program can hold only one main, so benchmarks linked with this file must leave theirs out.
BENCHMARK_MAIN();
