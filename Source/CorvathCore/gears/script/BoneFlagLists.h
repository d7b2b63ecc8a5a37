// What a model's first script says of its bones before it ends: the show instructions and the bone words it sets
// on the way, and whether it reaches its end instruction soon enough for the model to be shown in a gear scene.
#pragma once

#include "gears/packs/MotionPack.h"
#include "gears/runtime/ModelBone.h"

#include <vector>

namespace corvath {

/// An instruction 35 of the walk: the bone, and bits 0 and 7 of its operand.
struct BoneVisibilityEntry {
    s16 bone = 0;
    bool visible = false;
    /// The bones that hang from it take the same.
    bool recursive = false;
};

/// An instruction 93 of the walk: the bone and the drawing mode it sets.
struct BoneDrawingModeEntry {
    s16 bone = 0;
    u16 value = 0;
};

struct BoneFlagLists {
    static constexpr u32 kInstructionLimit = 64;

    std::vector<BoneVisibilityEntry> visibility;
    std::vector<BoneDrawingModeEntry> drawingModes;
    /// Whether the walk ended on instruction 97 within the limit.
    bool reachesEnd = false;
};

/// Walks script 0 of the pack up to its first instruction that is neither a bone flag nor one of the few
/// instructions that may come before them.
BoneFlagLists scanBoneFlagScript(const MotionPack& pack);

/// The visibility entries in order, then the drawing modes. Bones the model lacks are passed over.
void applyBoneFlags(const BoneFlagLists& lists, std::span<ModelBone> bones);

} // namespace corvath
