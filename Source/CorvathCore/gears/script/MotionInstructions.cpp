// Moving and turning a whole model, its target, and the range to it.
#include "gears/script/GearScriptStep.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

// The vector runs from the model's root to its target, so negating it gives the way back.
LongVector wayToTarget(const GearSlotModel& model)
{
    return toLongVector(model.target) - model.root().translation;
}

/// A model faces along its own negative z.
s16 yawToward(GearModule& module, const LongVector& way)
{
    // Both parts are negated because of that facing: a way of (0, 0, -100) is passed on as (0,
    // 100), the same as no turn at all.
    return wrap16(module.arctangent(-way.x, -way.z));
}

void stopMotion(GearScriptStep&, GearSlotModel& model)
{
    // Resets spin, velocity and both of their steps together, so nothing goes on speeding the
    // model up afterwards.
    model.motion = {};
}

// The member pointer picks the field, so one body serves four opcodes in the table below.
template <ShortVector RootMotion::*Member>
void setMotion(GearScriptStep& step, GearSlotModel& model)
{
    model.motion.*Member = step.takeTriple();
}

template <ShortVector RootMotion::*Member>
void addMotion(GearScriptStep& step, GearSlotModel& model)
{
    model.motion.*Member = model.motion.*Member + step.takeTriple();
}

template <ChannelKind Kind>
void trackTarget(GearScriptStep& step, GearSlotModel& model)
{
    // One word holds both numbers: 0x0210 gives a multiplier of 16 and a frame step of 2.
    const auto [multiplier, frameStep] = step.takeBytes();
    step.module.turnTowardTarget(model, Kind, step.operand, multiplier, frameStep);
}

/// The operand is the frames that it takes.
void startTurn(GearScriptStep& step, GearSlotModel& model, const ShortVector& angles)
{
    // The turn has only just begun, so a wait later in this run must not go by news from before
    // it.
    step.value = kFreshStart;
    step.module.turnModelTo(model, step.operand, angles);
}

void turnTo(GearScriptStep& step, GearSlotModel& model)
{
    startTurn(step, model, step.takeTriple());
}

// The angles are added up once, when the instruction runs; what changes them later does not move
// the goal.
void turnBy(GearScriptStep& step, GearSlotModel& model)
{
    startTurn(step, model, model.root().angles + step.takeTriple());
}

void faceTarget(GearScriptStep& step, GearSlotModel& model)
{
    const LongVector way = wayToTarget(model);
    // A model that stands exactly on its target has no direction to face, so no turn starts and
    // the step's news stays as it was.
    if (way == LongVector{})
        return;
    // Pitch is measured against the level distance, so the height is left out of the length.
    const s16 pitch = wrap16(step.module.arctangent(way.y, step.module.vectorLength({way.x, 0, way.z})));
    startTurn(step, model, {pitch, yawToward(step.module, way), 0});
}

void faceTargetLevel(GearScriptStep& step, GearSlotModel& model)
{
    // Height does not count here: with a way of (0, -500, 0) nothing happens, while faceTarget
    // would still pitch the model.
    if (const LongVector way = wayToTarget(model); way.x != 0 || way.z != 0)
        startTurn(step, model, {0, yawToward(step.module, way), 0});
}

void setGroundFree(GearScriptStep& step, GearSlotModel& model)
{
    model.groundFree = step.operand != 0;
}

void setPosition(GearScriptStep& step, GearSlotModel& model)
{
    model.root().translation = toLongVector(step.takeTriple());
}

/// Other operands name places that only the battle has.
void placeAtRange(GearScriptStep& step, GearSlotModel& model)
{
    constexpr u8 kFromTarget = 251;
    if (step.operand != kFromTarget)
        return;
    // Taken before the loop, which overwrites the translation that it is measured from.
    const LongVector away = -wayToTarget(model);
    // The added 1 keeps the divisor above zero and leaves the model slightly short of the range.
    // With a range of 1000 and a way of (300, 0, 400), the length of 500 becomes 501 and the
    // offsets 598 and 798, not 600 and 800.
    const s32 distance = step.module.vectorLength(away) + 1;
    for (size_t axis = 0; axis < 3; ++axis) {
        model.root().translation[axis] =
            model.target[axis] + step.module.checkedDivide(model.run.range * away[axis], distance).quotient;
    }
}

