// One frame of a model's channels.
#include "gears/runtime/ModelRuntime.h"

#include <cstdlib>

namespace corvath {

namespace {

// Streams carry no index, so each read must advance the cursor by exactly what it used.
s16 takeKey(ModelRuntime& runtime, AnimationChannel& channel)
{
    const s16 key = wrap16(runtime.readPackHalf(channel.cursor));
    channel.cursor.offset += sizeof(u16);
    return key;
}

s32 applyKey(ModelRuntime& runtime, AnimationChannel& channel, s32 value)
{
    // From 100, the byte 5 gives 105, while 0x80 followed by 300 gives 300. Steps thus range from
    // -127 to 127.
    constexpr s8 kWholeValueFollows = -128;
    if (channel.kind() == ChannelKind::AbsoluteKeys)
        return takeKey(runtime, channel);
    if (channel.kind() == ChannelKind::DeltaKeys)
        return value + takeKey(runtime, channel);
    const s8 step = wrap8(runtime.readPackByte(channel.cursor));
    ++channel.cursor.offset;
    return step == kWholeValueFollows ? takeKey(runtime, channel) : value + step;
}

LongVector applyKeys(ModelRuntime& runtime, AnimationChannel& channel, LongVector value)
{
    for (size_t axis = 0; axis < 3; ++axis) {
        // An axis without keys takes no room in the stream and keeps its value.
        if (channel.hasKeysFor(axis))
            value[axis] = applyKey(runtime, channel, value[axis]);
    }
    return value;
}

/// A translation's delta keys are steps along the bone's own axes.
LongVector stepAlongOwnAxes(ModelRuntime& runtime, AnimationChannel& channel, const ModelBone& bone, s16 modelScale)
{
    // Starting from zero makes the result the bare step, which is then turned and scaled before it
    // is added.
    return bone.translation + movementAlongAxes(bone, applyKeys(runtime, channel, {}), modelScale);
}

LongVector approach(ModelRuntime& runtime, AnimationChannel& channel, BoneTrack track, const LongVector& value)
{
    // A scale is tracked in the channel, the others in the bone.
    const LongVector from = track == kScaleTrack ? toLongVector(channel.a) : value;
    ShortVector step;
    // From 0 to 100 with 4 frames the steps are 25, 18, 14 and so on, each a quarter of what is
    // left.
    for (size_t axis = 0; axis < 3; ++axis)
        step[axis] = wrap16(runtime.checkedDivide(channel.b[axis] - from[axis], channel.frames).quotient);
    // Once what is left is too small to give a step on any axis, the value jumps to the goal.
    // Setting the frame to the count makes countFrame see the end.
    if (step == ShortVector{}) {
        channel.frame = channel.frames;
        return toLongVector(channel.b);
    }
    // Holds the count back so that the channel runs on until it arrives. With a count of 1 the
    // first step covers the whole way and countFrame ends it at once.
    channel.frame = 0;
    if (track == kScaleTrack)
        channel.a = channel.a + step;
    return from + toLongVector(step);
}

LongVector interpolateChannel(ModelRuntime& runtime, AnimationChannel& channel, BoneTrack track, LongVector value)
{
    switch (channel.kind()) {
    case ChannelKind::Linear:
        // Each value is worked out from the start and not from the last value, so rounding does
        // not build up: 10 over 4 frames gives 2, 5, 7 and 10.
        for (size_t axis = 0; axis < 3; ++axis)
            value[axis] =
                channel.a[axis] + runtime.checkedDivide(channel.b[axis] * (channel.frame + 1), channel.frames).quotient;
        return value;
    case ChannelKind::Approach: return approach(runtime, channel, track, value);
    // The velocity grows before it is applied: 10 growing by 2 moves the bone by 12, then 14.
    case ChannelKind::Accelerate: channel.a = channel.a + channel.b; return value + toLongVector(channel.a);
    default: return value;
    }
}

LongVector nextValue(ModelRuntime& runtime, AnimationChannel& channel, const AnimatedModel& model,
                     const ModelBone& bone, BoneTrack track)
{
    // Scale tracks do not read keys; a key kind there leaves the scale unchanged, though its
    // frames still count.
    if (!channel.readsKeys() || track == kScaleTrack)
        return interpolateChannel(runtime, channel, track, bone.value(track));
    if (track == kTranslationTrack && channel.kind() == ChannelKind::DeltaKeys)
        return stepAlongOwnAxes(runtime, channel, bone, model.scale);
    return applyKeys(runtime, channel, bone.value(track));
}

s16 turnedToward(s16 angle, s32 heading, s32 step)
{
    const s32 way = shortestTurn(angle, heading);
    // A step longer than the remaining way lands on the heading, so the angle does not swing past
    // it. With -30 to go, a step of 50 turns by -30 and a step of 10 by -10.
    return wrap16(angle + (step > std::abs(way) ? way : way >= 0 ? step : -step));
}

void turnTowardPoint(ModelRuntime& runtime, AnimationChannel& channel, ModelBone& bone)
{
    constexpr s16 kLastSpeedUp = 31999;
    const LongVector way = toLongVector(channel.b) - bone.translation;
    // With divisor 100, base step 8 and multiplier 2, a target 99 away at frame 0 gives an urge of
    // 200 and a step of 10.
    const s32 urge = (channel.frame + runtime.vectorLength(way) + 1) * channel.a.z;
    const s32 step = channel.a.y + runtime.checkedDivide(urge, channel.a.x).quotient;
    bone.angles.y = turnedToward(bone.angles.y, runtime.arctangent(-way.x, -way.z), step);
    if (channel.kind() == ChannelKind::TurnAndTilt)
        bone.angles.x =
            turnedToward(bone.angles.x, runtime.arctangent(way.y, runtime.vectorLength({way.x, 0, way.z})), step);
    // Growth stops above this limit, which keeps the 16-bit count from overflowing for increments
    // up to 768.
    if (channel.frame <= kLastSpeedUp)
        channel.frame += channel.frames;
}

/// Keys play again; an interpolation runs on from the frame before its first, an acceleration at its last velocity.
void wrapChannel(AnimationChannel& channel, BoneTrack track)
{
    if (channel.readsKeys() && track != kScaleTrack) {
        channel.frame = 0;
        channel.cursor = channel.start;
        return;
    }
    // Linear channels compute with the frame plus one, so the next step shows the starting value
    // itself. A repeat of 4 frames therefore takes 5 steps.
    channel.frame = -1;
    if (channel.kind() == ChannelKind::Accelerate)
        channel.b = {};
}

Flags<ChannelNews> countFrame(ModelRuntime& runtime, const AnimatedModel& model, ModelBone& bone, BoneTrack track)
{
    AnimationChannel& channel = runtime.channels[bone.channel(track)];
    const auto news = [owned = channel.owner == model.ownerTag](ChannelNews ofAny, ChannelNews ofOwned) {
        return owned ? Flags{ofAny, ofOwned} : Flags{ofAny};
    };
    // Counted after the value is set, so a channel of one frame still applies its value before it
    // ends.
    if (++channel.frame < channel.frames)
        return news(ChannelNews::AnyRuns, ChannelNews::OwnedRuns);
    if (channel.repeat) {
        wrapChannel(channel, track);
        return news(ChannelNews::AnyWrapped, ChannelNews::OwnedWrapped);
    }
    runtime.releaseChannel(bone.channel(track));
    return news(ChannelNews::AnyEnded, ChannelNews::OwnedEnded);
}

Flags<ChannelNews> stepTrack(ModelRuntime& runtime, const AnimatedModel& model, ModelBone& bone, BoneTrack track)
{
    AnimationChannel& channel = runtime.channels[bone.channel(track)];
    bone.moved = true;
    // Rotation and scale both mark the bone as turned, and a flag raised earlier is kept.
    bone.turned = bone.turned || track != kTranslationTrack;
    if (track == kRotationTrack &&
        (channel.kind() == ChannelKind::TurnAndTilt || channel.kind() == ChannelKind::Turn)) {
        // Turning kinds skip the frame count and report no news, so they last until something
        // releases or replaces them.
        turnTowardPoint(runtime, channel, bone);
        return {};
    }
    bone.setValue(track, nextValue(runtime, channel, model, bone, track));
    return countFrame(runtime, model, bone, track);
}

} // namespace

Flags<ChannelNews> ModelRuntime::stepModelChannels(AnimatedModel& model)
{
    Flags<ChannelNews> news;
    for (ModelBone& bone : model.bones) {
        // A fault raised by one bone, such as a failed read, keeps the later bones from being
        // stepped.
        if (faulted())
            break;
        for (const BoneTrack track : kBoneTracks) {
            if (bone.channel(track) != kNoChannel)
                news.set(stepTrack(*this, model, bone, track));
        }
    }
    return news;
}

} // namespace corvath
