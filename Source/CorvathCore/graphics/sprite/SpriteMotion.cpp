// How sprite objects move, fall and bounce.
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

namespace {

/// The distance that a speed covers in one step. Its lowest four bits are lost.
s32 stride(const SpriteObject& object, s32 speed)
{
    return object.stepScaled(speed >> 4) * 16;
}

void bounce(SpriteObject& object)
{
    // The rebound is a fraction of 256: a speed of 1024 with a `bounce` of 128 gives -512. A
    // rebound weaker than gravity becomes 0, which lets the object come to rest.
    const s32 rebound = -(object.fallSpeed * object.state.bounce) / 256;
    object.fallSpeed = absolute(rebound) >= object.gravity ? rebound : 0;
}

} // namespace

void SpriteEngine::advancePosition(SpriteObject& object)
{
    object.x += stride(object, object.stepX);
    object.z += stride(object, object.stepZ);
    advanceVertical(object);
}

void SpriteEngine::advanceVertical(SpriteObject& object)
{
    const bool meetsGround = !object.flags.has(SpriteFlag::FreeVertical);
    if (meetsGround) {
        if (!host)
            return setUnsupported(SpriteOp::Advance);
        // The ground must be brought up to date before the comparisons below read it.
        host->updateGround(object);
    }
    const bool falling = meetsGround && object.fallSpeed > 0 && object.gravity > 0;
    // An object already at rest on the ground returns before gravity is added, so its fall speed
    // does not build up.
    if (falling && object.y >> 16 == object.ground)
        return;

    object.y += stride(object, object.fallSpeed);
    if (meetsGround && object.y >> 16 >= object.ground) {
        // This also drops the fraction of `y`, so the object lies exactly on the ground.
        object.y = object.ground << 16;
        if (falling)
            return bounce(object);
    }
    object.fallSpeed += object.gravity;
}

void SpriteEngine::setMoveDirection(SpriteObject& object, s32 angle)
{
    object.moveAngle = wrap16(angle);
    updateMoveVector(object);
}

// `stepX` and `stepZ` are derived from angle, speed and pace, and stay as they were until this
// runs again.
void SpriteEngine::updateMoveVector(SpriteObject& object)
{
    if (object.pace == 0)
        return setFault(SpriteFault::Unsupported, 0);
    // The low four bits of the speed are dropped, so 291 counts as 288, which a pace of 16 leaves
    // unchanged.
    const s32 speed = (object.moveSpeed & ~15) * 16 / object.pace;
    object.stepX = speed * (rcos(object.moveAngle) >> 2) >> 6;
    object.stepZ = -(speed * (rsin(object.moveAngle) >> 2)) >> 6;
}

} // namespace corvath
