// The battle slots on a sprite engine of their own, with services that write down what they are asked, and one
// pooled object playing a script of the test's bytes.
#pragma once

#include "Formats/ArctangentMaker.h"
#include "Formats/SpriteWriter.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleServices.h"
#include "battleview/effects/ColourFadeTask.h"
#include "battleview/effects/LevelFadeTask.h"
#include "battleview/effects/ShakeTask.h"
#include "battleview/show/BattleNumbers.h"
#include "battleview/slots/BattleSlots.h"
#include "battleview/slots/SlotCodeMachine.h"
#include "battleview/stage/StageLook.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace corvath::test {

// Logs most requests as a line of a name and decimal arguments, in call order, so that a test can
// compare the whole list. The public flags and points are the answers it gives, set by the test
// beforehand. Questions such as slotCodeSignal, objectRoot and lightObject leave no line, so an
// empty list does not prove that nothing was asked.
class ServicesRecorder final : public BattleSlotsServices {
public:
    std::vector<std::string> calls;
    // While true, code 149 stays at its own position instead of moving on.
    bool holds = false;
    bool slotPositionKnown = true;
    LongVector slotPosition{};
    bool boneKnown = true;
    LongVector bonePoint{};
    /// The last screen effect's record.
    std::array<u8, 16> channelRecord{};

    bool slotCodeSignal() override { return holds; }
    bool objectRoot(u32, LongVector& out) override
    {
        // The point is written even when the answer is false, so a caller has to go by the result
        // and not by the point.
        out = slotPosition;
        return slotPositionKnown;
    }
    bool partPoint(u32 slot, s32 bone, const ShortVector&, bool, LongVector& out) override
    {
        // The vector and the flag are not logged; a test sees only which slot and bone were asked
        // for.
        calls.push_back("bone " + std::to_string(slot) + " " + std::to_string(bone));
        out = bonePoint;
        return boneKnown;
    }
    void startReaction(u32 slot, u16 mask, s32 sequence) override { note("react", s32(slot), mask, sequence); }
    void setObjectsMode(u8 value) override { note("rider", value); }
    void readSpecialModelFiles(s32 model, s32, s32, s32) override { note("readSpecial", model); }
    void makeSpecialModel(s32 model, s32 mask) override { note("makeSpecial", model, mask); }
    void freeSpecialModel() override { note("freeSpecial"); }
    bool lightObject(SpriteObject&) override { return true; }
    void runScreenEffect(s32 channel, SpriteObject&, const std::array<u8, 16>& record, u32) override
    {
        // The line carries only the channel number. The record is kept beside it for unpacking,
        // and each run overwrites the one before.
        note("channel", channel);
        channelRecord = record;
    }
    void copyVramRect(const BattleVramRect& r, s32 x, s32 y) override
    {
        note("copy", r.x, r.y, r.width, r.height, x, y);
    }
    bool placeImageList(const Bytes&, u32 offset) override
    {
        note("imageList", s32(offset));
        return true;
    }
    void placeTableImages() override { note("effectImages"); }
    // The first word holds the bank above the sound number: bank 1 with sound 4 arrives as 1 << 16
    // | 4 and is logged as "play 65540".
    void playEffect(const SoundWords& w) override { note("play", w[0]); }
    void playEffectOnLastSlot(const SoundWords& w) override { note("playLast", w[0]); }
    void stopEffect(const SoundWords& w) override { note("stop", w[0]); }
    void playEffectInSlot(const SoundWords& w) override { note("playIn", w[0], w[1]); }
    s32 setSongVolume(s32 volume, s32 ticks) override
    {
        note("song", volume, ticks);
        return 0;
    }
    void addEffectSetAt(const Bytes&, const BattleFileSection&, s32) override { note("effectSet"); }
    void loadBankAt(const Bytes&, u8, const BattleFileSection&) override { note("bank"); }

private:
    template <typename... Values>
    void note(const char* name, Values... values)
    {
        std::string line = name;
        ((line += " " + std::to_string(values)), ...);
        calls.push_back(line);
    }
};

/// A sprite file whose animation 0 plays `script`, and which scripts may write.
inline SpriteFile scriptFile(Bytes script)
{
    using namespace sample;
    SpriteArt art{{{SpriteScript{std::move(script)}}}, {}, {{0, 0x11}}, {}};
    IndexedPicture picture(8, 2);
    picture.set(0, 0, 1);
    art.frames.push_back(SpriteFrameArt::standing(picture));
    // Going through the writer and the reader gives the rig a file in the form the reader
    // produces, not a hand-built one.
    return readSpriteFile(writeSpriteFile(art)).value();
}

