// The battle's interpreter of sprite scripts: steps, the instructions that steer the script, and the battle's own.
#include "battleview/slots/SlotCodeMachine.h"

#include "battle/session/BattleKernel.h"
#include "battleview/BattleServices.h"
#include "battleview/effects/ColourFadeTask.h"
#include "battleview/effects/ShakeTask.h"
#include "battleview/slots/BattleSlots.h"
#include "battleview/slots/SlotModels.h"
#include "graphics/sprite/SpriteEngine.h"
#include "kernel/geometry/Matrix.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>
#include <array>

namespace corvath {

namespace {

// The stop instruction treats this animation number as an end, and bindTarget gives it to the
// target it takes over.
constexpr s8 kAnimationThatNeverStops = 63;
constexpr u8 kSixBits = 63;

// Continue lets runSlotCodes fetch the next instruction if the delay is still 0; Return leaves the
// run at once, whatever the delay.
enum class Next { Continue, Return };

/// An instruction being carried out: the script's bytes around it and what it acts on.
struct Run {
    BattleSlots& slots;
    SpriteEngine& engine;
    SpriteObject& object;
    u8 code;
    u32 pc;
    std::array<u8, 4> bytes; ///< op1, op2, op3 and the byte after them.

    // Counted from 1, so op(1) is bytes[0] and op(0) is not allowed.
    u8 op(size_t index) const { return bytes[index - 1]; }
    // Low byte first and signed: 0xFE, 0xFF give -2. Distances count from the instruction's own
    // code byte, not from the next instruction.
    s32 offset() const { return static_cast<s16>(bytes[0] | bytes[1] << 8); }

