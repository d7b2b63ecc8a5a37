/*
 * Plays a motion pack's record on a throwaway model and records the bones' angles and translations
 * as floating-point poses. A base pose is written straight to the bones, while a cycle starts
 * channels, steps them once for each frame and copies the bones after each step. Errors gather as
 * a fault in the runtime, so both entry points check its outcome before they hand out a result.
 */
#include "gears/pose/PoseTrack.h"

#include "gears/runtime/ModelRuntime.h"

namespace corvath {

namespace {

class PoseTrackRuntime final : public ModelRuntime {
public:
    PoseTrackRuntime(Skeleton skeleton, const MotionPack& pack)
        : ModelRuntime("a gear's pose track"), model_{.bones = makeBones(skeleton),
                                                      .motionPack = std::make_shared<MotionPack>(pack)}
    {
        // Growth needs a pool that is not empty, so it starts with a channel for every track of
        // every bone and one bone's worth to spare.
        channels.reset(static_cast<u16>(kTrackCount * (model_.bones.size() + 1)), true);
    }

    bool isMotionPackLoaded(const MotionPack& pack) const override { return &pack == model_.motionPack.get(); }

    /// Stands the model in the record's base pose.
    std::optional<AnimationHeader> takePose(s32 record)
    {
        const std::optional<AnimationHeader> header = lookUpPoseRecord(record);
        if (header)
            applyStaticPose(model_, *header);
        return header;
    }

    BonePose pose() const { return BonePose::fromBoneAngles(model_.bones); }

    PoseTrack playCycle(const AnimationHeader& header)
    {
        if (header.isStatic)
            return {{pose()}};
        PoseTrack track{.travel = static_cast<u32>(absolute(header.travel))};
        playAnimation(model_, header, true, 0);
        // This has to follow playAnimation, which starts the root's channels; without them the
        // root stays in place.
        releaseBoneChannels(model_, 0, (1 << kTrackCount) - 1);
        for (s32 frame = 0; frame < wrap16(header.frames) && !faulted(); ++frame) {
            stepModelChannels(model_);
            track.poses.push_back(pose());
        }
        return track;
    }

private:
    std::optional<AnimationHeader> lookUpPoseRecord(s32 record)
    {
        // The cursor refers to the model's own copy of the pack, the one that isMotionPackLoaded
        // recognises by address.
        if (const std::optional<u32> offset = model_.motionPack->tableEntryOffset(record))
            return readAnimationHeader({model_.motionPack, *offset});
        raiseFault("record ", record, " is past the pack's bank");
        return std::nullopt;
    }

    AnimatedModel model_;
};

} // namespace

Result<BonePose> computeAnimationPose(Skeleton skeleton, const MotionPack& pack, s32 record)
{
    PoseTrackRuntime runtime(skeleton, pack);
    runtime.takePose(record);
    CORVATH_CHECK(runtime.outcome());
    return runtime.pose();
}

Result<PoseTrack> computeAnimationPoseTrack(Skeleton skeleton, const MotionPack& pack, s32 record, s32 startingRecord)
{
    PoseTrackRuntime runtime(skeleton, pack);
    if (startingRecord >= 0)
        runtime.takePose(startingRecord);
    const std::optional<AnimationHeader> header = runtime.takePose(record);
    PoseTrack track = header ? runtime.playCycle(*header) : PoseTrack{};
    CORVATH_CHECK(runtime.outcome());
    return track;
}

void samplePoseTrack(std::span<const BonePose> poses, s32 time, BonePose& out)
{
    if (poses.empty())
        return out.entries.clear();
    const s64 period = kFixedOne * std::ssize(poses);
    // The second remainder brings negative times into the cycle: with 4 poses the period is 16384,
    // so -1024 becomes 15360, which is pose 3 blended 0.75 of the way to pose 0.
    const s64 within = (time % period + period) % period;
    const size_t key = static_cast<size_t>(within / kFixedOne);
    BonePose::blend(poses[key], poses[(key + 1) % poses.size()], out,
                    static_cast<float>(within % kFixedOne) / kFixedOne);
}

} // namespace corvath
