// What a model's first script says of its bones before it ends: the show instructions and the bone words it sets
// on the way, and whether it reaches its end instruction soon enough for the model to be shown in a gear scene.
#pragma once

#include "gears/packs/MotionPack.h"

#include <vector>

namespace corvath {

/// An instruction 35 of the walk: the bone and two bits of its operand.
struct BoneShowFlag {
    s16 bone = 0;
    bool lowBit = false;  ///< Bit 0.
    bool highBit = false; ///< Bit 7.
};

/// An instruction 93 of the walk: the bone and the byte it sets.
struct BoneWordFlag {
    s16 bone = 0;
    u8 value = 0;
};

struct BoneFlagLists {
    static constexpr u32 kInstructionLimit = 64;

    std::vector<BoneShowFlag> shown;
    std::vector<BoneWordFlag> words;
    /// Whether the walk ended on instruction 97 within the limit.
    bool reachesEnd = false;
};

/// Walks script 0 of the pack up to its first instruction that is neither a bone flag nor one of the few
/// instructions that may come before them.
BoneFlagLists readBoneFlagLists(const MotionPack& pack);

} // namespace corvath