    Next pass(u32 length) const
    {
        // Starting from the saved pc overrides any position that a called routine left in the
        // object.
        object.pc = pc + length;
        return Next::Continue;
    }
    Next jumpBy(s32 distance) const
    {
        object.pc = static_cast<u32>(static_cast<s64>(pc) + distance);
        return Next::Continue;
    }
    Next fault() const
    {
        engine.setFault(SpriteFault::Unsupported, code);
        return Next::Return;
    }
    // The position is left alone and the delay ends the run, so the same instruction is tried
    // again when the script next runs.
    Next stay() const
    {
        object.variables.setDelay(1);
        return Next::Return;
    }
    void notify(u32 event) const
    {
        if (object.scriptCallback)
            object.scriptCallback->scriptEvent(object, event);
    }
    // y grows downward: with the ground at 0, a whole y of -5 is above it.
    bool aboveGround() const { return object.y >> 16 < object.ground; }
    BattleCamera& camera() const { return *slots.battleCamera; }
};

struct BattleInstruction {
    u8 code;
    u8 length; ///< 0 for an instruction that always returns or jumps.
    Next (*run)(const Run&);
};

// Gives the direction in 4096ths of a turn. The mask brings the negated angle back into range:
// 1024 becomes -1024 and then 3072.
s32 faceAngle(const SpriteObject& from, const SpriteObject& to, const ArctangentTable& arctangents)
{
    return -ratan2((to.z >> 16) - (from.z >> 16), (to.x >> 16) - (from.x >> 16), arctangents) & 4095;
}

// The state is set first, so the callback sees Ended. A callback takes the place of the chained
// animation, and a negative chained number means none.
Next end(const Run& in)
{
    in.object.state.endState = SpriteEndState::Ended;
    if (in.object.scriptCallback)
        in.notify(SpriteScriptCallback::kEnded);
    else if (in.object.chainedAnimation >= 0)
        in.engine.startAnimation(in.object, in.object.chainedAnimation);
    return Next::Return;
}

// Unlike in end, the callback runs before the state changes to Stopped.
Next stop(const Run& in)
{
    if (in.object.animation == kAnimationThatNeverStops)
        return end(in);
    in.object.variables.setDelay(0);
    in.notify(SpriteScriptCallback::kStopped);
    in.object.state.endState = SpriteEndState::Stopped;
    return Next::Return;
}

/// Handled by the run loop, which starts the script again within the same budget.
Next restart(const Run& in)
{
    in.notify(SpriteScriptCallback::kRestarted);
    // The fall speed is carried across startAnimation, so an object that restarts in the air goes
    // on falling as before.
    const s32 fallSpeed = in.object.fallSpeed;
    in.engine.startAnimation(in.object, in.object.animation);
    in.object.fallSpeed = fallSpeed;
    in.object.variables.setDelay(0);
    return Next::Continue;
}

// Takes back the position that call pushed. If the stack yields none, pc stays where it was and
// the run ends.
Next returnFromCall(const Run& in)
{
    const std::optional<u32> back = in.engine.popStack24(in.object);
    if (!back)
        return Next::Return;
    in.object.pc = *back;
    return Next::Continue;
}

// A negative fall speed is upward motion.
Next waitWhileRising(const Run& in)
{
    return in.object.fallSpeed < 0 ? in.stay() : in.pass(1);
}

Next waitUntilLanded(const Run& in)
{
    return in.aboveGround() ? in.stay() : in.pass(1);
}

Next leap(const Run& in)
{
    leapToGoal(in.slots, in.object);
    return in.pass(1);
}

Next jumpToTheGoal(const Run& in)
{
    jumpToGoal(in.slots, in.object);
    return in.pass(1);
}

// The position at pc + offset is handed to watchApproach, not jumped to; this script goes on after
// its four bytes.
Next watchTheApproach(const Run& in)
{
    watchApproach(in.slots, in.object, 2 * in.op(3), static_cast<u32>(static_cast<s64>(in.pc) + in.offset()));
    return in.pass(4);
}

Next showAllNumbers(const Run& in)
{
    if (in.slots.actionNumber < 1)
        return in.fault();
    in.slots.showActionNumbers();
    return in.pass(1);
}

// A pc of 0 is the mark of no script, which stepPlain and stepSlot test. Return is needed because
// the delay is still 0 and the loop would otherwise go on from position 0.
Next finish(const Run& in)
{
    in.object.pc = 0;
    return Next::Return;
}

Next endAllScripts(const Run& in)
{
    in.slots.scriptsEnded = 1;
    in.object.pc = 0;
    in.object.state.endState = SpriteEndState::Ended;
    return Next::Return;
}

// The delay of 1 is set in both cases, so the script pauses here even when it is not held; the
// answer decides just whether the position moves on.
Next holdWhileAsked(const Run& in)
{
    const bool holds = in.slots.service && in.slots.service->slotCodeSignal();
    in.object.variables.setDelay(1);
    if (!holds)
        in.object.pc = in.pc + 1;
    return Next::Return;
}

// The object is held here until it has landed. Then it stops, and both it and its target are
// turned toward each other.
Next faceTarget(const Run& in)
{
    if (in.aboveGround())
        return in.stay();
    SpriteObject* target = in.object.target;
    if (!target || !in.slots.arctangents)
        return in.fault();
    in.slots.lastResult = 1;
    in.object.moveSpeed = 0;
    in.engine.updateMoveVector(in.object);
    const s32 toTarget = faceAngle(in.object, *target, *in.slots.arctangents);
    const s32 toObject = faceAngle(*target, in.object, *in.slots.arctangents);
    in.engine.setMoveDirection(in.object, toTarget);
    in.engine.setFacing(in.object, toTarget);
    in.engine.setMoveDirection(*target, toObject);
    in.engine.setFacing(*target, toObject);
    return in.pass(1);
}

Next waitForPartner(const Run& in)
{
    const SpriteObject* partner = in.object.parent;
    if (!partner)
        return in.pass(1);
    // Set before the test, so the run pauses even when the wait is over: pass moves the position,
    // and the loop then sees the delay. Without a partner the script goes on at once.
    in.object.variables.setDelay(1);
    const bool waits =
        u8(partner->animation) == in.object.variables.spare() && partner->state.endState == SpriteEndState::Running;
    return waits ? Next::Return : in.pass(1);
}

Next faceCamera(const Run& in)
{
    if (!in.object.transformable)
        return in.fault();
    in.object.angles = {in.camera().pitchAngle, in.camera().yawAngle, 0};
    return in.pass(1);
}

// Serves two codes. 154 goes out along the object's own angles by the eye distance. 156 takes the
// camera's angles and divides the shot value by the object's scale: 512 at scale 8192 gives 256.
Next placeBeforeCamera(const Run& in)
{
    if (!in.object.transformable)
        return in.fault();
    in.slots.lastResult = 1;
    const BattleCamera& camera = in.camera();
    const bool alongObject = in.code == 154;
    const ShortVector angles = alongObject ? in.object.angles : ShortVector{camera.pitchAngle, camera.yawAngle, 0};
    const s32 distance = alongObject ? static_cast<s16>(camera.eyeDistance)
                                     : divide(static_cast<s16>(camera.shotValue) * 4096, in.object.scale);
    const LongVector v = applyMatrix(makeRotationMatrix(angles), ShortVector{static_cast<s16>(distance), 0, 0});
    const auto place = [&](const LongVector& base, s32 sign) {
        return LongVector{base.x + sign * (v.x << 16), base.y + sign * ((v.y << 16) & ~0xFFFF),
                          base.z + sign * (v.z << 16)};
    };
    // The first kind is put at the eye plus the vector, the second at the target minus it. An
    // object of another kind stays where it is, though lastResult is already 1.
    if (in.object.kind == SpriteKind(11))
        in.object.setPosition(place(camera.guideEye, 1));
    else if (in.object.kind == SpriteKind::FirstGuide)
        in.object.setPosition(place(camera.guideTarget, -1));
    return in.pass(1);
}

// A shot value of 512 at an eye distance of 1024 gives 2048, half the plain size.
Next scaleByShot(const Run& in)
{
    const BattleCamera& camera = in.camera();
    in.object.scale = static_cast<s16>(divide(static_cast<s16>(camera.shotValue) * 4096, camera.eyeDistance));
    return in.pass(1);
}

// An object of kind FirstGuide moves the eye; one of any other kind moves the target.
Next moveCamera(const Run& in)
{
    (in.object.kind == SpriteKind::FirstGuide ? in.camera().eye : in.camera().target) = in.object.wholePosition();
    return in.pass(1);
}

// The position does not move on, so the script rests here until something else changes it, whereas
// finish clears pc.
Next halt(const Run& in)
{
    return in.stay();
}

Next nothing(const Run& in)
{
    return in.pass(1);
}

// A target with a sprite file is animated directly. For one without, the service is asked for a
// reaction and gets the object's slot as a bit: slot 3 gives 8.
Next animateTarget(const Run& in)
{
    SpriteObject* target = in.object.target;
    if (!target)
        return in.fault();
    if (target->currentFile)
        in.engine.startAnimation(*target, in.op(1));
    else if (in.slots.service)
        in.slots.service->startReaction(BattleSlots::slotOf(*target),
                                        static_cast<u16>(1u << BattleSlots::slotOf(in.object)), in.op(1));
    return in.pass(2);
}

Next wait(const Run& in)
{
    in.object.pc = in.pc + 2;
    // With the top bit set, 0x85 makes skipFrames 6 and the delay 1. Otherwise the wait follows
    // the pace and is at least 1: 3 units at pace 256 give 256 * 5 >> 8 = 5.
    const u8 units = in.op(1);
    if (units & 0x80) {
        in.engine.skipFrames = (units & 127) + 1;
        in.object.variables.setDelay(1);
    } else {
        in.object.variables.setDelay(std::max<s32>(256, in.object.pace * (units + 2)) >> 8);
    }
    return Next::Return;
}

Next showFrame(const Run& in)
{
    SpriteObject& object = in.object;
    // The frame number has nine bits, the ninth being op2's lowest: 0x10 and 0x2B give frame 272.
    u32 frame = in.op(1) | (in.op(2) & 1) << 8;
    // The wait lies in bits 3 to 6 of op2: 0x2B holds 5 there, which at pace 256 gives 6. The
    // floor of 256 keeps it at 1 or more.
    const s32 wait = std::max<s32>(256, object.pace * ((((in.op(2) << 8) >> 11) & 15) + 1)) >> 8;
    if (object.type == SpriteType::Parts) {
        // Table entries count from 1, and frame 0 is used as it is.
        if ((in.op(2) & 0x80) && frame != 0) {
            if (!object.frameTableFile)
                return in.fault();
            frame = SpriteBytes(object.frameTableFile).byte(object.frameTable + frame - 1);
        }
        object.paceFlags.set(SpritePaceFlag::FrameMirrored, in.op(2) & 2);
        object.flags.clear(Flags<SpriteFlag>::fromBits(2));
        object.flags.set(SpriteFlag::UpsideDown, in.op(2) & 4);
        // The script's mirror bit and the direction's cancel out when both are set.
        object.flags.set(SpriteFlag::Mirrored, ((in.op(2) >> 1) & 1) != (object.mirroredByDirection() ? 1 : 0));
        in.engine.setFrame(object, frame);
        // Added and not set, so a delay that setFrame may have put in is kept.
        object.variables.addDelay(wait);
    } else {
        object.frame = static_cast<u16>(frame);
        object.variables.setDelay(wait);
    }
    object.pc = in.pc + 3;
    return Next::Return;
}

Next jumpBesideTarget(const Run& in)
{
    SpriteObject& object = in.object;
    const SpriteObject* target = object.target;
    if (!target)
        return in.fault();
    // One whole unit above the ground, so that aboveGround holds as the jump is prepared.
    object.y = (object.ground << 16) - 65536;
    // The distance is signed and grows with the object: 20 at scale 8192 is 40 units. With the
    // target at x 100 the goal is 140 for an object mirrored by its direction and 60 for another.
    const s32 d = static_cast<s8>(in.op(1)) * object.scale / 4096;
    const s32 x = (target->x >> 16) + (object.mirroredByDirection() ? d : -d);
    object.variables.setTargetPoint({static_cast<s16>(x), 0, static_cast<s16>(target->z >> 16)});
    jumpToGoal(in.slots, object);
    return in.pass(2);
}

Next slotCodeInline(const Run& in)
{
    // The position moves on first: codes that run again next frame step it back.
    in.pass(spriteInstructionLength(in.code));
    execSlotCode(in.slots, in.object, in.op(1), {in.op(2), in.op(3), in.bytes[3], true, in.pc + 2});
    return Next::Continue;
}

// op2 says where the value comes from and op1 which instruction gets it, with its bytes as
// operands, lowest first: 0x030201 gives 1, 2, 3. The position is set last, whatever that
// instruction did to it.
Next indirect(const Run& in)
{
    const std::optional<u32> value = in.engine.readOperand24(in.object, in.op(2));
    if (!value)
        return Next::Return;
    in.engine.execInstruction(in.object, in.op(1), {{u8(*value), u8(*value >> 8), u8(*value >> 16)}});
    return in.pass(3);
}

Next colourFade(const Run& in)
{
    in.slots.lastResult = 1;
    const SpriteBytes script(in.object.animFile);
    // The fade's settings lie in the script file itself, at a signed distance from this
    // instruction.
    const u32 block = in.pc + static_cast<u32>(in.offset());
    const u8 kindByte = script.byte(block + 5);
    ColourFadeTask& fade = *in.slots.colourFade;
    // A byte n chooses kind n - 1, so 3 gives 2. A 0 keeps the kind of a fade that is running, or
    // takes 1 if there is none.
    const u8 kind = kindByte != 0 ? kindByte - 1 : fade.running() ? fade.fade.kind : u8{1};
    fade.start(script.byte(block + 4) >> 1, kind, script.byte(block + 1), script.byte(block + 2),
               script.byte(block + 3), 1);
    return in.pass(3);
}

Next shake(const Run& in)
{
    in.slots.lastResult = 1;
    const SpriteBytes script(in.object.animFile);
    const u32 block = in.pc + static_cast<u32>(in.offset());
    const ShortVector target{static_cast<s16>(script.byte(block + 1)), static_cast<s16>(script.byte(block + 2)),
                             static_cast<s16>(script.byte(block + 3))};
    in.slots.screenShake->start(target, script.byte(block + 4));
    return in.pass(3);
}

// The event sent is a position, pc + 2, and it goes out after the jump, so the callback finds pc
// at the destination.
Next jumpAndNotify(const Run& in)
{
    in.jumpBy(in.offset());
    in.notify(in.pc + 2);
    return Next::Continue;
}

Next jump(const Run& in)
{
    return in.jumpBy(in.offset());
}

// The position pushed is that of the next instruction, three bytes on. If it cannot be pushed
// there is no jump.
Next call(const Run& in)
{
    if (!in.engine.pushStack24(in.object, in.pc + 3))
        return Next::Return;
    return in.jumpBy(in.offset());
}

// The target is made to run this object's script file from the given position, under the animation
// number that turns a stop into an end.
Next bindTarget(const Run& in)
{
    SpriteObject* target = in.object.target;
    if (!target)
        return in.fault();
    target->animation = kAnimationThatNeverStops;
    in.engine.bindScript(*target, in.object.animFile, in.pc + static_cast<u32>(in.offset()));
    return in.pass(3);
}

// The counter lives on the script's stack. A 2 jumps twice, being pushed back as 1 and then as 0;
// the third arrival finds 0, pushes nothing and goes on.
Next loop(const Run& in)
{
    const std::optional<u8> count = in.engine.popStackByte(in.object);
    if (!count)
        return Next::Return;
    if (*count == 0)
        return in.pass(3);
    if (!in.engine.pushStackByte(in.object, *count - 1))
        return Next::Return;
    return in.jumpBy(in.offset());
}

Next slotCodeIndirect(const Run& in)
{
    const std::optional<u32> value = in.engine.readOperand24(in.object, in.op(2));
    if (!value)
        return Next::Return;
    // Moved on before the code runs, as in slotCodeInline, since a code may step the position
    // back.
    in.pass(3);
    execSlotCode(in.slots, in.object, in.op(1), {u8(*value), u8(*value >> 8), u8(*value >> 16), false, in.pc + 2});
    return Next::Continue;
}

Next attachModel(const Run& in)
{
    attachTmdModel(in.slots, in.object, in.pc, signExtend(in.op(1) | in.op(2) << 8 | in.op(3) << 16, 24));
    return in.pass(4);
}

u8 reactionOf(const BattleSlots& slots, const SpriteObject* target)
{
    const u32 slot = target ? BattleSlots::slotOf(*target) : 0;
    // An action number of 0 becomes the largest size_t here, which the test against the queue's
    // size turns away.
    const size_t record = static_cast<size_t>(slots.actionNumber - 1);
    if (!slots.kernel || record >= slots.kernel->queue.size() || slot >= kBattleSlotCount)
        return 0;
    return static_cast<u8>(slots.kernel->queue[record].outcomes[slot]);
}

// The low seven bits of op3 choose the test and the top bit reverses it: 0x87 jumps when no
// further target follows. Tests 0 to 6 read the action's outcome, so they need an action number.
Next testAndBranch(const Run& in)
{
    const u8 test = in.op(3) & 127;
    const bool negate = in.op(3) & 0x80;
    BattleSlots& slots = in.slots;
    if (test <= 6 && slots.actionNumber < 1)
        return in.fault();
    const u8 reaction = test <= 6 ? reactionOf(slots, in.object.target) : 0;
    bool met = false;
    switch (test) {
    case 4: met = reaction == 4 || reaction == 7; break;
    case 7:
        // Asked before the move. Of three targets, the second meets the test and the object goes
        // on to the third; there it fails and the target becomes null.
        met = slots.targetIndexOf(in.object.target) + 1 < slots.targetCount;
        slots.advanceTarget(in.object);
        break;
    case 8: met = slots.kernel && slots.kernel->action.specialRoll != 0; break; // the action's flag byte
    case 9: met = in.object.target == slots.actorObject; break;
    // Tests 0 to 3, 5 and 6 are met when the outcome equals the test's own number; a number above
    // 9 is not met.
    default: met = test < 9 && reaction == test; break;
    }
    slots.lastResult = met != negate;
    return slots.lastResult ? in.jumpBy(in.offset()) : in.pass(4);
}

Next jumpIfSet(const Run& in)
{
    const std::optional<u32> value = in.engine.readOperand24(in.object, in.op(1));
    if (!value)
        return Next::Return;
    // Just the low byte counts, so 0x100 is taken as 0. The distance is in op2 and op3 here, as
    // op1 names the value.
    if ((*value & 0xFF) == 0)
        return in.pass(4);
    return in.jumpBy(static_cast<s16>(in.op(2) | in.op(3) << 8));
}

// runSlotCodes looks here first and passes other codes to the engine, so an entry takes its code
// away from the engine. The handlers move the position themselves.
constexpr BattleInstruction kInstructions[] = {
    {128, 0, end},
    {129, 0, stop},
    {130, 0, restart},
    {133, 0, returnFromCall},
    {134, 1, waitWhileRising},
    {135, 1, waitUntilLanded},
    {136, 1, leap},
    {137, 1, jumpToTheGoal},
    {139, 1, showAllNumbers},
    {142, 0, finish},
    {143, 0, endAllScripts},
    {149, 1, holdWhileAsked},
    {151, 1, faceTarget},
    {152, 1, waitForPartner},
    {153, 1, faceCamera},
    {154, 1, placeBeforeCamera},
    {155, 1, scaleByShot},
    {156, 1, placeBeforeCamera},
    {157, 1, moveCamera},
    {158, 0, halt},
    {159, 1, nothing},
    {164, 2, animateTarget},
    {167, 2, wait},
    {190, 3, showFrame},
    {194, 2, jumpBesideTarget},
    {195, 2, slotCodeInline},
    {200, 3, indirect},
    {202, 3, colourFade},
    {203, 3, shake},
    {212, 0, jumpAndNotify},
    {225, 0, jump},
    {226, 0, call},
    {227, 3, bindTarget},
    {228, 3, loop},
    {232, 3, slotCodeIndirect},
    {236, 3, slotCodeInline},
    {243, 4, attachModel},
    {248, 4, testAndBranch},
    {249, 4, slotCodeInline},
    {250, 4, jumpIfSet},
    {251, 4, watchTheApproach},
};

// Built from the table at compile time, so the two lists cannot differ.
constexpr auto kInstructionNumbers = [] {
    std::array<u8, std::size(kInstructions)> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = kInstructions[i].code;
    return numbers;
}();

const BattleInstruction* findInstruction(u8 code)
{
    const auto found = std::ranges::find(kInstructions, code, &BattleInstruction::code);
    return found == std::end(kInstructions) ? nullptr : found;
}

constexpr u8 kBattleBankSound = 177;

/// One step of the script: a frame change and a wait, which ends the run.
void step(SpriteEngine& engine, SpriteObject& object, u8 code)
{
    // The high four bits choose the step and the low four its wait; a step not named here just
    // waits.
    switch (SpriteStep(code & 0xF0)) {
    case SpriteStep::NextFrame: engine.setFrame(object, object.frame + 1u); break;
    case SpriteStep::PreviousFrame: engine.setFrame(object, object.frame - 1u); break;
    case SpriteStep::NextInList:
        object.state.listEntry = (object.state.listEntry + 1) & kSixBits;
        engine.setDirectionalFrame(object);
        break;
    default: break;
    }
    // A low half of 3 at pace 256 waits 4.
    object.variables.addDelay(std::max(1, (object.pace * ((code & 15) + 1)) >> 8));
    object.state.stepCount += object.state.stepCount < kSixBits;
}

} // namespace

// Runs instructions until one sets a delay or returns, or a fault is raised. With a delay still
// pending on entry nothing is run, though lastResult takes the start value all the same.
void runSlotCodes(BattleSlots& slots, SpriteObject& object, s32 start)
{
    SpriteEngine& engine = *slots.engine;
    slots.lastResult = start;
    // Jumps, calls, loops and restarts let a script run without waiting; a run that takes more instructions
    // than any of the game's scripts between two waits has gone round for ever.
    for (s32 budget = kSpriteRunBudget; object.variables.delay() == 0 && !engine.faulted(); --budget) {
        // Fetched anew in each round, as an instruction may bind the object to another file.
        const SpriteBytes script(object.animFile);
        const u32 pc = object.pc;
        if (!script.holds(pc))
            return engine.setFault(SpriteFault::ReadOutsideFile, pc);
        if (budget == 0)
            return engine.setFault(SpriteFault::Runaway, pc);
        const u8 code = script.byte(pc);
        if (isSpriteStep(code)) {
            object.pc = pc + 1;
            if (code >= u8(SpriteStep::LongWait))
                return engine.setFault(SpriteFault::Unsupported, code);
            return step(engine, object, code);
        }
        const Run in{slots,  engine,
                     object, code,
                     pc,     {script.byte(pc + 1), script.byte(pc + 2), script.byte(pc + 3), script.byte(pc + 4)}};
        if (const BattleInstruction* instruction = findInstruction(code)) {
            if (instruction->run(in) == Next::Return)
                return;
            continue;
        }
        // The battle's bank is played here, and the engine still gets the instruction afterwards.
        if (code == kBattleBankSound)
            slots.playObjectSound(object, in.op(1), true);
        engine.execInstruction(object, code, {{in.op(1), in.op(2), in.op(3)}, true, pc + 1});
        // Set after the call, so an instruction run by the engine cannot steer the script from
        // here; those that jump need an entry in the table.
        object.pc = pc + spriteInstructionLength(code);
    }
}

// The sprite engine asks its host to run an object's script; the battle's host runs it here.
void BattleSlots::runScript(SpriteObject& object)
{
    // Starting from 0 means that a script asking for the last test's point before any test gets -1
    // in all parts.
    runSlotCodes(*this, object, 0);
}

std::span<const u8> battleInstructionNumbers()
{
    return kInstructionNumbers;
}

} // namespace corvath
