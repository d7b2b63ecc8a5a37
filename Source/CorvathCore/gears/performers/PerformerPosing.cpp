// Posing an overlay from its performer's bones each frame: turns copied bone by bone, the body placed at the
// performer's height, the feet fitted to the ground the performer's feet stand on, and the red gear's joints closed.
#include "gears/packs/GearModelPack.h"
#include "gears/performers/PairedPerformer.h"

#include <algorithm>
#include <cmath>

namespace corvath {

namespace {

/// Full while the performer's sole is 100 or more below its root, none from 300 up.
constexpr double kFullWeightHeight = -100;
constexpr double kWeightFade = 200;

Vector3d translationOf(const ModelBone& bone)
{
    return {double(bone.world.t.x), double(bone.world.t.y), double(bone.world.t.z)};
}

} // namespace

// Goes through the bones in rising number, so a parent's position is ready before its children
// need it. `rotations` must already hold the turns wanted, since each child hangs from its
// parent's turned frame.
void PairedPerformer::placeOverlayBones(std::span<const ModelBone> performerBones,
                                        std::span<const Rotation3d> rotations, size_t count,
                                        std::vector<Vector3d>& positions, double shift) const
{
    positions.assign(count, {});
    const auto parentOf = [&](size_t k) -> size_t {
        const u16 parent = overlay->skeleton[k - 1].parent;
        // A parent numbered at or after its child would not be placed yet, so it counts as none.
        return parent == SkeletonEntry::kNone || parent + 1u >= k ? 0 : parent + 1u;
    };
    for (size_t k = 1; k < count; ++k) {
        const size_t parent = parentOf(k);
        if (parent != 0)
            positions[k] = positions[parent] + rotations[parent] * bonePairings[k].ownTranslation;
        else if (k > 1)
            positions[k] = bonePairings[k].ownTranslation;
        else {
            positions[k] = translationOf(performerBones[1]) * heightRatio;
            positions[k][1] += shift + heightOffset;
        }
    }
}

// Turns are copied first and the bones placed, then the feet's targets are worked out, the body
// lowered if a leg falls short, the legs bent, and the result written out in fixed point. `e` and
// `positions` are the shared scratch vectors throughout.
void PairedPerformer::poseOverlay(std::span<const ModelBone> performerBones, std::vector<ModelBone>& overlayBones) const
{
    const size_t count = bonePairings.size();
    // Bone numbers run up to the skeleton's size, so one more element than that is needed. With
    // fewer, overlayBones is left untouched.
    if (performerBones.size() <= performerSkeleton.size())
        return;
    if (overlayBones.size() != count)
        overlayBones = makeBones(overlay->skeleton);
    std::vector<Rotation3d>& e = scratch_.rotations;
    e.assign(count, identityRotation());
    for (size_t k = 1; k < count; ++k) {
        const PairedBone& follow = pairing->follows[k];
        const ModelBone& followed = performerBones[follow.followed];
        // A hidden followed bone hands over to its alternative even when that one is hidden too.
        const bool takesAlternative = follow.alternative != 0 && !followed.visible;
        const ModelBone& source = takesAlternative ? performerBones[follow.alternative] : followed;
        e[k] = rotationOf(source.world) *
               (takesAlternative ? bonePairings[k].alternativeOffset : bonePairings[k].followedOffset);
        overlayBones[k].visible =
            follow.hidden == 0 &&
            (followed.visible || (follow.alternative != 0 && performerBones[follow.alternative].visible));
    }
    std::vector<Vector3d>& positions = scratch_.positions;
    placeOverlayBones(performerBones, e, count, positions, 0);

    std::vector<OverlayPoseScratch::FootTarget>& targets = scratch_.feet;
    targets.clear();
    for (size_t f = 0; f < feet.size(); ++f) {
        const PerformerFootBones& bones = pairing->feet[f];
        const PerformerFoot& foot = feet[f];
        const ModelBone& first = performerBones[bones.performerSole(0)];
        const ModelBone& second = performerBones[bones.performerSole(1)];
        const ModelBone& ankle = performerBones[bones.performerAnkle()];
        const double low = std::max(lowestPoint(foot.performerSoles[0], rotationOf(first.world)) + first.world.t.y,
                                    lowestPoint(foot.performerSoles[1], rotationOf(second.world)) + second.world.t.y);
        const double sole = lowestPoint(foot.overlaySole, e[bones.sole()]);
        const Vector3d reach =
            (rotationOf(ankle.world) * transposed(foot.restRotation)) * foot.ankleOffset + translationOf(ankle) * scale;
        // Height for the ankle that puts the overlay's sole where the performer's is, plus the
        // rest difference. With scale 1, low = -10, a difference of 2 and the sole 30 below the
        // ankle, it is -38.
        const double y =
            scale * low + foot.restHeightDifference - (sole + positions[bones.sole()][1] - positions[bones.ankle()][1]);
        // The weight is 1 for a `low` of -100 or more, 0.5 at -200 and 0 from -300 upwards, so a
        // raised foot does not pull the body down.
        targets.push_back(
            {{reach[0], y, reach[2]}, std::clamp((low - kFullWeightHeight + kWeightFade) / kWeightFade, 0.0, 1.0)});
    }

    double drop = 0;
    for (size_t f = 0; f < feet.size(); ++f) {
        const Vector3d& hip = positions[pairing->feet[f].hip()];
        const Vector3d& target = targets[f].point;
        const double leg = feet[f].legLength;
        const double dx = target[0] - hip[0], dz = target[2] - hip[2];
        // The first test keeps the root below real. With a leg of 100, dx = 60, dz = 0 and the
        // target 90 below the hip, the leg reaches down 80, so the body drops by 10 times the
        // weight. The largest drop among the feet wins.
        if (leg * leg > dx * dx + dz * dz && length(target - hip) > leg)
            drop = std::max(drop, (target[1] - hip[1] - std::sqrt(leg * leg - dx * dx - dz * dz)) * targets[f].weight);
    }
    if (drop != 0)
        placeOverlayBones(performerBones, e, count, positions, drop);

    for (size_t f = 0; f < feet.size(); ++f) {
        const PerformerFootBones& bones = pairing->feet[f];
        const std::optional<LegBend> bend = bendLeg(positions[bones.hip()], positions[bones.knee()],
                                                    positions[bones.ankle()], targets[f].point, feet[f].legLength);
        if (!bend)
            continue;
        for (const u8 bone : bones.thighBones())
            if (bone != 0)
                e[bone] = bend->thigh * e[bone];
        // The shin and foot have to follow the thigh's turn before their own, hence both factors.
        for (const u8 bone : bones.shinBones())
            if (bone != 0)
                e[bone] = bend->shin * bend->thigh * e[bone];
        // Positions are stale once `e` has changed; the next foot and the final write both read
        // them.
        placeOverlayBones(performerBones, e, count, positions, drop);
    }

    for (size_t k = 1; k < count; ++k) {
        setRotation(overlayBones[k].world, e[k]);
        for (size_t i = 0; i < 3; ++i)
            overlayBones[k].world.t[i] = toWholeUnits(positions[k][i]);
    }
    // Comes last because it shifts the world translations just written.
    joinLimbEnds(overlayBones);
}

// Runs one pose through temporary bones. Visibility and matrices must be in place before
// poseOverlay, which reads both.
BonePose PairedPerformer::convertPose(const BonePose& pose, std::span<const u8> visible,
                                      std::vector<u8>* overlayVisible) const
{
    std::vector<ModelBone> bones = makeBones(performerSkeleton);
    for (size_t i = 1; i < std::min(bones.size(), visible.size()); ++i)
        bones[i].visible = visible[i] != 0;
    pose.writeToBones(bones);
    computeBoneMatrices(bones, kFixedOne);
    std::vector<ModelBone> overlayBones;
    poseOverlay(bones, overlayBones);
    if (overlayVisible) {
        overlayVisible->assign(overlayBones.size(), 0);
        for (size_t i = 0; i < overlayBones.size(); ++i)
            (*overlayVisible)[i] = overlayBones[i].visible ? 1 : 0;
    }
    return buildBonePose(overlayBones);
}

} // namespace corvath
