// What the gears' module does for one model in a frame: its steps, and the record that it is drawn from.
#include "gears/module/GearModule.h"
#include "gears/module/GearTimeline.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>
#include <cmath>

namespace corvath {

bool GearModule::computeMatrices(GearSlotModel& model)
{
    // The second way can meet a parent's scale of 0 and reports it as false, which becomes a fault
    // here. The return value looks at the module as a whole, so an earlier fault gives false too.
    if (!model.scaledBones)
        computeBoneMatrices(model.bones, model.scale);
    else if (!computeBoneMatricesWithoutParentScale(model.bones, model.scale))
        raiseFault("a gear's scaled bones divide by a parent's scale of 0");
    return !faulted();
}

/// The matrices are worked out before the channels move, so what is drawn is the pose of the step before.
/// The script may free the model.
void GearModule::stepSlotModel(GearSlotModel& model, s32 frames)
{
    Flags<ChannelNews> news;
    if (model.shown) {
        // Comes before the matrices, which would otherwise be made from the height the root had
        // before it was stood on the floor.
        if (!model.groundFree)
            model.root().translation.y = model.floorY;
        computeMatrices(model);
        for (s32 frame = 0; frame < frames && !faulted(); ++frame) {
            // What the channels report is gathered over all the steps, and the script then runs
            // once with the sum and the number of steps. A hidden model's script runs with no
            // news.
            news.set(stepModelChannels(model));
            stepModelTimeline(*this, model);
        }
    }
    if (!faulted())
        runScript(model.slot, news, frames);
}

void GearModule::prepareSlotDrawing(GearSlotModel& model)
{
    GearSlotDrawing& drawing = drawings[model.slot];
    drawing.filled = true;
    drawing.shown = model.shown;
    drawing.scale = model.scale;
    drawing.cloths = model.cloths;
    drawing.parts = model.override ? model.override->pack(model.slot).parts : *model.parts;
    drawing.builtParts = model.override ? model.override->builtParts() : model.builtParts;
    // Cleared before the early return, so a model that is hidden or casts no shadow does not keep
    // the one from an earlier frame.
    drawing.shadow.reset();
    if (!model.shown)
        return;

    drawing.rootLocal = model.root().local;
    drawing.rootWorld = model.root().world;
    drawing.placement = model.placement;
    // Fills `overrideBones`, which the attachments below index instead of the model's own bones,
    // since their bone numbers came from the override's parts.
    if (model.override)
        model.override->poseBones(model.bones, model.overrideBones, model.placement);
    const std::vector<ModelBone>& bones = model.override ? model.overrideBones : model.bones;
    for (GearAttachment& attachment : drawing.attachments) {
        // An override's parts come from another pack than the bones it poses.
        if (attachment.bone >= bones.size()) {
            attachment.visible = false;
            raiseFault("a gear's model part hangs on bone ", attachment.bone, ", which its skeleton does not have");
            continue;
        }
        const ModelBone& bone = bones[attachment.bone];
        attachment.visible = bone.visible;
        attachment.world = bone.world;
        attachment.word = bone.drawWord;
    }

    // `castShadow` reads bone 1, so a skeleton with only a root casts none.
    if (!model.flags.has(GearPackFlag::NoShadow) && model.bones.size() >= 2)
        drawing.shadow = castShadow(model);
    // The record's span looks at these same cloths, so the points moved here are the ones drawn. A
    // cloth with a negative bone is not stepped.
    for (GearCloth& cloth : model.cloths) {
        if (cloth.bone >= 0 && !faulted())
            stepCloth(model, cloth);
    }
}

/// It lies under the first bone, and turns with it.
GearShadow GearModule::castShadow(const GearSlotModel& model)
{
    const Matrix body = composeMatrix(model.root().local, model.bones[1].world);
    const LongVector centre = rotateTranslate(body, {});
    // Subtracting the transformed origin leaves only the direction the body faces, free of its
    // position.
    const LongVector forward = rotateTranslate(body, {0, 0, kFixedOne}) - centre;
    // Height grows towards smaller y, so a root above the floor gives a positive altitude. With a
    // scale of 4096 and an altitude of 800, the shadow's size is 4096 - 200 = 3896; it is held at
    // 0 from an altitude of four times the scale.
    const s32 altitude = model.floorY - model.root().translation.y;
    return {.ground = {centre.x, model.floorY, centre.z},
            .shadowAngle = wrap16(-arctangent(forward.z, forward.x)),
            .shadowSize = wrap16(std::max(model.scale - altitude / 4, 0)),
            .headerPair = model.headerPair};
}

void GearModule::stepCloth(GearSlotModel& model, GearCloth& cloth)
{
    // A bone that is not found gives a default matrix, so the pinning can run to its end; the
    // fault check before `cloth.step` decides whether the cloth moves.
    const auto transformOf = [&](s32 index) {
        const ModelBone* const bone = boneOf(model, index);
        return bone ? composeMatrix(model.root().local, bone->world) : Matrix{};
    };
    // The first point of each chain is set on the cloth's bone, and the spheres on their own
    // bones, before the step, so that the rest of the cloth reacts to this frame's pose.
    const Matrix pinning = transformOf(cloth.bone);
    for (size_t column = 0; column < cloth.fixedPoints.size(); ++column)
        cloth.points[cloth.chainStarts[column]].position =
            toShortVector(rotateTranslate(pinning, cloth.fixedPoints[column]));
    for (ClothSphere& sphere : cloth.spheres)
        sphere.centre = toShortVector(rotateTranslate(transformOf(sphere.bone), sphere.offset));

    // The wind is tied to the model's heading, not to the world: at angle 0 the cosine of the
    // quarter turn is 0 and its sine is one, so a strength of 14 blows as 14 along z and nothing
    // along x.
    const s32 angle = model.root().angles.y + kQuarterTurn;
    const ShortVector wind = toShortVector(
        {-(windStrength_ * rcos(angle)) / kFixedOne, model.windLift, windStrength_ * rsin(angle) / kFixedOne});
    if (!faulted() && !cloth.step(wind, model.scale, model.floorY))
        raiseFault("a gear's cloth has a point in no triangle, whose normal divides by zero");
}

Matrix gearFloatToGteMatrix(const FloatTransform& placement)
{
    Matrix out;
    for (size_t i = 0; i < 3; ++i) {
        // 0.5 becomes 2048, while 8.0 would be 32768 and is held at 32767.
        for (size_t j = 0; j < 3; ++j)
            out.m[i][j] = saturate<s16>(std::lround(placement.rows[i][j] * kFixedOne));
        // Whole units, without the fixed-point factor: 12.6 becomes 13.
        out.t[i] = static_cast<s32>(std::lround(placement.rows[i][3]));
    }
    return out;
}

void GearModule::resetSlotDrawing(u32 slot)
{
    // Drops the attachments as well, so a caller that keeps the model has to list them again.
    drawings[slot] = {};
}

} // namespace corvath
