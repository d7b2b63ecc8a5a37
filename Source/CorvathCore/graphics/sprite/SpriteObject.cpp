/*
 * Keeps an object's derived values in step with their sources: the drawn mirroring, the three axis
 * scales and the anchor offset. Code that changes MirroredByDirection has to call updateMirror
 * afterwards, or the Mirrored flag goes stale.
 */
#include "graphics/sprite/SpriteObject.h"

#include "graphics/sprite/SpriteTask.h"

namespace corvath {

void SpriteObject::setFrameMirrored(bool mirrored)
{
    paceFlags.set(SpritePaceFlag::FrameMirrored, mirrored);
    updateMirror();
}

void SpriteObject::updateMirror()
{
    // Two mirrorings cancel out: a mirrored frame on an object mirrored by its direction is drawn
    // unmirrored.
    flags.set(SpriteFlag::Mirrored, mirroredByDirection() != paceFlags.has(SpritePaceFlag::FrameMirrored));
}

u32 SpriteObject::ownerId() const
{
    return node ? node->id : 0;
}

void SpriteObject::setUniformScale(s32 value)
{
    if (!transformable)
        return;
    scale = wrap16(value);
    // Takes the wrapped `scale`, not `value`, so all four numbers agree.
    scales = {scale, scale, scale};
    flags.set(SpriteFlag::TransformChanged);
}

void SpriteObject::resetImagePlacement(s32 count)
{
    textureSlots = {};
    textureSlots[0] = {view().cellAtX, view().cellAtY};
    slotCount = count;
}

SpriteOffset SpriteObject::anchorOffsetShifted() const
{
    const s32 across = shiftLeft(anchorOffset.x, coordinateShift);
    return {mirroredByDirection() ? -across : across, shiftLeft(anchorOffset.y, coordinateShift)};
}

SpriteOffset SpriteObject::anchorOffsetScaled() const
{
    const SpriteOffset shifted = anchorOffsetShifted();
    return {scaled(shifted.x), scaled(shifted.y)};
}

} // namespace corvath