// Everything a slot code touches, linked by raw pointers to the rig's own members. A copied or
// moved rig would still point into the old one, so build it in place and let it outlive the
// objects taken from it.
struct SlotRig {
    // The default script is a single one-unit step, enough for tests that call codes directly and
    // never run the script.
    explicit SlotRig(Bytes script = {0x30}) : file(scriptFile(std::move(script)))
    {
        kernel->places = {};
        slots.engine = &engine;
        slots.randomSeed = &seed;
        slots.arctangents = &arctangents;
        slots.screenState = &gte;
        slots.kernel = kernel.get();
        slots.battleCamera = &camera;
        slots.colourFade = &fade;
        slots.screenShake = &shake;
        slots.levelFade = &level;
        slots.service = &services;
        // The screen tasks add themselves to this engine when started, which is what hasTask is
        // asked about.
        fade.engine = &engine;
        shake.engine = &engine;
        level.engine = &engine;
        level.layers = &layers;
        // The engine and the slots draw from the same seed, so a draw by either moves the other's
        // sequence on; starting at 1 makes each rig repeatable.
        engine.seed = &seed;
        engine.arctangent = &arctangents;
        slots.beginBattle();
        slots.writableFiles.push_back(&file);
    }

    /// A battle object at the origin whose script stands at its first byte and runs when asked.
    SpriteObject& object()
    {
        SpriteObject& made = slots.makeFreeObject(file, {0, 0, 0});
        engine.playAnimation(made, 0);
        // With no wait left over, run begins at the first byte, and a delay read afterwards was
        // set by the script itself.
        made.variables.setDelay(0);
        return made;
    }

    /// Where the script of `made` starts.
    u32 scriptStart(SpriteObject& made) const { return made.pc; }

    // Calls the machine directly, past the engine's tasks, so an existing delay is not counted
    // down first.
    void run(SpriteObject& made, s32 start = 0) { runSlotCodes(slots, made, start); }
    void code(SpriteObject& made, u8 number, u8 op1 = 0, u8 op2 = 0, u8 op3 = 0, bool fromScript = true)
    {
        // The position passed is the base of data block offsets: operands 1 and 0 make code 25
        // read its block from the byte after the script's first. Block codes refuse operands that
        // are not from the script, hence the default of true.
        execSlotCode(slots, made, number, {op1, op2, op3, fromScript, made.pc});
    }

    // Empty while the engine has no fault.
    std::string fault() const { return describeSpriteFault(engine).value_or(""); }

    u32 seed = 1;
    ArctangentTable arctangents = sample::makeArctangentTable();
    SpriteFile file;
    SpriteEngine engine;
    GteContext gte;
    BattleCamera camera;
    std::unique_ptr<BattleKernel> kernel = std::make_unique<BattleKernel>();
    StageTintLayers layers;
    ColourFadeTask fade;
    ShakeTask shake;
    LevelFadeTask level;
    ServicesRecorder services;
    BattleSlots slots;
};

/// An effect's sprite file played the way the battle's show plays one: from a performer at one target, with the
/// numbers it shows.
struct EffectRig {
    explicit EffectRig(SpriteFile effect)
    {
        // The file is replaced before the first object is made, since objects play from it; its
        // address stays the same.
        rig.file = std::move(effect);
        rig.slots.writableFiles = {&rig.file};
        numbers.engine = &rig.engine;
        rig.slots.numbers = &numbers;
        rig.slots.actionNumber = 1;
        performer = &rig.object();
        performer->variables.setDelay(1);
        performer->chainedAnimation = -1; // nothing follows the effect
        // The target also starts on animation 0 of the effect's file, but play watches only the
        // performer.
        SpriteObject& target = rig.object();
        performer->target = &target;
        rig.slots.targets = {&target};
        rig.slots.targetCount = 1;
    }

    /// Runs the battle's frames until the effect ends or faults, at most `frames` of them; how many ran.
    int play(int frames)
    {
        // A result equal to the limit may mean that the effect is still running, and a smaller one
        // may be a fault, so ask ended() as well. An effect already over gives 0.
        int played = 0;
        for (; played < frames && performer->state.endState == SpriteEndState::Running && !rig.engine.faulted();
             ++played)
            rig.engine.runTasks();
        return played;
    }

    bool ended() const { return performer->state.endState == SpriteEndState::Ended; }

    SlotRig rig;
    BattleNumbers numbers;
    // Lives in the pool of rig.slots and is not owned here.
    SpriteObject* performer = nullptr;
};

} // namespace corvath::test
