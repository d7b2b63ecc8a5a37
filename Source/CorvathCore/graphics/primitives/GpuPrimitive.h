// One drawing command in the terms of the console's GPU, with what the renderer needs to redraw it sharply and to
// move it smoothly between frames.
#pragma once

#include "graphics/colour/Rgb.h"
#include "graphics/texture/TextureWords.h"
#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

/// A command byte is one shape and any of the option bits, such as `gpu::kPolygon | gpu::kQuad`.
namespace gpu {

constexpr u8 kEmpty = 0x00;
constexpr u8 kPolygon = 0x20;
constexpr u8 kLine = 0x40;
constexpr u8 kRectangle = 0x60;
constexpr u8 kShapeMask = 0xE0;
constexpr u8 kDrawMode = 0xE1;

/// Texels are not multiplied by the vertex colour.
constexpr u8 kRawTexture = 0x01;
constexpr u8 kSemiTransparent = 0x02;
constexpr u8 kTextured = 0x04;
constexpr u8 kQuad = 0x08;
constexpr u8 kPolyline = 0x08;
constexpr u8 kGouraud = 0x10;

/// In a rectangle: one of the GPU's fixed sizes, which no program uses.
constexpr u8 kFixedSizeMask = 0x18;

constexpr u8 kFlatQuad = kPolygon | kQuad;
constexpr u8 kTexturedQuad = kFlatQuad | kTextured;

/// The bits of a page word that a draw-mode packet carries.
constexpr u32 kDrawModePageMask = 0x9FF;

} // namespace gpu

struct GpuVertex {
    s16 x = 0;
    s16 y = 0;
    u8 u = 0;
    u8 v = 0;
    Rgb colour{};

    friend constexpr bool operator==(const GpuVertex&, const GpuVertex&) = default;
};

/// Where the renderer takes a polygon's position from.
enum class TransformKind : u8 {
    /// The vertices as they stand.
    Final,
    /// The corners, through the list's camera.
    Camera,
    /// The corners, seen from straight ahead.
    View,
};

/// Texture tags below the first are button bits; from it on they number a named glyph, and from the second an
/// image of the sprite sheet's own.
constexpr u16 kNamedGlyphTag = 256;
constexpr u16 kSheetImageTag = 512;

/// The form in which a prompt shows its button.
enum class GlyphVariant : u8 { Normal, Shoulder, Symbol, Diamond };

using QuadCorners = std::array<ShortVector, 4>;

struct GpuPrimitive {
    u8 command = gpu::kEmpty;

    /// For a quad: top left, top right, bottom left, bottom right. Without `gpu::kGouraud` the first colour serves all.
    std::array<GpuVertex, 4> vertices{};
    u16 clut = 0;
    u16 texturePage = 0;

    /// The two words of a draw-mode packet.
    u32 drawMode = 0;
    u32 textureWindow = 0;

    TransformKind transformKind = TransformKind::Final;

    /// The vertices as points in space, from the picture's centre.
    QuadCorners corners{};

    /// Finds it again in the next frame; 0 never matches.
    u32 key = 0;

    /// Stretched over the whole display, beyond the picture.
    bool coversDisplay = false;

    /// When not 0, the renderer may show another picture in place of the texture.
    u16 textureTag = 0;
    GlyphVariant shoulderTag = GlyphVariant::Normal;

    /// The button bit of the face-button icon that it moves with when the diamond is rearranged.
    u16 faceButton = 0;

    /// A polyline's number of vertices.
    u8 lineCount = 0;

    struct Size {
        s16 width = 0;
        s16 height = 0;
    } rectSize{};

    constexpr bool has(u8 option) const { return (command & option) != 0; }
    constexpr u8 shape() const { return command & gpu::kShapeMask; }
    constexpr u8 polygonVertexCount() const { return has(gpu::kQuad) ? 4 : 3; }

    constexpr void setColour(Rgb colour)
    {
        for (GpuVertex& vertex : vertices)
            vertex.colour = colour;
    }
};

/// Sets the page and blend mode for the rectangles and untextured primitives that follow it.
GpuPrimitive makeDrawModePacket(u32 bits);

/// The vertices of a rectangle of the picture. A negative size mirrors it.
void setQuadVertices(GpuPrimitive& primitive, int x, int y, int width, int height);

/// The corners of a rectangle of the picture.
void setQuadCorners(QuadCorners& corners, int x, int y, int width, int height);

/// The coordinates wrap in 8 bits, except that an edge at the page's end (256) stays on its last texel.
void setQuadTextureRect(GpuPrimitive& primitive, int u, int v, int width, int height);

/// Rebuilds the corners from the vertices, for the primitives from index `first` on.
void centreLayerEntries(std::span<GpuPrimitive> list, size_t first);

} // namespace corvath
