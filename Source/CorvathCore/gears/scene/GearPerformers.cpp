// A gear scene's performers: found by key, and set up once against the first slot model placed for them, with the
// poses they are shown in and the heights that stand them where their sprites stood.
#include "gears/module/GearSlotModel.h"
#include "gears/scene/GearScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvath {

namespace {

// The base pose starts from this record, and every motion track is computed against it.
constexpr u8 kRestRecord = 0;
constexpr s32 kWalkRecord = 2;
constexpr s32 kStanceRecord = 3;
constexpr s32 kCrouchRecord = 25;
/// How far a walk leans from the base pose toward the walk cycle's own poses.
constexpr float kWalkBlend = 0.625f;

Vector3d doubled(const FloatVector& v)
{
    return {v.x, v.y, v.z};
}

// Applies the bone's matrix first and the root's after it, since a bone's world matrix does not
// contain the root's own turn and shift. Works in doubles, so rounding is left to the caller.
Vector3d placeInModel(const Matrix& root, const Matrix& bone, const ShortVector& v)
{
    const Vector3d inBone = rotationOf(bone) * Vector3d{double(v.x), double(v.y), double(v.z)} +
                            Vector3d{double(bone.t.x), double(bone.t.y), double(bone.t.z)};
    return rotationOf(root) * inBone + Vector3d{double(root.t.x), double(root.t.y), double(root.t.z)};
}

// Leaves the model's bones in the measured pose, so anything to be read from an earlier pose must
// be read before this call.
s32 heightOf(GearSlotModel& model, const BonePose& pose)
{
    pose.writeToBones(model.bones);
    computeBoneMatrices(model.bones, model.scale);
    return measurePoseHeight(model).top;
}

/// The skeleton and motions a performer is posed by.
struct PoseSource {
    Skeleton skeleton;
    const MotionPack* motions = nullptr;
};

} // namespace

// Reads the matrices as they stand, so computeBoneMatrices has to run after a pose is written to
// the bones. Vertices with y from -300 to 40 give a top of 40 and a depth of 300, and the two add
// up to the full height of 340.
PoseHeight measurePoseHeight(const GearSlotModel& model, std::span<const s16> under)
{
    double top = -std::numeric_limits<double>::infinity(), depth = top;
    const Matrix& root = model.root().local;
    for (size_t bone = 1; bone < model.bones.size(); ++bone) {
        const ModelBone& carrier = model.bones[bone];
        if (!model.parts || !carrier.visible || carrier.part < 0 ||
            static_cast<size_t>(carrier.part) >= model.parts->size())
            continue;
        // Climbs from the bone through its parents and stops at the root, bone 0. An unused entry
        // of kNoBone therefore matches nothing, and a list may be passed with empty places in it.
        if (!under.empty() && std::ranges::none_of(under, [&](s16 listed) {
                for (s32 at = static_cast<s32>(bone); at > 0; at = model.bones[static_cast<size_t>(at)].parent)
                    if (at == listed)
                        return true;
                return false;
            }))
            continue;
        for (const ShortVector& v : (*model.parts)[static_cast<size_t>(carrier.part)].vertices) {
            const double y = placeInModel(root, carrier.world, v)[1];
            top = std::max(top, y);
            depth = std::max(depth, -y);
        }
    }
    // The infinity is still there only when no vertex was measured; rounding it would give no
    // usable number, so both heights are 0.
    if (std::isinf(top))
        return {};
    return {static_cast<s32>(std::lround(top)), static_cast<s32>(std::lround(depth))};
}

void bendBoneChain(double angle, BonePose& pose, Skeleton skeleton, s32 bone)
{
    const Vector3d from = doubled(pose.worldPosition(skeleton, bone));
    s32 farthest = bone;
    // Starts below any squared distance, so the first bone found under the chain is taken even if
    // it lies at the same point.
    double farthestDistance = -1;
    for (s32 other = 1; other <= std::ssize(skeleton); ++other) {
        if (!isBoneUnder(skeleton, other, bone))
            continue;
        const Vector3d towards = doubled(pose.worldPosition(skeleton, other)) - from;
        if (dot(towards, towards) > farthestDistance) {
            farthestDistance = dot(towards, towards);
            farthest = other;
        }
    }
    // With y downwards, the rise is negative when the farthest bone hangs below. For a bone at x
    // -20 and y -50 with its farthest descendant at y 10, the rise is -60 and the sense -1, which
    // swings the hanging end toward positive x, the middle. On the other side the sign flips.
    const double rise = from[1] - doubled(pose.worldPosition(skeleton, farthest))[1];
    const double sense = (from[0] < 0 ? rise : -rise) < 0 ? -1 : 1;
    // A quaternion holds the half angle: a bend of 30 degrees uses the sine and cosine of 15.
    const Quaternion turn{{0, 0, static_cast<float>(sense * std::sin(angle / 2))},
                          static_cast<float>(std::cos(angle / 2))};
    pose.rotateInWorld(skeleton, bone, turn);
}

