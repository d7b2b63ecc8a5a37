// The posable model of one gear of a bout: a hierarchy of joints, each of which may carry one part of the gear's
// MDL model, posed every frame by the gear's animation and turned into 4.12 matrices.
#pragma once

#include "graphics/model/MdlModel.h"
#include "kernel/geometry/Matrix.h"

#include <array>
#include <vector>

namespace corvath {

struct SkirrowGearFile;

struct SkirrowGearJoint {
    /// A smaller index, or negative for a root.
    s16 parent = -1;
    /// Into the model's parts; negative for none.
    s16 part = -1;
    /// 4096 is a full turn. The animation writes both.
    std::array<s16, 3> rotation{};
    std::array<s16, 3> offset{};
    /// 1: the part is not drawn.
    u8 hidden = 0;
    /// 1: the part keeps the texture words of its own MDL file instead of its side's VRAM places.
    u8 ownTextures = 0;
    /// In model space, recomputed every frame.
    Matrix transform = kIdentityMatrix;
};

struct SkirrowGearModel {
    /// 4096 is a full turn.
    std::array<s16, 3> rotation{};
    /// 4.12: 4096 is 1.
    std::array<s16, 3> scale{kFixedOne, kFixedOne, kFixedOne};
    Matrix root = kIdentityMatrix;
    /// The gear file's joints in its order, then the attached ones.
    std::vector<SkirrowGearJoint> joints;
    /// The gear's MDL parts, then the attached ones.
    std::vector<MdlPart> parts;
    /// Owned by the arena.
    const SkirrowGearFile* file = nullptr;
    /// For each MDL part of the file, where its vertex list lies in the file (8-byte vertices).
    std::vector<u32> partVertexOffsets;
};

} // namespace corvath
