// The tables by which one gear's model is laid over another gear's skeleton: for each overlay bone, the performer
// bone it follows; the feet that are fitted to the ground; the performer's own pieces that stay on show; and how the
// two bodies' sizes relate. There are five, fixed.
#pragma once

#include "base/Types.h"

#include <array>
#include <span>
#include <string>

namespace corvath {

/// What an overlay bone follows. Bone numbers count the root as 0.
struct PairedBone {
    u8 followed = 0;
    /// 0 for none; followed instead while the first is hidden.
    u8 alternative = 0;
    /// Not 0: the overlay bone is never shown.
    u8 hidden = 0;
};

/// The bones of one foot: the overlay's leg, its sole and what turns with it, and the performer bones it stands on.
struct PerformerFootBones {
    std::array<u8, 14> bones{};

    u8 hip() const { return bones[0]; }
    u8 knee() const { return bones[1]; }
    u8 ankle() const { return bones[2]; }
    /// The overlay bone whose piece is the sole.
    u8 sole() const { return bones[3]; }
    /// Overlay bones turned with the thigh, and those turned with the thigh and the shin; 0 for none.
    std::span<const u8, 3> thighBones() const { return std::span(bones).subspan<4, 3>(); }
    std::span<const u8, 4> shinBones() const { return std::span(bones).subspan<7, 4>(); }
    u8 performerAnkle() const { return bones[11]; }
    /// The two performer bones whose pieces are the performer's sole.
    u8 performerSole(size_t n) const { return bones[12 + n]; }
};

enum class HeightOffsetMode : u8 {
    /// The overlay is scaled to the performer's height.
    Ratio = 0,
    /// The overlay keeps its size and is raised by the difference.
    Offset = 1,
};

struct SkeletonPairing {
    /// The performer's gear kind, and the second number of the table's label.
    u8 kind = 0;
    u8 variant = 0;
    /// Of the overlay: the model that the party's gears read, and the field's gear scenes' scene and entry; -1 none.
    s16 overlayModel = -1;
    u8 modelByte = 0;
    /// The performer skeleton's entry count plus one.
    u64 performerBoneCount = 0;
    /// One for each overlay bone, the root's included and never read.
    std::span<const PairedBone> follows;
    std::span<const PerformerFootBones> feet;
    HeightOffsetMode heightOffsetMode = HeightOffsetMode::Ratio;
    u8 scaleByHeight = 0;
    /// Performer bones whose pieces stay on show with the overlay.
    std::span<const u8> keptPieces;

    /// The model whose limb ends are pulled together.
    static constexpr s16 kRedGearOverlay = 74;

    /// What every sentence about the pairing begins with.
    std::string label() const;
};

/// Kinds 0, 1 and 15; none for any other.
const SkeletonPairing* findSkeletonPairing(s32 kind);

/// Kind 2 with variant 10 and kind 3 with variant 11; none for any other.
const SkeletonPairing* findVariantSkeletonPairing(s32 kind, s32 variant);

} // namespace corvath
