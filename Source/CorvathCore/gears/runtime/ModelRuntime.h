// The base of everything that animates skeletal models in the console's arithmetic.
//
// Nothing here returns an error. An operation that fails latches a fault and gives a neutral value, loops stop once
// there is one, and the owner looks at `outcome` when its frame is done.
#pragma once

#include "base/Flags.h"
#include "gears/runtime/ModelBone.h"

namespace corvath {

struct ArctangentTable;

struct AnimatedModel {
    static constexpr u16 kNoOwnerTag = 0xFFFF;

    std::vector<ModelBone> bones;
    s16 scale = kFixedOne;
    /// The owner of the channels that the model's script is watching.
    u16 ownerTag = kNoOwnerTag;
    /// A point that scripts turn it towards and measure its distance to.
    ShortVector target;
    std::shared_ptr<MotionPack> motionPack;

    ModelBone& root() { return bones.front(); }
    const ModelBone& root() const { return bones.front(); }
};

enum class AnimationFlag : u16 { NoBaseRotations = 1, NoBaseTranslations = 2 };

/// An animation is this header; a track entry for the root and for each bone, unless it is static; a base pose;
/// and its key streams.
struct AnimationHeader {
    static constexpr u32 kSize = 24;
    static constexpr u32 kTrackEntrySize = 6;

    MotionCursor cursor;
    u16 frames = 0;
    Flags<AnimationFlag> flags;
    /// One pose, and no keys.
    bool isStatic = false;
    /// The bones that have track entries and base rotations, and those that have base translations.
    u16 boneCount = 0;
    u16 baseTranslations = 0;
    /// How far the animation carries the model.
    s16 travel = 0;
    /// Its timeline, counted from the header.
    u16 eventCount = 0;
    u32 eventOffset = 0;

    u32 rotationsInPose() const { return flags.has(AnimationFlag::NoBaseRotations) ? 0 : boneCount; }
    u32 translationsInPose() const { return flags.has(AnimationFlag::NoBaseTranslations) ? 0 : baseTranslations; }
    u32 poseOffset() const { return kSize + (isStatic ? 0 : kTrackEntrySize * (1 + boneCount)); }
    u32 keysOffset() const { return poseOffset() + 3 * sizeof(s16) * (rotationsInPose() + translationsInPose()); }
};

/// What became of a model's channels in a step: of any, and of those that carry its owner tag.
enum class ChannelNews : s32 {
    OwnedRuns = 0x001,
    OwnedEnded = 0x002,
    OwnedWrapped = 0x004,
    AnyRuns = 0x100,
    AnyEnded = 0x200,
    AnyWrapped = 0x400,
};

/// How the operations on single bones are told what to do.
struct BoneOperation {
    u8 bits = 0;

    BoneTrack track() const { return (bits & 7) < kScaleTrack ? static_cast<BoneTrack>(bits & 7) : kScaleTrack; }
    bool shows() const { return bits & 0x01; }
    bool firstIsRelative() const { return bits & 0x20; }
    bool secondIsRelative() const { return bits & 0x40; }
    bool includesDescendants() const { return bits & 0x80; }
};

/// The part of a channel that whoever starts it chooses.
struct ChannelOrder {
    u8 mode = 0;
    u8 owner = 0;
    bool repeat = false;
    s16 frames = 0;
};

class ModelRuntime {
public:
    /// `name` stands in front of every fault.
    explicit ModelRuntime(std::string_view name) : name_(name) {}
    virtual ~ModelRuntime() = default;

    /// Whether the pack still belongs to one of the runtime's models.
    virtual bool isMotionPackLoaded(const MotionPack& pack) const = 0;

    ChannelPool channels;
    /// The first fault. Only the owner ever clears it.
    std::optional<std::string> fault;
    u32* randomSeed = nullptr;
    const ArctangentTable* arctangentTable = nullptr;

