// A 3-D frame of the world map or the arena as the field scene passes draw it: the frame's records become object
// transforms, blended between frames, and its primitives corners, polygons and passes. Strips of sky that scroll
// are cut where their texture wraps, and can be brought up to date in place when only the scroll moved.
#pragma once

#include "Rendering/Battle/PolygonRecords.h"
#include "graphics/scene/RenderFrame.h"

#include <optional>

namespace corvath {

struct FieldSettings;

/// Where the pieces of one scrolling strip went, so that they can be written again.
struct StripSlot {
    s32 Primitive = 0;
    s32 FirstCorner = 0;
    s32 FirstPolygon = 0;
    s32 PieceCount = 0;
};

/// One piece of a primitive: its corners and texels, and the texel box it samples.
struct FramePiece {
    std::array<FloatVector, 4> Positions{};
    std::array<DepthPrimEntry::Texel, 4> Texels{};
    TexelBounds Box{};
};

/// What the builder is given besides the frame. `HeightBase` is the picture's height in the frame's own rows
/// (216 for the world map); `Scale` stretches it across.
struct RenderFrameContext {
    const RenderFrame& Frame;
    const InterpolatedFrame* Blend = nullptr;
    const FieldSettings& Settings;
    FScreenDrawListData& Data;
    std::vector<PolygonRecord>& Records;
    std::vector<StripSlot>* Slots = nullptr;
    TexelClassCache* Texels = nullptr;
    float HeightBase = 216;
    float Scale = 1;
};

void AddRenderFrameObjects(const RenderFrameContext& context);
void BuildRenderFrameDrawList(const RenderFrameContext& context);
/// False when the strips now cut into other numbers of pieces, and the list must be built again.
bool UpdateRenderFrameStrips(const RenderFrameContext& context);

/// None, one or two pieces of a strip scrolled by `scroll` texels.
s32 SplitWrappedStrip(const DepthPrimEntry& strip, float scroll, std::array<FramePiece, 2>& pieces);

} // namespace corvath
