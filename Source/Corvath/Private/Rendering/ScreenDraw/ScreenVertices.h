// Turns the core's screen quads into the triangles and the draws of the ScreenDraw pass.
#pragma once

#include "Platform/Geometry.h"
#include "Rendering/DrawList/DrawPassKind.h"
#include "graphics/screen/ScreenQuad.h"

#include <limits>

namespace corvath {

class FScreenDrawTextures;
class TexelClassCache;

struct ScreenQuadRun {
    std::span<const ScreenQuad> Quads{};

    /// `Matches` has an index into these, or `kNoMatch`, for each of `Quads`. Without it nothing is blended.
    std::span<const ScreenQuad> PreviousQuads{};
    std::span<const s32> Matches{};
    float Fraction = 1;

    /// The part of `Quads` to draw.
    size_t First = 0;
    size_t End = std::numeric_limits<size_t>::max();

    /// For the quads that are marked `shifted`: how many target pixels they move to the right, or that they are left
    /// out.
    int Shift = 0;
    bool SkipShifted = false;
};

/// As ScreenDrawList.glsl declares it. Positions are in screen units and colours run to 255.
struct FScreenVertex {
    static constexpr u32 kUntextured = 0xFFFF;
    /// Its least u lies above its greatest.
    static constexpr u32 kUnbounded = 255;

    platform::Vec2 Position;
    platform::Vec2 TexCoord;
    platform::Vec4 Color;
    platform::Vec4 ClipRect; ///< Left, top, right, bottom.
    u32 Layer = kUntextured;
    u32 QuadByte = 0; ///< 1 when the colour modulates the texels.
    TextureFlags TextureKey = 0;
    u32 TexelBounds = 0; ///< A byte each: least u and v, greatest u and v.
};
static_assert(sizeof(FScreenVertex) == 64);

struct ScreenDrawBatch {
    u32 FirstVertex = 0;
    u32 VertexCount = 0;
    DrawPassKind DrawPass = DrawPassKind::Opaque;
    corvath::BlendMode BlendMode = BlendMode::Average;

    bool operator==(const ScreenDrawBatch&) const = default;
};

/// A screen of `ScreenSize` units is shown in `Viewport`, a rectangle of the target.
struct FScreenPlacement {
    platform::Size TargetSize;
    platform::Rect Viewport;
    platform::Size ScreenSize;
};

struct FScreenGeometry {
    std::vector<FScreenVertex> Vertices;
    std::vector<ScreenDrawBatch> Batches;
};

/// With `fromVram` textures are read from a mirror. Otherwise a quad whose page `pages` lacks is left out.
FScreenGeometry BuildScreenGeometry(const ScreenQuadRun& run, const FScreenPlacement& placement, bool fromVram,
                                    const FScreenDrawTextures* pages);

/// A quad that blends by texel is drawn in one go when its texels are all of one kind, as `texels` reads them from
/// the VRAM of the program's textures: the draw for the other kind would find nothing to draw. Glyphs are left be.
void SettleTexelKinds(std::span<ScreenQuad> quads, TexelClassCache& texels);

} // namespace corvath
