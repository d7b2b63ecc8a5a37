// Where a scene's stencil can hold marks. Only the sprites' and models' depth passes mark it, over a small part of
// the picture; a draw that passes only where it is marked, such as the second draw of the ground in depth order, is
// kept to that part, and to its triangles that reach it, so that the rest is not shaded and tested for nothing. Every
// draw leaves out the triangles that lie wholly outside the view, whose corners would be shaded for nothing.
#pragma once

#include "Platform/Geometry.h"
#include "Platform/Gpu/States.h"
#include "base/Types.h"

#include <optional>
#include <span>
#include <vector>

namespace corvath {

struct DrawListPass;
struct FFieldSceneBuffers;
struct FFieldStaticScene;
struct FScreenDrawListData;

/// A draw with this state writes a mark where it passes.
bool MarksStencil(const platform::DepthStencilState& state, std::uint8_t reference);

/// A draw with this state changes nothing where the stencil holds no mark.
bool PassesOnlyOnMarks(const platform::DepthStencilState& state, std::uint8_t reference);

/// What a projection takes from the view's space to clip space, as the scene's vertex shader has it.
struct FSceneProjection {
    platform::Vec2 Scale;
    platform::Rect Viewport;
};

/// The pixels of the viewport that a pass's triangles can touch, with a margin for rounding; all of the viewport once
/// one of its corners lies at or behind the eye.
platform::Rect PassBounds(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                          const FFieldSceneBuffers& buffers, const DrawListPass& pass,
                          const FSceneProjection& projection);

/// For each of the draw list's blocks, one bit for each side of the view that every point of it lies beyond, by so
/// much that each of its corners is found beyond that side when reckoned alone. Empty when its corners may have moved
/// since they were gathered.
std::vector<u8> BlockSidesBeyond(const FScreenDrawListData& data, const FFieldSceneBuffers& buffers,
                                 const FSceneProjection& projection);

/// Appends to `order` the corners of those of the pass's triangles that the GPU does not clip away whole and that may
/// touch `area` when there is one, in their order, and gives how many it appended. With `blockSides` from
/// `BlockSidesBeyond`, a triangle whose corners' blocks all lie beyond one side is left out without a look at its
/// corners, which would leave it out too: the triangles appended are the same either way.
u32 AppendTrianglesWithin(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                          const FFieldSceneBuffers& buffers, const DrawListPass& pass,
                          const FSceneProjection& projection, const std::optional<platform::Rect>& area,
                          std::vector<u32>& order, std::span<const u8> blockSides = {});

/// Grows as marking draws are added; none while nothing is marked.
class FStencilMarks {
public:
    void Add(const platform::Rect& area);
    const std::optional<platform::Rect>& Area() const { return area_; }

private:
    std::optional<platform::Rect> area_;
};

} // namespace corvath
