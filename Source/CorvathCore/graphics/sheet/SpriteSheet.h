// The numbered frames that the Menu and the battle HUD draw from. A frame is a list of textured rectangles.
#pragma once

#include "base/Result.h"
#include "graphics/glyphs/GlyphImage.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/texture/TextureRef.h"

namespace corvath {

struct SpritePart {
    static constexpr s16 kNoTag = -1;

    u16 u = 0;
    u16 v = 0;
    s16 width = 0;
    s16 height = 0;
    s16 offsetX = 0;
    s16 offsetY = 0;

    /// As in a page word: 0 for 4-bit texels, 1 for 8-bit, 2 for direct colour.
    u16 depth = 0;
    u16 paletteX = 0;
    u16 paletteY = 0;
    u16 pageX = 0;
    s16 pageY = 0;
    bool mirrorX = false;
    bool mirrorY = false;

    /// The handle of the sheet's own image that the part shows in place of a texture.
    s16 tag = kNoTag;

    u16 texturePageWord() const;
    u16 clutWord() const { return encodeClutWord({paletteX, paletteY}); }
};

/// A picture that belongs to the sheet itself. The hash identifies it to the glyph bank.
struct SheetImage : GlyphImage {
    u64 hash = 0;
};

/// Where a frame's first part lies in VRAM.
struct FrameBounds {
    s32 partCount = 0;
    s32 depth = 0;
    s32 paletteX = 0;
    s32 paletteY = 0;
    s32 textureX = 0;
    s32 textureY = 0;

    friend bool operator==(const FrameBounds&, const FrameBounds&) = default;
};

/// The frames of the Menu's sheet that show the shoulder buttons.
constexpr int kL1Frame = 356;
constexpr int kR1Frame = 357;

/// A frame that the sheet lacks has no parts.
class SpriteSheet {
public:
    size_t frameCount() const { return frames_.size(); }
    std::span<const SpritePart> frameParts(int frame) const;
    void setFrame(size_t frame, std::vector<SpritePart> parts);
    FrameBounds frameBounds(int frame) const;

    /// Returns the handle to put in a part's `tag`.
    s16 addImage(GlyphImage image);
    const SheetImage* image(int handle) const;

    /// Appends a primitive for each part and returns their number. `scale` is 4.12.
    int drawFrame(int frame, int x, int y, s32 scale, std::vector<GpuPrimitive>& output) const;

    /// The same, with the whole frame mirrored about (x, y).
    int drawFrameMirrored(int frame, int x, int y, s32 scale, bool flipX, bool flipY,
                          std::vector<GpuPrimitive>& output) const;

    /// The texture rectangles that the parts use, merged.
    std::vector<TextureRef> collectTextureRefs() const;

private:
    struct Placement;

    int draw(int frame, const Placement& placement, std::vector<GpuPrimitive>& output) const;

    std::vector<std::vector<SpritePart>> frames_;
    std::vector<SheetImage> images_;
};

/// The file is a u16 count of frames, a zero, and a u16 offset for each frame. A frame is an s16 count of parts,
/// two spare bytes, and 28 bytes for each part.
Result<SpriteSheet> readSpriteSheet(ByteSpan bytes);

} // namespace corvath