/// Forwards when the target lies ahead, else backwards.
void setSpeedToTarget(GearScriptStep& step, GearSlotModel& model)
{
    GearModule& module = step.module;
    const LongVector way = wayToTarget(model);
    // The operand is the number of frames to arrive in, and 0 counts as 1.
    const s32 perFrame = module.vectorLength(way) / (step.operand != 0 ? step.operand : 1);
    // Dividing by the scale turns a distance in the world into the model's own measure. At a scale
    // of one, 1200 units in 10 frames give 120 a frame and a speed of 60.
    const s32 speed = module.checkedDivide(perFrame << kFixedShift, model.scaleAlongZ()).quotient / 2;
    // Adding a quarter turn moves the front half of the circle onto the angles whose half-turn bit
    // is clear. A target exactly a quarter turn to one side counts as ahead, to the other side as
    // behind.
    const bool ahead = ((yawToward(module, way) - model.root().angles.y + kQuarterTurn) & kHalfTurn) == 0;
    model.motion.velocity.z = wrap16(ahead ? -speed : speed);
}

void setTarget(GearScriptStep& step, GearSlotModel& model)
{
    model.target = step.takeTriple();
}

void addScaledRange(GearScriptStep& step, GearSlotModel& model)
{
    // The shift applies to the product, before the addition: at a scale of 1.5 a word of 200 adds
    // 300.
    model.run.range += step.takeWord() * model.scaleAlongZ() >> kFixedShift;
}

void setScaledRange(GearScriptStep& step, GearSlotModel& model)
{
    // Cleared first, so that the shared addition leaves just the new value.
    model.run.range = 0;
    addScaledRange(step, model);
}

void addRange(GearScriptStep& step, GearSlotModel& model)
{
    model.run.range += step.takeWord();
}

// Each opcode is tied to its handler here; a handler must take exactly the words that its
// instruction has, or the script goes on in the wrong place.
constexpr GearScriptRow kRows[] = {
    {GearOpcode::StopMotion, stopMotion},
    {GearOpcode::SetSpin, setMotion<&RootMotion::spin>},
    {GearOpcode::AddSpin, addMotion<&RootMotion::spin>},
    {GearOpcode::SetSpinStep, setMotion<&RootMotion::spinStep>},
    {GearOpcode::AddSpinStep, addMotion<&RootMotion::spinStep>},
    {GearOpcode::SetVelocity, setMotion<&RootMotion::velocity>},
    {GearOpcode::AddVelocity, addMotion<&RootMotion::velocity>},
    {GearOpcode::SetVelocityStep, setMotion<&RootMotion::velocityStep>},
    {GearOpcode::AddVelocityStep, addMotion<&RootMotion::velocityStep>},
    {GearOpcode::TrackTarget, trackTarget<ChannelKind::TurnAndTilt>},
    {GearOpcode::TrackTargetLevel, trackTarget<ChannelKind::Turn>},
    {GearOpcode::TurnTo, turnTo},
    {GearOpcode::TurnBy, turnBy},
    {GearOpcode::FaceTarget, faceTarget},
    {GearOpcode::FaceTargetLevel, faceTargetLevel},
    {GearOpcode::SetGroundFree, setGroundFree},
    {GearOpcode::SetPosition, setPosition},
    {GearOpcode::PlaceAtRange, placeAtRange},
    {GearOpcode::SetSpeedToTarget, setSpeedToTarget},
    {GearOpcode::SetTarget, setTarget},
    {GearOpcode::SetScaledRange, setScaledRange},
    {GearOpcode::AddScaledRange, addScaledRange},
    {GearOpcode::AddRange, addRange},
};

} // namespace

std::span<const GearScriptRow> gearMotionInstructions()
{
    return kRows;
}

} // namespace corvath