// Looks for a performer with the same key and adds one that is not yet set up when there is none.
// The returned reference stays valid as more are added, because a deque does not move its elements
// when it grows at the end.
GearPerformer& GearScene::findPerformer(const GearModelEntry& model, const GearDescription* description, s32 gear,
                                        const GearModelEntry* paired)
{
    // A description that names its own gear chooses the row of defaults; otherwise the paired gear
    // does, and last the gear passed in.
    const s32 row = description && description->usesPartyGear == 0 ? description->id : paired ? paired->id : gear;
    const GearPerformerDefaults defaults = gearPerformerDefaults(row).value_or(GearPerformerDefaults{});
    // The idle motion and its blend weight are taken together from one source, never one from the
    // description and the other from the defaults.
    const bool ownIdle = description && description->idleMotion != GearDescription::kDefaultIdle;
    const u8 idle = ownIdle ? static_cast<u8>(description->idleMotion) : defaults.idleMotion;
    const float weight = ownIdle ? description->blendWeight : defaults.blendWeight;
    const std::array<s16, 2> bend = description ? description->bendBones : std::array<s16, 2>{-1, -1};
    const s16 angle = description ? description->bendAngle : s16{0};
    const u8 second = description ? description->secondMotion : u8{0};
    for (GearPerformer& performer : performers_)
        if (performer.model == &model && performer.paired == paired && performer.idleMotion == idle &&
            performer.blendWeight == weight && performer.bendBones == bend && performer.bendAngle == angle &&
            performer.secondMotion == second)
            return performer;
    GearPerformer& made = performers_.emplace_back();
    made.model = &model;
    made.paired = paired;
    made.idleMotion = idle;
    made.blendWeight = weight;
    made.bendBones = bend;
    made.bendAngle = angle;
    made.secondMotion = second;
    const s32 own = paired ? paired->id : model.kind == GearModelKind::BattleGear ? model.id : -1;
    const GearPerformerDefaults owned = gearPerformerDefaults(own).value_or(GearPerformerDefaults{});
    // Gait and kept bones follow from the model and its pair alone, which are in the key already,
    // so the search above need not compare them.
    made.gait = owned.gait;
    made.keepBones = owned.keepBones;
    return made;
}

// Computes the poses, converts them for a paired model, then measures them on the slot model
// itself. The model's root is reset and its bones are left in the last pose measured, so it has to
// be posed again before it is shown.
bool GearScene::setUpPerformer(GearPerformer& performer, GearSlotModel& model)
{
    const PoseSource source = performer.paired
                                  ? PoseSource{performer.paired->modelPack.skeleton, &performer.paired->motionPack}
                                  : PoseSource{performer.model->modelPack.skeleton, model.motionPack.get()};
    if (!source.motions)
        return false;
    const Result<BonePose> rest = computeAnimationPose(source.skeleton, *source.motions, kRestRecord);
    const auto track = [&](s32 record) {
        return computeAnimationPoseTrack(source.skeleton, *source.motions, record, kRestRecord);
    };
    Result<PoseTrack> idle = track(performer.idleMotion), walk = track(kWalkRecord), crouch = track(kCrouchRecord),
                      stance = track(kStanceRecord), second = track(performer.secondMotion);
    // Every track needs a pose: the first or last one is taken below, and the frame wraps its
    // cycle time by the number of poses, which must not be 0.
    for (const Result<PoseTrack>* made : {&idle, &walk, &crouch, &stance, &second})
        if (made->failed() || (*made)->poses.empty())
            return false;
    if (rest.failed() || walk->travel == 0)
        return false;

    // A weight of 0 keeps the rest pose and 1 gives the idle motion's first pose. This has to come
    // before the idle track is moved away.
    BonePose::blend(*rest, idle->poses.front(), performer.basePose, performer.blendWeight);
    for (const s16 bone : performer.bendBones)
        if (bone > 0 && bone <= std::ssize(source.skeleton))
            bendBoneChain(performer.bendAngle * std::numbers::pi / 180, performer.basePose, source.skeleton, bone);
    performer.idlePoses = std::move(idle).value();
    performer.walkPoses = std::move(walk).value();
    performer.pose25 = crouch->poses.back();
    // These limbs keep the base pose while the rest of the body crouches, so the base pose must
    // have its bends by now.
    for (const s16 bone : performer.keepBones)
        if (bone > 0)
            performer.pose25.copySubtree(performer.basePose, source.skeleton, bone);
    performer.pose3 = stance->poses.back();
    performer.secondPoses = std::move(second).value();
    // The ground one cycle covers in the model's own units: a scale of 4,096 leaves the travel as
    // it is, 2,048 halves it.
    performer.walkLength = static_cast<float>(model.scale) * static_cast<float>(performer.walkPoses.travel) / kFixedOne;
    // Must follow the making of all poses, which it converts in place, and precede the measuring,
    // which needs them as they will be shown.
    if (performer.paired && !buildPerformer(performer, model.scale))
        return false;

    model.root().angles = {};
    model.root().translation = {};
    const PoseHeight height = [&] {
        performer.basePose.writeToBones(model.bones);
        computeBoneMatrices(model.bones, model.scale);
        return measurePoseHeight(model);
    }();
    performer.heightSpan = performer.keptHeightSpan > 0 ? performer.keptHeightSpan : height.top + height.depth;
    performer.top = height.top;
    // Measured while the bones still hold the base pose; the walk's heights below overwrite them.
    if (performer.bendBones[0] != GearPerformer::kNoBone)
        performer.bendDepth = measurePoseHeight(model, performer.bendBones).depth;
    performer.walkTop = performer.runTop = std::numeric_limits<s32>::min();
    // Keeps the lowest reach over the whole cycle, so one fixed height serves every step without a
    // foot going below the ground. A run plays the cycle's poses as they are, a walk only their
    // blend with the base pose.
    for (const BonePose& pose : performer.walkPoses.poses) {
        performer.runTop = std::max(performer.runTop, heightOf(model, pose));
        BonePose::blend(performer.basePose, pose, scratchPose_, kWalkBlend);
        performer.walkTop = std::max(performer.walkTop, heightOf(model, scratchPose_));
    }
    performer.ready = true;
    // The frame divides by the height span, so a model without one counts as failed.
    return performer.heightSpan > 0;
}

