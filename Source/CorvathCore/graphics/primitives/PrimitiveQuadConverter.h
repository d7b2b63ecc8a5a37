// Turns a game frame's GPU primitives into a screen draw list, placing each keyed polygon between where it was in
// the previous frame and where it is now.
#pragma once

#include "graphics/primitives/GpuPrimitiveList.h"
#include "graphics/screen/PictureSize.h"
#include "graphics/screen/ScreenQuad.h"
#include "kernel/geometry/FloatMatrix.h"

namespace corvath {

/// Each angle turns the shorter way.
FloatMatrix cameraTransformAt(const PrimitiveCamera& previous, const PrimitiveCamera& current, float t);

/// Kept from frame to frame, so that a steady frame allocates nothing.
class PrimitiveQuadConverter {
public:
    /// Unless unbounded, quads are clipped to this size from the picture's corner.
    bool unboundedClip = false;
    s32 clipWidth = kPictureWidth;
    s32 clipHeight = kPictureHeight;

    /// When above 0, a flat polygon that has jumped further than this snaps to its place.
    float matchDistance = 0;

    /// Filled by `convert`, for the `PromptGlyphBank`. Their indices count quads.
    std::vector<GlyphRequest> glyphRequests;
    std::vector<TextGlyphRequest> textGlyphs;

    /// `t` runs from 0 at `previous`, which may be null, to 1 at `list`.
    void convert(const GpuPrimitiveList& list, const GpuPrimitiveList* previous, std::vector<ScreenQuad>& quads,
                 float t);

private:
    const GpuPrimitive* findMatch(const GpuPrimitive& polygon, const GpuPrimitiveList* previous) const;
    void remapTextGlyphs(std::span<const TextGlyphRequest> requests);

    KeyIndex previousKeys_;

    /// For each primitive, and for the end of the list.
    std::vector<u32> firstQuadOf_;
};

} // namespace corvath
