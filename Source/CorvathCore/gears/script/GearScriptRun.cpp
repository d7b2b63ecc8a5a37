// Starting a model's script, and one run of it.
#include "gears/script/GearScriptStep.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr s32 kLastScript = 79;

/// Far above what any real script needs; mods can bring ones that loop without waiting.
constexpr s32 kMaxInstructionsPerRun = 65536;
constexpr s32 kMaxScriptDepth = 64;

using GearScriptTable = std::array<GearScriptHandler, 256>;

// The layers go from general to particular, and their order matters. Every opcode first waits
// forever, then 1 to 112 do nothing, then the families' rows replace what they name. A fill made
// later would wipe out the handlers. Opcode 0 and those from 113 up keep the endless wait unless a
// row names them.
GearScriptTable initGearScriptTable()
{
    GearScriptTable table;
    table.fill([](GearScriptStep& step, GearSlotModel&) { step.waitUntil(false); });
    std::fill(&table[1], &table[kLastGearOpcode + 1], [](GearScriptStep&, GearSlotModel&) {});
    for (const auto family :
         {gearBoneInstructions(), gearFlowInstructions(), gearMotionInstructions(), gearSlotInstructions()}) {
        for (const auto& [opcode, handler] : family)
            table[static_cast<u8>(opcode)] = handler;
    }
    return table;
}

// Moves the root by one frame. The steps are added first, so they already act in this frame, and
// the root turns before it moves, so the movement is worked out from the new angles. Spin is held
// in eighths of an angle unit: a spin of 16 turns the root by 2.
void moveRoot(GearSlotModel& model)
{
    RootMotion& motion = model.motion;
    ModelBone& root = model.root();
    motion.spin = motion.spin + motion.spinStep;
    motion.velocity = motion.velocity + motion.velocityStep;
    root.angles = root.angles + toShortVector(toLongVector(motion.spin) >> 3);
    root.translation += movementAlongAxes(root, toLongVector(motion.velocity), model.scale);
}

/// A continuation whose time has come is used up.
MotionCursor chooseWhereToRun(GearModule& module, GearSlotModel& model, s32 frames)
{
    GearScriptState& run = model.run;
    // At most one continuation is taken in a run, near before landing before timer. Clearing it in
    // the exchange keeps it from firing again in the next run.
    if (run.nearContinuation.isSet() && module.rootDistance(model) <= run.reachDistance)
        return std::exchange(run.nearContinuation, {});
    // Larger y is lower, so this is a root below the floor. It is set back onto the floor only
    // while a landing continuation is waiting.
    if (run.landContinuation.isSet() && model.root().translation.y > model.floorY) {
        model.root().translation.y = model.floorY;
        return std::exchange(run.landContinuation, {});
    }
    // The timer counts only in runs where neither continuation above was taken. With a limit of 10
    // and 4 frames a run it reaches 4, 8, 12 and fires in the third.
    if (run.timerContinuation.isSet() && (run.timerCount += frames) >= run.timerLimit)
        return std::exchange(run.timerContinuation, {});
    return run.script;
}

/// False when the run is over.
bool runInstruction(GearScriptStep& step)
{
    static const GearScriptTable kTable = initGearScriptTable();
    GearModule& module = step.module;
    // Looked up anew for each instruction, since the one before may have freed the model or
    // changed `currentSlot`.
    GearSlotModel* const model = module.modelIn(step.currentSlot);
    if (!model) {
        module.raiseFault("a gear's model is freed while its script runs");
        return false;
    }
    step.next = step.cursor.offset;
    const BytePair instruction = step.takeBytes();
    step.operand = instruction.high;
    kTable[instruction.low](step, *model);
    if (step.stop || module.faulted())
        return false;

    step.cursor.offset = step.resume.value_or(step.next);
    // The handler may have changed what stands in the slot, so the model is looked up again before
    // the position is stored in it.
    if (GearSlotModel* const waiting = step.resume ? module.modelIn(step.currentSlot) : nullptr)
        waiting->run.script = step.cursor;
    return !step.resume;
}