    /// The pieces are joined as by `concat`.
    template <typename... Pieces>
    [[gnu::cold]] void raiseFault(const Pieces&... pieces)
    {
        if (!fault)
            fault = concat(name_, ": ", pieces...);
    }
    bool faulted() const { return fault.has_value(); }
    Outcome outcome() const { return fault ? Failure{*fault} : Outcome(); }

    // Arithmetic that faults where the game as released would misbehave.

    struct Division {
        s32 quotient = 0;
        s32 remainder = 0;
    };
    Division checkedDivide(s32 dividend, s32 divisor);
    s32 vectorLength(const LongVector& vector);
    s32 rootDistance(const AnimatedModel& model);
    s32 arctangent(s32 y, s32 x);
    /// How far `axis` reaches along the normal of the two vectors' plane, for a model of that scale.
    s32 crossOnAxis(const LongVector& axis, const LongVector& first, const LongVector& second, s32 scale);

    // Checked access to packs and bones. A cursor is never moved; `at` counts from it.

    bool checkRead(const MotionCursor& cursor, u32 at, u32 width);
    u8 readPackByte(const MotionCursor& cursor, u32 at = 0);
    u16 readPackHalf(const MotionCursor& cursor, u32 at = 0);
    ShortVector readPackTriple(const MotionCursor& cursor, u32 at);
    void writePackHalf(const MotionCursor& cursor, u32 at, u16 value);
    std::optional<AnimationHeader> readAnimationHeader(const MotionCursor& cursor);
    ModelBone* boneOf(AnimatedModel& model, s32 index);

    // Channels. A full pool is no fault: the track is just not started.

    Flags<ChannelNews> stepModelChannels(AnimatedModel& model);

    void releaseChannel(s32& channel);
    /// All but the protected ones.
    void releaseModelChannels(AnimatedModel& model);
    void releaseModelChannelsOf(AnimatedModel& model, u8 owner);
    /// `trackMask` has a bit for each `BoneTrack`. A bone that the model lacks is passed over.
    void releaseBoneChannels(AnimatedModel& model, s32 bone, u32 trackMask);

    void playAnimation(AnimatedModel& model, const AnimationHeader& header, bool repeat, u8 owner);
    /// As `playAnimation`, but the tracks that a script holds and those the animation has no keys for are left
    /// as they are, and every bone after the root starts from the animation's base pose.
    void playAnimationOnFreeBones(AnimatedModel& model, const AnimationHeader& header, bool repeat, u8 owner);
    void applyStaticPose(AnimatedModel& model, const AnimationHeader& header);
    /// Moves the bones to the animation's base pose. The order's kind is linear or approach.
    void blendIntoAnimation(AnimatedModel& model, const AnimationHeader& header, ChannelOrder order);

    void turnModelTo(AnimatedModel& model, s32 frames, const ShortVector& angles);
    void turnTowardTarget(AnimatedModel& model, ChannelKind kind, s16 baseStep, s16 multiplier, s16 frameStep);

    void animateBone(AnimatedModel& model, s32 bone, BoneOperation operation, const ChannelOrder& order,
                     const ShortVector& from, const ShortVector& to);
    void setBoneTransform(AnimatedModel& model, s32 bone, BoneOperation operation, const ShortVector& values);
    void setBoneVisible(AnimatedModel& model, s32 bone, BoneOperation operation);

private:
    bool isProtected(s32 channel) const { return channel != kNoChannel && channels[channel].owner == kProtectedOwner; }
    void releaseUnlessProtected(s32& channel);

    /// The track's own channel, or else a new one, filled afresh from the order; null when the pool has none.
    AnimationChannel* allocateChannel(s32& track, const ChannelOrder& order);

    void startKeyTracks(ModelBone& bone, const AnimationHeader& header, u32 index, ChannelOrder order);
    void blendTrack(ModelBone& bone, BoneTrack track, const std::optional<ShortVector>& goal,
                    const ChannelOrder& order);

    std::string_view name_;
};

} // namespace corvath
