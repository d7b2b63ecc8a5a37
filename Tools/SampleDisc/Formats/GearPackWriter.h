// Writes a gear's two files: the model pack, and the motion pack with its animations and scripts.
#pragma once

#include "Formats/BuildError.h"
#include "gears/packs/GearModelPack.h"
#include "gears/runtime/ChannelPool.h"
#include "gears/script/GearOpcode.h"

namespace sample {

Bytes writeGearModelPack(const GearModelPack& pack);

/// A key stream. Without keys the track is not animated.
struct KeyTrack {
    /// A `ChannelKind`, and above it a bit for each axis that has no keys.
    u8 mode = 0;
    Bytes keys;
};

/// A value for each frame.
KeyTrack absoluteKeys(const std::vector<ShortVector>& values);

struct BoneMotion {
    /// The base pose.
    ShortVector angles;
    ShortVector translation;
    KeyTrack rotationKeys;
    KeyTrack translationKeys;
};

struct GearAnimation {
    /// 0 makes it one static pose.
    u16 frames = 0;
    /// The root first; its base pose is not stored.
    std::vector<BoneMotion> bones;
    s16 travel = 0;
    /// The timeline's events, each whole.
    std::vector<Bytes> events;
};

/// A script, an instruction at a time: `GearScript().add(GearOpcode::Play, 1, {pair(0, 1)}).add(GearOpcode::Halt)`.
class GearScript {
public:
    GearScript& add(GearOpcode opcode, u8 operand = 0, std::initializer_list<s32> words = {});

    /// The place of the next instruction, and the jump offset from there to an earlier place.
    s32 here() const { return static_cast<s32>(2 * words_.size()); }
    s32 backTo(s32 place) const { return place - here(); }

    /// Two bytes in one word.
    static constexpr s32 pair(u8 low, u8 high) { return low | high << 8; }

    Bytes bytes() const;

private:
    std::vector<u16> words_;
};

/// It needs at least one animation. Script 0 runs when the model is loaded.
Bytes writeMotionPack(const std::vector<GearAnimation>& animations, const std::vector<GearScript>& scripts);
/// A motion pack's script table: its animation bank, then the scripts.
Bytes writeScriptTable(const std::vector<GearAnimation>& animations, const std::vector<Bytes>& scripts);
/// The same from scripts written elsewhere, with a sound effect set as its sound container's second section.
Bytes writeMotionPack(const std::vector<GearAnimation>& animations, const std::vector<Bytes>& scripts,
                      const Bytes& sounds);

} // namespace sample