bool GearScene::buildPerformer(GearPerformer& performer, s16 modelScale)
{
    const GearModelEntry& model = *performer.model;
    const GearModelEntry& paired = *performer.paired;
    const SkeletonPairing* pairing = nullptr;
    if (model.kind == GearModelKind::SceneEntry) {
        pairing = findSkeletonPairing(paired.id);
        // The pair's id alone does not settle a scene entry's pairing: it must also name this very
        // model and entry.
        if (pairing && (pairing->overlayModel != static_cast<s16>(model.id) || pairing->modelByte != model.entry))
            pairing = nullptr;
    } else {
        pairing = findVariantSkeletonPairing(paired.id, model.id);
    }
    if (!pairing)
        return false;
    Result<PairedPerformer> built =
        buildPairedPerformer(*pairing, paired.modelPack, paired.motionPack, model.modelPack, model.motionPack, {});
    if (built.failed())
        return false;
    performer.pairedModel = std::move(built).value();

    std::vector<ModelBone> bones = makeBones(paired.modelPack.skeleton);
    applyBoneFlags(paired.boneFlagLists, bones);
    performer.boneKeep.assign(bones.size(), 0);
    for (size_t bone = 0; bone < bones.size(); ++bone)
        performer.boneKeep[bone] = bones[bone].visible ? 1 : 0;

    // Measures the pair's own kept parts, and so needs the base pose before it is converted below.
    // Parts from y -280 to 35 give a span of 315, which setUpPerformer then prefers to the height
    // of the whole model.
    if (model.kind == GearModelKind::SceneEntry) {
        performer.basePose.writeToBones(bones);
        computeBoneMatrices(bones, modelScale);
        double highest = std::numeric_limits<double>::infinity(), lowest = -highest;
        for (size_t bone = 1; bone < bones.size(); ++bone) {
            const s32 part = bones[bone].part;
            if (!performer.boneKeep[bone] || part < 0 || static_cast<size_t>(part) >= paired.modelPack.parts.size())
                continue;
            for (const ShortVector& v : paired.modelPack.parts[static_cast<size_t>(part)].vertices) {
                const double y = placeInModel(bones.front().local, bones[bone].world, v)[1];
                highest = std::min(highest, y);
                lowest = std::max(lowest, y);
            }
        }
        if (!std::isinf(highest))
            performer.keptHeightSpan = static_cast<s32>(std::lround(lowest - highest));
    }

    const PairedPerformer& overlay = *performer.pairedModel;
    // Replaces each pose with its converted form, so this may run only once for a set of poses.
    const auto remap = [&](BonePose& pose) { pose = overlay.convertPose(pose, performer.boneKeep, nullptr); };
    for (BonePose* pose : {&performer.basePose, &performer.pose25, &performer.pose3})
        remap(*pose);
    for (PoseTrack* track : {&performer.walkPoses, &performer.idlePoses, &performer.secondPoses})
        for (BonePose& pose : track->poses)
            remap(pose);
    return true;
}

} // namespace corvath
