// Starting and releasing a model's channels, and setting its bones directly.
#include "gears/runtime/ModelRuntime.h"

#include <algorithm>

namespace corvath {

namespace {

/// What a base pose has for one bone.
struct BonePoseEntry {
    // Empty when the pose has no triple for this bone. A static pose then leaves that value alone,
    // while a blend releases the track's channel.
    std::optional<ShortVector> angles;
    std::optional<ShortVector> translation;
};

/// Calls `visit(bone, entry)` for every bone but the root. The pose holds each bone's rotation and then its
/// translation, for as long as there are any of that sort.
template <typename Visit>
void forEachPosedBone(ModelRuntime& runtime, AnimatedModel& model, const AnimationHeader& header, Visit visit)
{
    u32 at = header.poseOffset();
    const auto take = [&](bool present) {
        // The offset advances by one triple, three 16-bit values, and only when one is present, so
        // absent entries take no room.
        return present ? std::optional(runtime.readPackTriple(header.cursor, std::exchange(at, at + 6))) : std::nullopt;
    };
    // Braces evaluate from left to right, so the rotation is read before the translation. With 3
    // rotations and 1 translation, bone 1 reads at 0 and 6, bone 2 at 12 and bone 3 at 18, counted
    // from the pose's start.
    for (size_t bone = 1; bone < model.bones.size() && !runtime.faulted(); ++bone)
        visit(model.bones[bone],
              BonePoseEntry{take(bone <= header.rotationsInPose()), take(bone <= header.translationsInPose())});
}

/// Calls `visit(bone)` for a bone and, when the operation asks for it, for those under it, each before its children.
template <typename Visit>
void forEachNamedBone(ModelRuntime& runtime, AnimatedModel& model, s32 first, BoneOperation operation, Visit visit)
{
    if (!runtime.boneOf(model, first))
        return;
    if (!operation.includesDescendants())
        return visit(model.bones[first]);
    // An explicit stack walks the tree depth first, so a parent is done before anything under it.
    for (std::vector<s32> waiting{first}; !waiting.empty();) {
        const s32 bone = waiting.back();
        waiting.pop_back();
        visit(model.bones[bone]);
        // Counting down leaves the lowest-numbered child on top of the stack, to be visited next.
        // The scan can stop at the bone itself because children are expected to have higher
        // numbers than their parents.
        for (s32 other = static_cast<s32>(model.bones.size()) - 1; other > bone; --other) {
            if (model.bones[other].parent == bone)
                waiting.push_back(other);
        }
    }
}

// Each axis takes its own short way round, independently of the other two.
ShortVector shortestTurns(const ShortVector& from, const ShortVector& to)
{
    return toShortVector({shortestTurn(from.x, to.x), shortestTurn(from.y, to.y), shortestTurn(from.z, to.z)});
}

/// A linear channel keeps the way to go, the others the goal.
void aim(AnimationChannel& channel, const ShortVector& from, const ShortVector& to)
{
    channel.a = from;
    // The kind is read from the channel, so the channel must have its mode before this is called.
    // Going from 100 to 500 over 4 frames stores 400, and stepping then yields 200, 300, 400 and
    // 500.
    channel.b = channel.kind() == ChannelKind::Linear ? to - from : to;
}

} // namespace

// Reuses the track's channel or takes a new one, and gives null when the pool has none, with the
// track still empty. It does not look at protection, so callers that must respect it test first.
// The pointer holds until the next channel is taken, since the pool may move its storage to grow.
AnimationChannel* ModelRuntime::allocateChannel(s32& track, const ChannelOrder& order)
{
    if (track == kNoChannel)
        track = channels.take();
    if (track == kNoChannel)
        return nullptr;
    // Fields not named here return to their defaults, so a reused channel starts at frame 0
    // without its old cursors or vectors.
    channels[track] = {
        .inUse = true, .repeat = order.repeat, .mode = order.mode, .owner = order.owner, .frames = order.frames};
    return &channels[track];
}

void ModelRuntime::releaseChannel(s32& channel)
{
    // The bone forgets the number before the pool can hand that channel to another track. A track
    // with no channel is harmless here, because the pool ignores negative numbers.
    channels.release(std::exchange(channel, kNoChannel));
}

void ModelRuntime::releaseUnlessProtected(s32& channel)
{
    if (!isProtected(channel))
        releaseChannel(channel);
}

void ModelRuntime::releaseModelChannels(AnimatedModel& model)
{
    for (ModelBone& bone : model.bones) {
        for (const BoneTrack track : kBoneTracks)
            releaseUnlessProtected(bone.channel(track));
    }
}

// Matches on the owner alone, so passing kProtectedOwner releases protected channels too.
void ModelRuntime::releaseModelChannelsOf(AnimatedModel& model, u8 owner)
{
    for (ModelBone& bone : model.bones) {
        for (const BoneTrack track : kBoneTracks) {
            s32& channel = bone.channel(track);
            if (channel != kNoChannel && channels[channel].owner == owner)
                releaseChannel(channel);
        }
    }
}

// Bit n of the mask stands for track n, and protection is not considered. A bone out of range is
// ignored.
void ModelRuntime::releaseBoneChannels(AnimatedModel& model, s32 bone, u32 trackMask)
{
    if (bone < 0 || bone >= std::ssize(model.bones))
        return;
    for (const BoneTrack track : kBoneTracks) {
        if (trackMask >> track & 1)
            releaseChannel(model.bones[bone].channel(track));
    }
}

/// A track entry is the offsets of a bone's two key streams, and then their modes.
void ModelRuntime::startKeyTracks(ModelBone& bone, const AnimationHeader& header, u32 index, ChannelOrder order)
{
    // As a stream offset this marks a track without keys.
    constexpr u16 kNoKeys = 0xFFFF;
    const u32 entry = AnimationHeader::kSize + AnimationHeader::kTrackEntrySize * index;
    for (const BoneTrack track : {kRotationTrack, kTranslationTrack}) {
        s32& number = bone.channel(track);
        const u16 keys = readPackHalf(header.cursor, entry + 2 * track);
        if (keys == kNoKeys) {
            // The root goes on with what it was doing.
            if (index != 0)
                releaseUnlessProtected(number);
        } else if (!isProtected(number)) {
            // Each track has its own mode, and the order is a copy, so changing it here does not
            // reach the caller.
            order.mode = readPackByte(header.cursor, entry + 4 + track);
            if (AnimationChannel* const channel = allocateChannel(number, order))
                channel->start = channel->cursor = header.cursor + (header.keysOffset() + keys);
        }
    }
}

void ModelRuntime::playAnimation(AnimatedModel& model, const AnimationHeader& header, bool repeat, u8 owner)
{
    if (header.isStatic) {
        // Channels still running would write over the pose at the next step. Protected ones stay,
        // and applyStaticPose leaves their tracks alone.
        releaseModelChannels(model);
        return applyStaticPose(model, header);
    }
    // The last frame leads back to the first, so only a cycle plays it.
    const ChannelOrder order{.owner = owner, .repeat = repeat, .frames = wrap16(header.frames - 1 + repeat)};
    // The header's count leaves out the root, hence the one added. An animation for more bones
    // than the model has is cut short.
    const size_t count = std::min<size_t>(header.boneCount + 1, model.bones.size());
    for (u32 bone = 0; bone < count && !faulted(); ++bone)
        startKeyTracks(model.bones[bone], header, bone, order);
}

// Unlike playAnimation, this leaves a track without keys running whatever it had, on every bone. A
// track that does start also gets its first key at once, without waiting for a step.
void ModelRuntime::playAnimationOnFreeBones(AnimatedModel& model, const AnimationHeader& header, bool repeat, u8 owner)
{
    constexpr u16 kNoKeys = 0xFFFF;
    if (header.isStatic) {
        releaseModelChannels(model);
        return applyStaticPose(model, header);
    }
    // An animation of 20 frames counts 20 when it repeats and 19 when it plays once.
    ChannelOrder order{.owner = owner, .repeat = repeat, .frames = wrap16(header.frames - 1 + repeat)};
    const size_t count = std::min<size_t>(header.boneCount + 1, model.bones.size());
    // A bone after the root may carry a first key for each track; it poses the bone only when its track starts.
    u32 firstKey = header.poseOffset();
    for (u32 bone = 0; bone < count && !faulted(); ++bone) {
        ModelBone& posed = model.bones[bone];
        const u32 entry = AnimationHeader::kSize + AnimationHeader::kTrackEntrySize * bone;
        for (const BoneTrack track : {kRotationTrack, kTranslationTrack}) {
            const u32 keyCount = track == kRotationTrack ? header.rotationsInPose() : header.translationsInPose();
            const std::optional<u32> key = bone != 0 && bone <= keyCount ? std::optional(firstKey) : std::nullopt;
            // The offset moves on even if the track is then skipped, or every later bone would
            // read another bone's key. The order is that of forEachPosedBone: rotation, then
            // translation.
            if (key)
                firstKey += 3 * sizeof(s16);
            s32& number = posed.channel(track);
            const u16 keys = readPackHalf(header.cursor, entry + 2 * track);
            if (keys == kNoKeys || isProtected(number))
                continue;
            order.mode = readPackByte(header.cursor, entry + 4 + track);
            if (AnimationChannel* const channel = allocateChannel(number, order))
                channel->start = channel->cursor = header.cursor + (header.keysOffset() + keys);
            if (!key)
                continue;
            const ShortVector value = readPackTriple(header.cursor, *key);
            if (track == kRotationTrack)
                posed.angles = value, posed.turned = true;
            else
                posed.translation = toLongVector(value);
            // Has the bone's world matrix composed again, whichever track was set.
            posed.moved = true;
        }
    }
}

void ModelRuntime::applyStaticPose(AnimatedModel& model, const AnimationHeader& header)
{
    forEachPosedBone(*this, model, header, [this](ModelBone& bone, const BonePoseEntry& pose) {
        // Values that already match raise no flag, so an unchanged bone does not force its
        // matrices to be rebuilt. Running channels are not released here; a caller that wants the
        // pose to last has to do that first.
        if (pose.angles && *pose.angles != bone.angles && !isProtected(bone.rotationChannel)) {
            bone.angles = *pose.angles;
            bone.moved = bone.turned = true;
        }
        if (pose.translation && toLongVector(*pose.translation) != bone.translation &&
            !isProtected(bone.translationChannel)) {
            bone.translation = toLongVector(*pose.translation);
            bone.moved = true;
        }
    });
}

// Starts a channel from the bone's present value to the goal. Without a goal, or with the goal
// already reached, the old channel is released so that it cannot carry the bone away.
void ModelRuntime::blendTrack(ModelBone& bone, BoneTrack track, const std::optional<ShortVector>& goal,
                              const ChannelOrder& order)
{
    s32& number = bone.channel(track);
    if (isProtected(number))
        return;
    if (!goal || toLongVector(*goal) == bone.value(track))
        return releaseChannel(number);
    const ShortVector from = toShortVector(bone.value(track));
    // A rotation's goal is restated as the start plus the shortest turn. Plain interpolation
    // between the two then crosses the wrap of the angle and does not go the long way round.
    if (AnimationChannel* const channel = allocateChannel(number, order))
        aim(*channel, from, track == kRotationTrack ? from + shortestTurns(from, *goal) : *goal);
}

void ModelRuntime::blendIntoAnimation(AnimatedModel& model, const AnimationHeader& header, ChannelOrder order)
{
    // Stepping divides by the frame count. One frame puts a linear blend on its goal at the first
    // step.
    if (order.frames == 0)
        order.frames = 1;
    forEachPosedBone(*this, model, header, [&](ModelBone& bone, const BonePoseEntry& pose) {
        blendTrack(bone, kRotationTrack, pose.angles, order);
        blendTrack(bone, kTranslationTrack, pose.translation, order);
    });
}

void ModelRuntime::turnModelTo(AnimatedModel& model, s32 frames, const ShortVector& angles)
{
    ModelBone& root = model.root();
    // An immediate turn makes the angles equal, so the test below returns before any channel is
    // started.
    if (frames <= 1) {
        root.angles = angles;
        root.turned = true;
    }
    if (root.angles == angles)
        return;
    const ChannelOrder order{.mode = u8(ChannelKind::Linear), .owner = kRootTurnOwner, .frames = wrap16(frames)};
    // Takes over whatever channel turned the root before, a protected one included.
    if (AnimationChannel* const channel = allocateChannel(root.rotationChannel, order))
        aim(*channel, root.angles, root.angles + shortestTurns(root.angles, angles));
}

void ModelRuntime::turnTowardTarget(AnimatedModel& model, ChannelKind kind, s16 baseStep, s16 multiplier, s16 frameStep)
{
    const ChannelOrder order{.mode = static_cast<u8>(kind), .owner = kRootTurnOwner, .frames = frameStep};
    // The vector holds what turnTowardPoint reads: divisor, base step and multiplier. Adding one
    // makes the divisor 1 when the distance is zero. The order's frame count is here the amount by
    // which the urge to turn grows at each step.
    if (AnimationChannel* const channel = allocateChannel(model.root().rotationChannel, order))
        aim(*channel, {wrap16(rootDistance(model) + 1), baseStep, multiplier}, model.target);
}

void ModelRuntime::animateBone(AnimatedModel& model, s32 first, BoneOperation operation, const ChannelOrder& order,
                               const ShortVector& from, const ShortVector& to)
{
    const BoneTrack track = operation.track();
    forEachNamedBone(*this, model, first, operation, [&](ModelBone& bone) {
        // Every named bone gets a channel of its own; one that cannot get any is passed over and
        // the rest go on.
        AnimationChannel* const channel = allocateChannel(bone.channel(track), order);
        if (!channel)
            return;
        // Read for each bone, so relative values start from that bone's own state. At 100, a
        // relative 10 and 50 run from 110 to 150.
        const ShortVector now = toShortVector(bone.value(track));
        aim(*channel, operation.firstIsRelative() ? now + from : from, operation.secondIsRelative() ? now + to : to);
        // For these two kinds the channel's first vector is a starting value, and the bone takes
        // it at once. For an acceleration it is a velocity, which must not be written to the bone.
        if (channel->kind() == ChannelKind::Linear || channel->kind() == ChannelKind::Approach)
            bone.setValue(track, toLongVector(channel->a));
    });
}

void ModelRuntime::setBoneTransform(AnimatedModel& model, s32 first, BoneOperation operation, const ShortVector& values)
{
    const BoneTrack track = operation.track();
    forEachNamedBone(*this, model, first, operation, [&](ModelBone& bone) {
        // Channels are left as they are, so one still running on this track goes on from the new
        // value or writes over it at its next step.
        bone.setValue(track, toLongVector(values) + (operation.firstIsRelative() ? bone.value(track) : LongVector{}));
        bone.moved = bone.turned = true;
    });
}

void ModelRuntime::setBoneVisible(AnimatedModel& model, s32 first, BoneOperation operation)
{
    // No flag is raised, as visibility plays no part in the matrices.
    forEachNamedBone(*this, model, first, operation, [&](ModelBone& bone) { bone.visible = operation.shows(); });
}

} // namespace corvath
