// Draws a picture texture into a target as a list of textured triangles: one quad that covers a picture with an
// earlier one, or the many small cells of the screen wave.
#pragma once

#include "Platform/Geometry.h"

#include <cstdint>
#include <span>

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

/// How the picture meets what the target holds. Any other value draws as `Replace`.
enum class FieldPictureMode : std::uint8_t {
    Replace,
    ReplaceButBlack, ///< Its black pixels leave the target as it is.
    Add,
    Average,
};

/// A corner at (x, y) lands on target pixel (x * scale x + offset x, y * scale y + offset y).
struct FFieldPicturePlacement {
    float ScaleX = 1, ScaleY = 1, OffsetX = 0, OffsetY = 0;
};

struct FFieldPictureDraw {
    /// Three corners to a triangle: picture x, y, then the source's texel u, v.
    std::span<const platform::Vec4> Vertices;
    FFieldPicturePlacement Placement;
    /// Takes texel coordinates to the source's, where 0 to 1 spans the whole texture.
    FFieldPicturePlacement SourcePlacement;
    float ColorScale = 1;
    /// One brightness to a corner, 1 leaving it as it is; ignored unless there are as many as corners.
    std::span<const float> Shades;
    FieldPictureMode Mode = FieldPictureMode::Replace;
    /// Clears the target to black first; otherwise the picture is drawn over what it holds.
    bool bClear = false;
    /// Drawing is kept within `ScissorRect`.
    bool bScissor = false;
    platform::Rect ScissorRect{};
};

/// Draws the whole triangles of `draw`; with no corners it does nothing at all.
void AddFieldPicturePass(platform::Gpu& gpu, const platform::Texture& source, platform::Texture& target,
                         const FFieldPictureDraw& draw);

/// Two triangles over the quad from (0, 0) to (1, 1), each corner sampling its own place.
std::span<const platform::Vec4, 6> UnitQuadVertices();

} // namespace corvath
