// What a script does to its model as a whole, and to the models in other slots.
#include "gears/script/GearScriptStep.h"

#include <algorithm>

namespace corvath {

namespace {

/// The slot that the operand names, for instructions that go by a mask: the game shifts a bit by the slot's number,
/// modulo 32, and looks at the low eight.
GearSlotModel* maskedModel(const GearScriptStep& step, const GearSlotModel& model, u8 code)
{
    // A code that resolves to 33 wraps to slot 1, while 40 wraps to 8 and names no model.
    const u32 slot = step.slotOperand(model, code) % 32;
    return slot < 8 && !step.module.faulted() ? step.module.modelIn(slot) : nullptr;
}

/// The model in the slot that the operand names, if any. A slot past the last is a fault of this `action`.
GearSlotModel* namedModel(const GearScriptStep& step, const GearSlotModel& model, std::string_view action)
{
    // Unlike in maskedModel, the number is not wrapped, so one that is too high is reported
    // instead of landing on another slot.
    const u8 slot = step.slotOperand(model, step.operand);
    if (slot >= GearModule::kSlotCount)
        step.module.raiseFault(action, slot, ", past the models' slots");
    return step.module.modelIn(slot);
}

void startScripts(GearScriptStep& step, GearSlotModel& model)
{
    // The low byte says whose pack the script comes from, the high byte which script it is.
    const auto [sourceCode, script] = step.takeBytes();
    const GearSlotModel* const target = maskedModel(step, model, step.operand);
    // Worked out before the start, because `model` may be gone after it.
    const u8 source = step.slotOperand(model, sourceCode);
    // Kept aside so that the count can be put back after the start, whatever happens to it in
    // between.
    const u8 heldCount = model.held.heldCount;
    // A script that replaces itself must not run on, so this run ends; the held count is zero
    // while that start is made.
    step.stop = step.operand == static_cast<u8>(GearSlotCode::OwnAtOnce);
    if (step.stop)
        model.held.heldCount = 0;
    if (target && !step.module.faulted()) {
        // With this code the script comes from the target's own pack, and the slot worked out
        // above is not used.
        const bool fromOwnPack = sourceCode == static_cast<u8>(GearSlotCode::FirstOfPlayFlags);
        step.module.startScript(target->slot, fromOwnPack ? target->slot : source, script);
    }
    // Looked up again by slot, since the start may have freed the model that `model` refers to.
    if (GearSlotModel* const survivor = step.module.modelIn(step.currentSlot))
        survivor->held.heldCount = heldCount;
}

// The count is one more than the number of starts that wait: 0 means not holding, 1 holding with
// none waiting, and 3 makes entries 0 and 1.
void makeHeldStarts(GearScriptStep& step, GearSlotModel& model, u8 heldCount)
{
    // Cleared before the first start, and the last use of `model`, which a start may free.
    model.held.heldCount = 0;
    for (s32 i = 0; i + 1 < heldCount && !step.module.faulted(); ++i) {
        // Fetched anew in each round, because the start before may have freed the model together
        // with its list.
        const GearSlotModel* const holder = step.module.modelIn(step.currentSlot);
        if (!holder)
            return step.module.raiseFault("a gear's model is freed while its held starts are made");
        step.module.startScript(step.currentSlot, holder->held.heldOwners[i], holder->held.heldScripts[i]);
        // Set only once a start has been made, so a count of 0 or 1 lets the script run on.
        step.stop = true;
    }
}

void holdStarts(GearScriptStep& step, GearSlotModel& model)
{
    // 0 drops the starts that wait.
    constexpr u8 kHold = 1;
    constexpr u8 kMake = 2;
    // The limit is one above the room because the count is. Holding again while a count stands
    // changes nothing, which keeps the starts that wait; other operands within the limit, apart
    // from kMake, overwrite the count.
    if (step.operand > HeldStarts::kRoom + 1)
        step.module.raiseFault("a gear's script holds ", step.operand - 1, " starts, past the four it has room for");
    else if (step.operand == kMake)
        makeHeldStarts(step, model, model.held.heldCount);
    else if (step.operand != kHold || model.held.heldCount == 0)
        model.held.heldCount = step.operand;
}

void acceptHeldStart(GearScriptStep& step, GearSlotModel& model)
{
    const HeldStarts& held = model.held;
    // A count of 0 would give a length of -1, so it is raised to an empty list.
    const auto waiting = std::span(held.heldScripts).first(std::max(held.heldCount - 1, 0));
    // One match is enough to make all the held starts, not just the matching one. The count goes
    // along by value, as makeHeldStarts clears it in the model.
    if (std::ranges::count(waiting, step.operand) != 0)
        makeHeldStarts(step, model, held.heldCount);
}

void freeModel(GearScriptStep& step, GearSlotModel& model)
{
    step.module.freeModelSlot(model.slot);
    // The model's place in its script went with it, so the run ends without storing one.
    step.stop = true;
}

void switchModel(GearScriptStep& step, GearSlotModel&)
{
    // The operand is resolved from the owner, not from the current model, so earlier switches do
    // not change which slot a code means.
    const GearSlotModel* const owner = step.module.modelIn(step.ownerSlot);
    if (!owner)
        return step.module.raiseFault("a gear's script switches models after its first is freed");
    // When the named slot is empty, the script goes on with the model it had.
    if (const GearSlotModel* const other = namedModel(step, *owner, "a gear's script switches to slot "))
        step.currentSlot = other->slot;
}

/// Where the rider stands now, along the axes of the host's bone.
ShortVector measureSeat(GearModule& module, const GearSlotModel& rider, const ModelBone& bone, s16 scale)
{
    // The column number wraps round, so that the two axes after any axis can be asked for as axis
    // + 1 and axis + 2.
    const auto column = [&](size_t j) {
        return LongVector{bone.world.m[0][j % 3], bone.world.m[1][j % 3], bone.world.m[2][j % 3]};
    };
    const LongVector apart = rider.root().translation - bone.world.t;
    ShortVector seat;
    // Axis 0 goes with columns 1 and 2, axis 1 with 2 and 0, axis 2 with 0 and 1: in a rotation,
    // the cross product of such a pair is the axis itself.
    for (size_t axis = 0; axis < 3; ++axis)
        seat[axis] = wrap16(module.crossOnAxis(apart, column(axis + 1), column(axis + 2), scale));
    return seat;
}

void carry(GearScriptStep& step, GearSlotModel& model)
{
    constexpr u8 kMeasuresSeat = 1;
    constexpr u8 kTurnsRider = 2;
    // All the words are taken before the rider is looked up, so the script goes on behind them
    // even if there is none.
    const auto [riderCode, hostBone] = step.takeBytes();
    const ShortVector seat = step.takeTriple();
    GearSlotModel* const rider = maskedModel(step, model, riderCode);
    if (!rider)
        return;
    rider->ride = {model.slot, (step.operand & kTurnsRider) != 0, hostBone, seat};
    // setDown does not undo this; the rider stays free of the ground until something else clears
    // it.
    rider->groundFree = true;
    // The script's seat stands unless measuring is asked for and the bone exists. Measuring keeps
    // the rider where it is at this moment.
    if (const ModelBone* const bone = step.operand & kMeasuresSeat ? step.module.boneOf(model, hostBone) : nullptr)
        rider->ride.hostOffset = measureSeat(step.module, *rider, *bone, model.scale);
}

void setDown(GearScriptStep& step, GearSlotModel& model)
{
    // Only the host is cleared; the bone, the seat and the turning flag stay behind in the ride.
    if (GearSlotModel* const rider = maskedModel(step, model, step.operand))
        rider->ride.hostSlot = GearRide::kNoHost;
}

s32 measureSlot(const GearSlotModel& model)
{
    const bool across = model.flags.has(GearPackFlag::MeasuredAcross);
    // Two fixed-point scales are multiplied and shifted back once: 1.5 times 2.0 gives 3.0, and a
    // size of 100 then measures 300.
    const s32 scale = across ? model.root().scale.x * model.scale >> kFixedShift : model.scaleAlongZ();
    return model.measuredSize() * scale >> kFixedShift;
}

void addMeasureToRange(GearScriptStep& step, GearSlotModel& model)
{
    // The size is the other model's, but the range that grows is this one's.
    if (const GearSlotModel* const measured = namedModel(step, model, "a gear's script measures slot "))
        model.run.range += measureSlot(*measured);
}

void setSignal(GearScriptStep& step, GearSlotModel& model)
{
    model.run.signal = step.operand & 1;
}

void waitWhileSignal(GearScriptStep& step, GearSlotModel& model)
{
    const bool awaited = step.takeWord() & 1;
    const GearSlotModel* const other = namedModel(step, model, "a gear's script waits on slot ");
    // With a word of 1 the script waits as long as the other's signal is 1. An empty slot ends the
    // wait, so a freed model cannot hold the script up.
    step.waitUntil(!other || other->run.signal != awaited);
}

void moveVram(GearScriptStep& step, GearSlotModel& model)
{
    const bool fromPlace = step.operand & 1;
    const ModelVramPlace origin = fromPlace ? model.vramPlace : ModelVramPlace{};
    GearVramMove move;
    // The words come as source x and y, destination x and y, width, height, and must be taken in
    // that order.
    move.source.x = wrap16(origin.imageX + step.takeWord());
    move.source.y = wrap16(origin.imageY + step.takeWord());
    move.destinationX = wrap16(origin.imageX + step.takeWord());
    move.destinationY = wrap16(origin.imageY + step.takeWord());
    // Rounds an odd width up to the next even one: 5 becomes 6, while 4 stays 4.
    move.source.width = wrap16(wrap16(step.takeWord() + 1) / 2 * 2);
    move.source.height = step.takeWord();
    // Checked only after all the words are taken, so that a place with a negative x skips the move
    // but not the script's position.
    if (origin.imageX >= 0)
        step.module.vramMoves.push_back(move);
}

void show(GearScriptStep& step, GearSlotModel& model)
{
    model.shown = step.operand & 1;
}

void setScale(GearScriptStep& step, GearSlotModel& model)
{
    model.scale = step.takeWord();
}

void setFlags(GearScriptStep& step, GearSlotModel& model)
{
    // Replaces the whole set of flags, so those missing from the word are cleared, MeasuredAcross
    // among them.
    model.flags = static_cast<GearPackFlag>(step.takeWord());
}

void setWindLift(GearScriptStep& step, GearSlotModel& model)
{
    model.windLift = step.takeWord();
}

void refuseClone(GearScriptStep& step, GearSlotModel&)
{
    // Raises a fault instead of passing over the instruction, so the script does not run on as if
    // the clone had been made.
    step.module.raiseFault(
        "a gear's script clones part of its model, whose clone shares scale channels its model frees");
}

void refuseSoundFade(GearScriptStep& step, GearSlotModel&)
{
    step.module.raiseFault("a gear's script fades a sound effect, which the port's gears do not play");
}

constexpr GearScriptRow kRows[] = {
    {GearOpcode::StartScripts, startScripts},
    {GearOpcode::HoldStarts, holdStarts},
    {GearOpcode::AcceptHeldStart, acceptHeldStart},
    {GearOpcode::Free, freeModel},
    {GearOpcode::SwitchModel, switchModel},
    {GearOpcode::Carry, carry},
    {GearOpcode::SetDown, setDown},
    {GearOpcode::AddMeasureToRange, addMeasureToRange},
    {GearOpcode::SetSignal, setSignal},
    {GearOpcode::WaitWhileSignal, waitWhileSignal},
    {GearOpcode::MoveVram, moveVram},
    {GearOpcode::Show, show},
    {GearOpcode::SetScale, setScale},
    {GearOpcode::SetFlags, setFlags},
    {GearOpcode::SetWindLift, setWindLift},
    {GearOpcode::Clone, refuseClone},
    {GearOpcode::CloneOther, refuseClone},
    {GearOpcode::FadeSound, refuseSoundFade},
};

} // namespace

std::span<const GearScriptRow> gearSlotInstructions()
{
    return kRows;
}

} // namespace corvath
