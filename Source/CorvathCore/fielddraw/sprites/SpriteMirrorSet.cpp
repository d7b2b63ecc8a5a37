/*
 * Makes a slot's object repeat what a source object does, with pictures from another file.
 * `mirror` rebuilds the slot when the file changes, copies position and scale, lets `syncSlot`
 * bring script, animation and facing up to date and upload new images, and copies the colours
 * last. The slots share one engine, so its queues and its fault flag have to be emptied before
 * another slot is served.
 */
#include "fielddraw/sprites/SpriteMirrorSet.h"

#include "field/sprites/FieldSpriteStyle.h"
#include "field/state/FieldActor.h"
#include "graphics/vram/Vram.h"

namespace corvath {
namespace {

class SpriteMirrorImageWriter final : public SpriteImageWriter {
public:
    explicit SpriteMirrorImageWriter(Vram& vram) : vram_(vram) {}
    void write(const VramImage& image) override { vram_.writeExtraRows(image); }

private:
    Vram& vram_;
};

void copyLook(SpriteObject& object, const SpriteObject& source)
{
    object.colour = source.colour;
    object.command = source.command;
    object.blend = source.blend;
    object.hiddenGroups = source.hiddenGroups;
    SpriteEngine::applyObjectColour(object);
}

} // namespace

const SpriteObject* SpriteMirrorSet::mirror(size_t index, const SpriteObject& source, const MirrorRequest& request,
                                            Vram& vram)
{
    // These links are made anew each time, so that the set can be moved.
    engine_.seed = &seed_;
    engine_.arctangent = request.arctangent;
    Slot& slot = slots_[index];
    const bool changed = slot.file != &request.file;
    if (changed)
        setupSlot(index, request, vram);
    if (slot.disabled)
        return nullptr;

    SpriteObject& object = slot.object;
    object.scriptCallback = this;
    object.setPosition(source.position());
    object.fallSpeed = source.fallSpeed;
    object.ground = source.ground;
    object.scale = wrap16(source.scale * request.scaleFactor >> kFixedShift);
    syncSlot(slot, source, request, changed, vram);
    // Stored after the sync, which needed the value from the frame before.
    slot.steps = request.steps;

    // A fault left standing would disable the next slot too, as the engine is shared.
    if (engine_.faulted()) {
        engine_.clearFault();
        slot.disabled = true;
        return nullptr;
    }
    copyLook(object, source);
    return &object;
}

void SpriteMirrorSet::setupSlot(size_t index, const MirrorRequest& request, Vram& vram)
{
    Slot& slot = slots_[index];
    engine_.cancelFrameChange(slot.object);
    const s32 number = static_cast<s32>(index);
    VramRect cells = VramRect::of(places_.columnBase + kPartySpriteColumn * number, places_.imageRow, 0, 0);
    // Frames without pixels take their texture from the image's own place, so it is uploaded once
    // here and the slot's column of cells goes unused.
    if (request.image) {
        cells = request.image->rect;
        vram.writeExtraRows(*request.image);
    }
    engine_.setupObject(slot.object, request.file, places_.clutX, places_.clutRowBase + number, cells.x, cells.y, 0);
    slot.object.setPartLimit(kPartySpritePartLimit);
    slot.object.setCoordinateShift(kFieldSpriteCoordinateShift);
    slot.object.gravityScale = kFieldSpriteGravityScale;
    slot.file = &request.file;
    slot.disabled = false;
}

void SpriteMirrorSet::syncSlot(Slot& slot, const SpriteObject& source, const MirrorRequest& request, bool changed,
                               Vram& vram)
{
    SpriteObject& object = slot.object;
    object.pace = source.pace;
    // If frame 10 asked for a step, the first call in frame 11 takes it; a second call in 11 finds
    // `lastFrame` equal and takes none.
    if (!changed && slot.steps && request.frameNumber != slot.lastFrame)
        engine_.stepScriptDelay(object);
    slot.lastFrame = request.frameNumber;

    // The source's start mark is compared as well as the number, so an animation begun again
    // restarts here too.
    if (changed || source.animationStarts != slot.sourceAnimation || request.animation != slot.animation) {
        object.facing = source.facing;
        engine_.startAnimation(object, request.animation);
        slot.sourceAnimation = source.animationStarts;
        slot.animation = request.animation;
        if (changed)
            engine_.stepScriptDelay(object);
    }
    if (source.facing != object.facing)
        engine_.setFacing(object, source.facing);

    engine_.flushFrameChanges();
    // What the script has spawned is the source's to show.
    engine_.clear();
    SpriteMirrorImageWriter writer(vram);
    engine_.flushImagesTo(writer);
}

// Forgetting the files makes each slot set itself up anew, even if the next map's file lies at an
// old address.
void SpriteMirrorSet::clear()
{
    engine_.clear();
    for (Slot& slot : slots_) {
        engine_.cancelFrameChange(slot.object);
        slot.file = nullptr;
        slot.disabled = false;
    }
}

bool mirrorSteps(const FieldActor& actor)
{
    return !actor.flags.hasAny({ActorFlag::Paused, ActorFlag::FloorAnimationRest});
}

SpriteDrawPlacement mirrorTransform(const SpriteObject& source, const SpriteObject& mirror,
                                    const SpriteDrawPlacement& placement, s32 factor)
{
    const SpriteOffset from = source.anchorOffsetScaled(), to = mirror.anchorOffsetScaled();
    SpriteDrawPlacement moved = placement;
    moved.transform = scaleMatrix(placement.transform, {factor, factor, factor});
    moved.transform.t += {to.x - from.x, to.y - from.y, 0};
    // The height is applied before scaling, so it grows as the factor shrinks: 100 at factor 1024
    // becomes 100 * 4096 / 1024 = 400.
    moved.partGroupHeight = divide(placement.partGroupHeight * kFixedOne, factor);
    return moved;
}

} // namespace corvath
