/*
 * Fills in draw-mode packets and the geometry of rectangular quads. Every quad is numbered alike:
 * k % 2 picks the right column and k / 2 the bottom row. Vertices are picture coordinates, while
 * corners are the same points measured from the picture's centre.
 */
#include "graphics/primitives/GpuPrimitive.h"

#include "graphics/screen/PictureSize.h"

namespace corvath {

GpuPrimitive makeDrawModePacket(u32 bits)
{
    constexpr u32 kNoTextureWindow = 0xE2000000;
    GpuPrimitive packet;
    packet.command = gpu::kDrawMode;
    packet.setColour(kNeutralColour);
    // The command byte takes the top eight bits; the mask keeps stray bits of the page word out of
    // it.
    packet.drawMode = u32{gpu::kDrawMode} << 24 | (bits & gpu::kDrawModePageMask);
    packet.textureWindow = kNoTextureWindow;
    return packet;
}

void setQuadVertices(GpuPrimitive& primitive, int x, int y, int width, int height)
{
    for (int k = 0; k < 4; ++k) {
        primitive.vertices[k].x = wrap16(x + k % 2 * width);
        primitive.vertices[k].y = wrap16(y + k / 2 * height);
    }
}

void setQuadCorners(QuadCorners& corners, int x, int y, int width, int height)
{
    for (int k = 0; k < 4; ++k)
        corners[k] = {wrap16(x + k % 2 * width - kPictureCentreX), wrap16(y + k / 2 * height - kPictureCentreY), 0};
}

namespace {

/// An edge that ends exactly at the texture page's end would wrap to its start and draw the rectangle's texels
/// backwards; it stays on the page's last texel instead.
u8 textureEdge(int start, int size)
{
    constexpr int kPageEnd = 256;
    const int edge = start + size;
    // Start 240 with size 16 gives 255, not 0; with size 32 it wraps to 16. A mirrored edge has a
    // negative size and is left alone.
    return static_cast<u8>(size > 0 && edge == kPageEnd ? kPageEnd - 1 : edge);
}

} // namespace

void setQuadTextureRect(GpuPrimitive& primitive, int u, int v, int width, int height)
{
    for (int k = 0; k < 4; ++k) {
        primitive.vertices[k].u = textureEdge(u, k % 2 * width);
        primitive.vertices[k].v = textureEdge(v, k / 2 * height);
    }
}

void centreLayerEntries(std::span<GpuPrimitive> list, size_t first)
{
    for (size_t i = first; i < list.size(); ++i) {
        const auto& at = list[i].vertices;
        // Only the first three vertices are read, in the order that `setQuadVertices` writes; the
        // size may come out negative for a mirrored quad.
        setQuadCorners(list[i].corners, at[0].x, at[0].y, at[1].x - at[0].x, at[2].y - at[0].y);
    }
}

} // namespace corvath
