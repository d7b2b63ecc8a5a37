// The emulated video memory that a program writes its textures and palettes into, with the bookkeeping by which
// the renderer follows it cheaply and recognises what it holds.
#pragma once

#include "base/ZeroedBuffer.h"
#include "graphics/vram/ChangedCells.h"
#include "graphics/vram/VramOriginMap.h"

#include <utility>

namespace corvath {

struct TexelDigest;
struct TextureRef;

/// The bits of a pixel's edge byte: which borders of its image it lies on.
enum ImageEdge : u8 { kLeftEdge = 1, kRightEdge = 2, kTopEdge = 4, kBottomEdge = 8 };

/// The palette that the texels in a rectangle came with.
struct VramRegion {
    VramRect rect;
    TexelDepth depth = TexelDepth::Bits4;
    SharedPalette colours;
};

/// Room for the largest palette.
using ClutColours = std::array<Colour15, 256>;

/// No operation fails: addresses wrap, and an empty rectangle writes no pixel. A copy keeps the serial.
class Vram {
public:
    Vram();

    /// Recorded for an image that names no kind of its own. See `ScopedSourceKind`.
    SourceKind defaultSourceKind = SourceKind::Unspecified;

    /// While set, each write into the console's rows adds its rectangle to `changeLog`, which the owner empties.
    bool keepChangeLog = false;
    std::vector<VramRect> changeLog;

    void writeImage(const VramImage& image);

    /// For pixels that were read from `source`: their origins move with them.
    void writeCopiedImage(const VramImage& image, VramRect source);

    /// For pixels that no texture pack could know: the area is left without an origin.
    void writeImageUntracked(const VramImage& image);

    /// Writes those rows of the image that fall in rows 512 to 1023. Only the generation tells of it.
    void writeExtraRows(const VramImage& image);

    /// Call it before reading an area out: when the same pixels come back to it, so do their origins.
    void rememberRectOrigins(VramRect rect);

    /// Columns wrap, rows above the top wrap into the console's rows, and rows below the extra rows read as 0.
    u16 pixel(int x, int y) const
    {
        return y >= kVramRows ? u16{0} : pixels_[addressOf(x, y < 0 ? y & (kVramHeight - 1) : y)];
    }

    /// The rectangle's pixels, wrapping as `writeImage` does.
    VramImage readImage(VramRect rect) const;

    /// All 1024 rows.
    std::span<const u16> pixels() const { return pixels_; }
    ByteSpan edges() const { return edges_; }

    u32 serial() const { return serial_; }
    u32 generation() const { return generation_; }
    ChangedCells changedCellsSince(u32 generation) const;

    /// The generation of the latest write that may have touched the rectangle.
    u32 lastWriteIn(VramRect rect) const;

    const std::vector<VramRegion>& regions() const { return regions_; }
    const VramOriginMap& origins() const { return origins_; }

    /// The texture's 16 or 256 colours, copied into `room`; none for direct colour.
    std::span<const Colour15> readClut(TextureFlags flags, ClutColours& room) const;
    TextureKey textureKey(const TextureRef& texture) const;

    /// For texels that have not changed since they were hashed, with the palette as it is now.
    TextureKey textureKeyWithDigest(const TextureRef& texture, const TexelDigest& digest) const;

private:
    static size_t addressOf(int x, int y) { return static_cast<size_t>((x & (kVramWidth - 1)) + y * kVramWidth); }

    void storePixels(const VramImage& image);
    void storeRow(const VramImage& image, int row, int y);

    // Many programs and overlays keep a VRAM of their own, most of which they never write.
    ZeroedBuffer<u16> pixels_;
    ZeroedBuffer<u8> edges_;
    u32 generation_ = 0;
    u32 serial_;
    std::vector<u32> cellGenerations_;
    std::vector<VramRegion> regions_;
    VramOriginMap origins_;
};

/// Sets the default source kind for a group of writes, and puts the earlier one back.
class ScopedSourceKind {
public:
    ScopedSourceKind(Vram& vram, SourceKind kind) : vram_(vram), earlier_(std::exchange(vram.defaultSourceKind, kind))
    {
    }
    ~ScopedSourceKind() { vram_.defaultSourceKind = earlier_; }
    ScopedSourceKind(const ScopedSourceKind&) = delete;
    ScopedSourceKind& operator=(const ScopedSourceKind&) = delete;

private:
    Vram& vram_;
    SourceKind earlier_;
};

} // namespace corvath