/// With no room left, the last one is replaced.
void holdStart(HeldStarts& held, u8 source, u8 script)
{
    // A count of 1 means that starts are being held but none has come yet. The first one makes it
    // 2 and goes to index 0. The cap at `kRoom + 1` keeps the index at `kRoom - 1` at most.
    held.heldCount = std::min<u8>(held.heldCount + 1, HeldStarts::kRoom + 1);
    held.heldOwners[held.heldCount - 2] = source;
    held.heldScripts[held.heldCount - 2] = script;
}

} // namespace

u8 GearScriptStep::slotOperand(const GearSlotModel& model, u8 code) const
{
    switch (static_cast<GearSlotCode>(code)) {
    // Companions come in pairs from slot 8 on: slot 0 has 8 and 9, slot 1 has 10 and 11.
    case GearSlotCode::SecondCompanion: return static_cast<u8>(model.slot * 2 + 9);
    case GearSlotCode::FirstCompanion: return static_cast<u8>(model.slot * 2 + 8);
    case GearSlotCode::Own:
    case GearSlotCode::OwnAtOnce: return model.slot;
    // One past the last slot, so `startScript` refuses it as a source.
    case GearSlotCode::None: return GearModule::kSlotCount;
    case GearSlotCode::Parent:
        module.raiseFault("a gear's script names its model's parent, which only a clone has");
        return 0;
    case GearSlotCode::Played: return static_cast<u8>(module.playSlot);
    // Only the low eight flags count: 0x14 gives slot 2, and none set gives 8.
    case GearSlotCode::FirstOfPlayFlags: return static_cast<u8>(std::countr_zero(static_cast<u8>(module.playFlags)));
    }
    return code;
}

void GearModule::startScript(u32 target, u32 source, s32 script)
{
    GearSlotModel* const model = modelIn(target);
    if (!model)
        return;
    if (source >= kSlotCount)
        return raiseFault("a gear's script names owner ", source, ", past the models' slots");
    const GearSlotModel* const owner = modelIn(source);
    if (!owner)
        return;
    // A held start leaves the running script alone, and its number is not checked against the pack
    // here.
    if (model->held.heldCount != 0)
        return holdStart(model->held, owner->slot, static_cast<u8>(script));

    // The script comes from the source's pack though the target runs it, which is why the cursor
    // carries its pack along.
    const std::optional<u32> offset = script <= kLastScript ? owner->motionPack->scriptOffset(script) : std::nullopt;
    if (!offset)
        return raiseFault("a gear plays animation ", script, ", past its scripts");
    GearScriptState& run = model->run;
    run.script = {owner->motionPack, *offset};
    // Counts and continuations belong to the script being replaced. Left in place, they would
    // shorten the new one's waits or jump back into the old one.
    run.waitCount = run.wrapCount = 0;
    run.nearContinuation = run.timerContinuation = run.landContinuation = {};
    run.playMask = playFlags;
    // The first run happens at once and moves the root by one frame.
    runScript(target, kFreshStart, 1);
}

void GearModule::runScript(u32 slot, Flags<ChannelNews> news, s32 frames)
{
    GearSlotModel* const model = modelIn(slot);
    if (!model || frames == 0 || !model->run.script.isSet())
        return;
    // Handlers can start scripts, which run inside this call. The limit turns an endless chain of
    // them into a fault instead of a stack overflow.
    if (scriptDepth_ == kMaxScriptDepth)
        return raiseFault("a gear's scripts start one another without end");
    // The root moves before the script is consulted, so distance and landing tests see where it
    // stands after all of these frames.
    for (s32 frame = 0; frame < frames; ++frame)
        moveRoot(*model);

    GearScriptStep step{*this, slot, slot, news, frames, chooseWhereToRun(*this, *model, frames)};
    // Only the outermost run resets the count, so nested runs share one allowance of instructions.
    if (scriptDepth_++ == 0)
        instructionsRun_ = 0;
    while (!faulted() && runInstruction(step)) {
        if (++instructionsRun_ >= kMaxInstructionsPerRun)
            raiseFault("a gear's script runs on without ever waiting");
    }
    // The loop has no return in it, so the depth is restored after a fault as well.
    --scriptDepth_;
}

} // namespace corvath
