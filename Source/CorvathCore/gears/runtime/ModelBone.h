// A model's skeleton, and the matrices that are worked out from it.
#pragma once

#include "gears/runtime/ChannelPool.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

struct SkeletonEntry;

constexpr s32 kNoParent = -1;
constexpr s32 kNoPart = -1;

enum BoneTrack : size_t { kRotationTrack, kTranslationTrack, kScaleTrack, kTrackCount };
constexpr BoneTrack kBoneTracks[] = {kRotationTrack, kTranslationTrack, kScaleTrack};

struct ModelBone {
    /// An earlier bone. The root, bone 0, is nobody's parent: it places the whole model.
    s32 parent = kNoParent;
    s32 part = kNoPart;
    /// Its world matrix, or its rotation, must be worked out again.
    bool moved = true;
    bool turned = true;
    bool yxzOrder = false;
    bool visible = true;
    /// Scripts set it, and the drawing reads it.
    u16 drawWord = 0;

    /// Of the root: its placement with, and without, the model's scale.
    Matrix local;
    Matrix world;

    ShortVector angles;
    LongVector translation;
    ShortVector scale{kFixedOne, kFixedOne, kFixedOne};
    /// The channel that drives each track, or `kNoChannel`.
    s32 rotationChannel = kNoChannel;
    s32 translationChannel = kNoChannel;
    s32 scaleChannel = kNoChannel;

    s32& channel(BoneTrack track) { return track == kTranslationTrack ? translationChannel : otherChannel(track); }
    s32 channel(BoneTrack track) const { return const_cast<ModelBone&>(*this).channel(track); }
    LongVector value(BoneTrack track) const;
    /// Angles and scales keep their low 16 bits. The bone is not marked.
    void setValue(BoneTrack track, const LongVector& value);

private:
    s32& otherChannel(BoneTrack track) { return track == kRotationTrack ? rotationChannel : scaleChannel; }
};

/// The root, and a bone for each entry.
std::vector<ModelBone> makeBones(std::span<const SkeletonEntry> skeleton);

Matrix rotationMatrixForOrder(const ShortVector& angles, bool yxzOrder);

/// From one angle to another the short way: -2048 to 2047.
constexpr s32 shortestTurn(s32 from, s32 to)
{
    return signExtend(static_cast<u32>(to - from), 12);
}

/// What a step along the bone's own axes, as scaled and turned as it is, adds to its translation.
LongVector movementAlongAxes(const ModelBone& bone, const LongVector& step, s16 modelScale);

/// Only the root's scale counts.
void computeBoneMatrices(std::span<ModelBone> bones, s16 scale);

/// Each bone has its own scale and undoes its parent's. False when that has a component of 0.
bool computeBoneMatricesWithoutParentScale(std::span<ModelBone> bones, s16 scale);

} // namespace corvath
