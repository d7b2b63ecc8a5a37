// Animation channels. Each drives the rotation, the translation or the scale of one bone, and all the models of a
// runtime draw on one pool of them.
#pragma once

#include "gears/packs/MotionPack.h"
#include "kernel/geometry/Vector.h"

namespace corvath {

constexpr s32 kNoChannel = -1;

/// Any other value leaves its track as it is.
enum class ChannelKind : u8 {
    /// Key streams: a value for each frame; a signed byte, or 0x80 and a value; a step.
    AbsoluteKeys,
    PackedKeys,
    DeltaKeys,
    /// From `a` by `b`.
    Linear,
    /// Towards `b`, by a share of what is left in each frame.
    Approach,
    /// At the velocity `a`, which grows by `b`.
    Accelerate,
    /// Towards the point `b`, ever faster, and without end. `a` is divisor, base step and multiplier.
    TurnAndTilt = 7,
    Turn,
};

/// Animations and the release of a whole model leave a channel with this owner alone.
constexpr u8 kProtectedOwner = 255;
/// The owner of the channels that turn a model's root.
constexpr u8 kRootTurnOwner = 254;

struct AnimationChannel {
    bool inUse = false;
    /// At its last frame it starts again, or holds, and is not released.
    bool repeat = false;
    /// The kind, and above it a bit for each axis that the keys leave alone.
    u8 mode = 0;
    u8 owner = 0;
    ShortVector a;
    ShortVector b;
    MotionCursor start;
    MotionCursor cursor;
    s16 frame = 0;
    /// For the turning kinds, what `frame` grows by.
    s16 frames = 0;

    ChannelKind kind() const { return static_cast<ChannelKind>(mode & 0x0F); }
    bool readsKeys() const { return kind() <= ChannelKind::DeltaKeys; }
    bool hasKeysFor(size_t axis) const { return !(mode & 0x10 << axis); }
};

class ChannelPool {
public:
    void reset(u16 count, bool mayGrow);

    /// A free channel, which the caller fills and marks as in use; `kNoChannel` when there is none. References to
    /// channels do not outlive this call.
    s32 take();
    void release(s32 channel);

    /// Leaves no channel to take until the next `reset`.
    void clear();

    size_t size() const { return channels_.size(); }
    AnimationChannel& operator[](s32 channel) { return channels_[channel]; }
    const AnimationChannel& operator[](s32 channel) const { return channels_[channel]; }

private:
    std::vector<AnimationChannel> channels_;
    /// The lowest free channel, or the size.
    size_t freeHint_ = 0;
    bool mayGrow_ = false;
};

} // namespace corvath
