// The sprite instructions that place an object and set it moving.
#include "graphics/sprite/SpriteInstruction.h"

namespace corvath {

namespace {

using In = const SpriteInstruction&;

// Gives a 16.16 speed per step. With speedUp 0 and gravityScale 4,096, an operand of 16 becomes 16
// * 16 * 4096 / 4096 * 256 = 65,536, one unit.
s32 speedOperand(In in)
{
    return (in.engine.speedUp + 1) * 16 * in.signedByte() * in.object.gravityScale / 4096 * 256;
}

/// Up to half the operand either way.
s32 randomAngle(In in)
{
    // An operand of 64 takes 32 off the draw, so a draw of 0 gives -512, an eighth of a turn.
    return (in.randomBelow(in.byte()) - in.byte() / 2) * 16;
}

void turnToTarget(In in)
{
    if (!in.require(in.object.target && in.engine.arctangent))
        return;
    const LongVector way = (in.object.target->position() >> 16) - (in.object.position() >> 16);
    // Negated because a move direction runs along (cos, -sin) in x and z, as in randomOffset. The
    // mask brings a negative angle back into one turn.
    const s32 angle = -ratan2(way.z, way.x, *in.engine.arctangent) & kAngleMask;
    in.engine.setMoveDirection(in.object, angle);
    in.engine.setFacing(in.object, angle);
}

void changeSpeed(In in)
{
    in.object.moveSpeed = speedOperand(in) + (in.op == SpriteOp::AddSpeed ? in.object.moveSpeed : 0);
    in.engine.updateMoveVector(in.object);
}

void setFallSpeed(In in)
{
    SpriteObject& object = in.object;
    const bool ownersChoice = object.state.withoutHost && object.ownerFallSpeed != 0;
    // Pace stretches the waits, so the speed is divided by it: pace 512 doubles a wait and halves
    // the speed, which leaves the distance covered the same.
    if (in.require(object.pace != 0))
        object.fallSpeed = (ownersChoice ? object.ownerFallSpeed : speedOperand(in)) * 256 / object.pace;
}

void addFallSpeed(In in)
{
    if (in.engine.host && in.require(in.object.pace != 0))
        in.object.fallSpeed += speedOperand(in) * 256 / in.object.pace;
}

void setGravity(In in)
{
    SpriteObject& object = in.object;
    if (!in.engine.host && object.ownerGravity != 0) {
        // The owner's gravity is taken as it stands, without speedUp or pace, so it is set even at
        // pace 0.
        object.gravity = object.ownerGravity;
    } else if (in.require(object.pace != 0)) {
        // Squared because gravity acts per step per step: speedUp 1 doubles a speed but gives four
        // times the gravity, and pace 512 leaves a quarter of it.
        const s32 steps = in.engine.speedUp + 1;
        const s32 strength = in.signedByte() * object.gravityScale * 64 / 4096 * 32;
        object.gravity = steps * steps * (object.paceSquared() * strength / 256);
    }
}

void move(In in)
{
    LongVector by;
    by[in.axis(SpriteOp::MoveX)] = in.object.stepScaled(in.object.scaled(in.signedByte())) << 16;
    // The sign changes for x alone, so MoveY and MoveZ act alike on mirrored and unmirrored
    // objects.
    if (in.object.mirroredByDirection())
        by.x = -by.x;
    in.object.setPosition(in.object.position() + by);
}

void randomOffset(In in)
{
    SpriteObject& object = in.object;
    // Sixteen stands for one unit here and the mask drops the fraction: at scale 2,048 a draw of 5
    // gives 40, cut to 32, two units.
    const s32 distance = (in.randomBelow(in.byte()) * object.scale >> 8) & ~15;
    const s32 angle = in.engine.nextRandom();
    object.x += object.stepScaled(rcos(angle)) * distance;
    object.z -= object.stepScaled(rsin(angle)) * distance;
}

void randomPoint(In in)
{
    SpriteObject& object = in.object;
    const s16 radius = wrap16(object.stepScaled(object.scaled(in.randomBelow(in.byte()))));
    // Braced values are evaluated left to right, which fixes the order of the two draws. A
    // rotation keeps the length of (radius, 0, 0), whatever the angles.
    Matrix around = makeRotationMatrix({wrap16(in.engine.nextRandom()), wrap16(in.engine.nextRandom()), 0});
    around.t = object.position() >> 16;
    object.setWholePosition(rotateTranslateShort(around, {radius, 0, 0}));
}

void randomSwerve(In in)
{
    // Turning about z mixes stepX with fallSpeed; stepZ, moveSpeed and moveAngle keep their
    // values.
    in.object.setVelocity(applyMatrixLong(makeRotationZ(randomAngle(in)), in.object.velocity()));
}

void advance(In in)
{
    for (s32 left = divide(in.byte(), in.engine.speedUp + 1); left > 0; --left)
        in.engine.advancePosition(in.object);
}

// SetX and SetZ take absolute whole units, while SetY counts from the object's ground and follows
// its scale; y runs downwards, so a negative operand lies above the ground.
constexpr SpriteHandler kHandlers[] = {
    {SpriteOp::StopMoving, [](In in) { in.object.stepX = in.object.stepZ = in.object.moveSpeed = 0; }},
    {SpriteOp::TurnToTarget, turnToTarget},
    {SpriteOp::SetSpeed, changeSpeed},
    {SpriteOp::AddSpeed, changeSpeed},
    {SpriteOp::SetFallSpeed, setFallSpeed},
    {SpriteOp::AddFallSpeed, addFallSpeed},
    {SpriteOp::SetGravity, setGravity},
    {SpriteOp::Turn, [](In in) { in.engine.setMoveDirection(in.object, in.object.moveAngle + in.angle()); }},
    {SpriteOp::RandomTurn, [](In in) { in.engine.setMoveDirection(in.object, in.object.moveAngle + randomAngle(in)); }},
    {SpriteOp::MoveX, move},
    {SpriteOp::MoveY, move},
    {SpriteOp::MoveZ, move},
    {SpriteOp::SetBounce, [](In in) { in.object.state.bounce = in.byte(); }},
    {SpriteOp::PlaceAtTarget, [](In in) { in.engine.placeAtTarget(in.object, in.byte()); }},
    {SpriteOp::RandomOffset, randomOffset},
    {SpriteOp::RandomPoint, randomPoint},
    {SpriteOp::RandomSwerve, randomSwerve},
    {SpriteOp::Advance, advance},
    {SpriteOp::SetX, [](In in) { in.object.x = in.word() << 16; }},
    {SpriteOp::SetY, [](In in) { in.object.y = (in.object.ground + in.object.scaled(in.word())) << 16; }},
    {SpriteOp::SetZ, [](In in) { in.object.z = in.word() << 16; }},
};

} // namespace

std::span<const SpriteHandler> spriteMotionHandlers()
{
    return kHandlers;
}

} // namespace corvath
