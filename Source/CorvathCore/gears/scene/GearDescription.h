// What the game knows of a sprite that stands for a gear: which model shows it, the motion each of the sprite's
// animations asks for, the idle it rests in and how it bends and sizes itself against the sprite. A description is
// found by a key made from the sprite's own bytes.
#pragma once

#include "base/Types.h"

#include <array>
#include <span>
#include <vector>

namespace corvath {

class KnownGearSprites;

struct GearDescription {
    /// After the key, the record's values as the game keeps them.
    static constexpr size_t kValueSize = 40;
    static constexpr s8 kDefaultIdle = -1;
    static constexpr u8 kMotionKindCount = 11;

    u64 key = 0;
    /// As `GearModelKind`.
    u8 kind = 0;
    s16 id = 0;
    s16 entry = 0;
    s8 idleMotion = kDefaultIdle;
    float blendWeight = 0;
    /// For each of the sprite's animations 0 to 10, as `GearMotionKind`.
    std::array<u8, kMotionKindCount> motionKinds{};
    u8 secondMotion = 0;
    std::array<s16, 2> bendBones{-1, -1};
    /// Degrees.
    s16 bendAngle = 0;
    s8 sizeTop = 0;
    s8 sizeBottom = 0;
    /// 1: the model is the party's gear that `id` names, as the character's forms show it.
    u8 usesPartyGear = 0;

    static GearDescription fromValues(u64 key, std::span<const u8, kValueSize> values);
};

/// The known gear sprites' records read as descriptions.
std::vector<GearDescription> describeKnownGearSprites(const KnownGearSprites& known);

/// None for a key of 0, which an entry too short to be keyed has.
const GearDescription* findGearDescription(std::span<const GearDescription> known, u64 key);

} // namespace corvath
