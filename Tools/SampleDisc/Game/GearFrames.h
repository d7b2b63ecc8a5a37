// Gears that are bare frames, and the figures that the pairing tables lay over them. A frame shows nothing of its
// own but a speck at its root: all its bones hang from its first, where the figure's hips go, so that whoever is laid
// over it stands as in her own rest pose.
#pragma once

#include "Formats/GearPackWriter.h"
#include "kernel/geometry/Vector.h"

#include <span>

namespace sample {

using namespace corvath;

/// A frame of `bones` bones, not counting the root.
GearModelPack bareFrameModel(size_t bones);
/// Its one pose: its first bone `hipHeight` above the ground, the rest at the root.
GearAnimation bareFrameAtRest(size_t bones, s16 hipHeight);
/// A frame's, or a figure's, one script: it takes its one pose and stands still in it.
std::vector<GearScript> standingStill();

/// A bone of a figure: where it stands from the one it hangs on, and the piece it carries. Bone numbers count the
/// root as 0.
struct FigureBone {
    u8 bone;
    u8 parent;
    ShortVector at;
    s16 part = -1;
};

/// A length of a figure drawn full size, at `percent` of it.
constexpr s16 scaledLength(s16 length, s32 percent)
{
    return static_cast<s16>(length * percent / 100);
}

/// A figure of `bones` bones, not counting the root, its pieces on the bones that `layout` names; the others carry
/// nothing and hang from the root. Pieces and places are drawn full size and made `percent` of it, so that the figure
/// stands as tall beside the party's sprites as it should.
GearModelPack figureOnBones(std::vector<MdlPart> parts, std::span<const FigureBone> layout, size_t bones, s32 percent);
GearAnimation figureAtRest(std::span<const FigureBone> layout, size_t bones, s32 percent);

} // namespace sample
