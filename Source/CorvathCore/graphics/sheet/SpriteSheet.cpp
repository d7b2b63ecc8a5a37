/*
 * Parses a sprite sheet, keeps its frames and own images, and turns a frame into textured GPU
 * quads. readSpriteSheet fills the frames through setFrame. Both public drawing methods wrap their
 * arguments in a Placement and meet in draw, which places each part and sets its texture words and
 * tags. An image goes in through addImage, whose handle a part then carries in its tag. Parts read
 * from a file have no tag, so they show VRAM until setFrame replaces them.
 */
#include "graphics/sheet/SpriteSheet.h"

#include "base/ByteReader.h"
#include "graphics/glyphs/GlyphButtons.h"

#include <algorithm>

namespace corvath {
namespace {

// What readPart consumes: six values of two bytes, four bytes skipped, five more values of two
// bytes, and two flags of one.
constexpr size_t kPartSize = 28;

SpritePart readPart(ByteReader& in)
{
    // Braces evaluate their elements from left to right, so these reads follow the file's order.
    // The fields of SpritePart must keep that order as well.
    SpritePart part{in.read<u16>(), in.read<u16>(), in.read<s16>(), in.read<s16>(), in.read<s16>(), in.read<s16>()};
    in.skip(sizeof(u32));
    part.depth = in.read<u16>();
    part.paletteX = in.read<u16>();
    part.paletteY = in.read<u16>();
    part.pageX = in.read<u16>();
    part.pageY = in.read<s16>();
    part.mirrorX = in.read<u8>() != 0;
    part.mirrorY = in.read<u8>() != 0;
    return part;
}

Result<std::vector<SpritePart>> readFrame(ByteReader in)
{
    const s16 count = in.read<s16>();
    in.skip(sizeof(u16));
    if (in.overran())
        return failure("a sprite sheet's frame starts past its end");
    // The sign is tested first because the product is unsigned, where a negative count would turn
    // into a huge one. Passing this check also bounds the allocation below by the file's size.
    if (count < 0 || count * kPartSize > in.remaining())
        return failure("a sprite sheet's frame runs past its end");
    std::vector<SpritePart> parts(count);
    for (SpritePart& part : parts)
        part = readPart(in);
    return parts;
}

/// The button whose icon the frame is.
GameButtons buttonOfFrame(int frame)
{
    switch (frame) {
    case 249: return GameButton::Cross;
    case 250: return GameButton::Triangle;
    case 251: return GameButton::Square;
    case 252: return GameButton::Circle;
    case kL1Frame: return GameButton::L1;
    case kR1Frame: return GameButton::R1;
    default: return {};
    }
}

/// FNV-1a, taking whole values where it usually takes bytes.
u64 hashOf(const GlyphImage& image)
{
    u64 hash = 0xCBF29CE484222325;
    // The order of the values matters to the result, so width and height go in before the pixels,
    // and images with the same pixels in another shape are fed differently.
    const auto feed = [&](u32 value) { hash = (hash ^ value) * 0x100000001B3; };
    feed(image.width);
    feed(image.height);
    for (const Colour15 pixel : image.pixels)
        feed(pixel);
    return hash;
}

/// A start and a length on one axis.
struct Stretch {
    int start;
    int length;
};

/// The console samples a mirrored quad one texel further on.
Stretch texelStretch(int start, int length, bool mirrored)
{
    if (!mirrored)
        return {start, length};
    // A start of 16 and a length of 8 become 15 and 8. At 0 there is no texel before the start, so
    // the length gives way instead: 0 and 8 become 0 and 7.
    return start > 0 ? Stretch{start - 1, length} : Stretch{0, length - 1};
}

} // namespace

struct SpriteSheet::Placement {
    int x;
    int y;
    s32 scale;
    bool flipX = false;
    bool flipY = false;

    /// Whether a part counts as mirrored by the way its quad runs, rather than by its own flag. The two differ
    /// for a part of no size or of a negative one.
    bool mirroredByDirection = false;

    /// From the edge of vertex 0.
    Stretch stretch(int origin, int offset, int size, bool flip, bool mirror) const
    {
        const auto scaled = [&](int value) { return (flip ? -1 : 1) * (value * scale / kFixedOne); };
        // At full scale, origin 100, offset 4 and size 10 give a start of 104 and a length of 10.
        // Flipped, they give 96 and -10.
        const int start = origin + scaled(offset), length = scaled(size);
        // Mirroring runs the same extent from its other end: 104 and 10 become 114 and -10. A part
        // both flipped and mirrored goes from 96 and -10 to 86 and 10, so it runs forwards again.
        return mirror ? Stretch{start + length, -length} : Stretch{start, length};
    }

    void place(GpuPrimitive& quad, const SpritePart& part) const
    {
        const Stretch across = stretch(x, part.offsetX, part.width, flipX, part.mirrorX);
        const Stretch down = stretch(y, part.offsetY, part.height, flipY, part.mirrorY);
        // The vertices must be set before the texture rectangle, because the direction test below
        // reads them back.
        setQuadVertices(quad, across.start, down.start, across.length, down.length);

        const auto& at = quad.vertices;
        // Vertex 1 left of vertex 0 means that the quad runs backwards across; vertex 2 above
        // vertex 0 means the same downwards.
        const Stretch u = texelStretch(part.u, part.width, mirroredByDirection ? at[1].x < at[0].x : part.mirrorX);
        const Stretch v = texelStretch(part.v, part.height, mirroredByDirection ? at[2].y < at[0].y : part.mirrorY);
        setQuadTextureRect(quad, u.start, v.start, u.length, v.length);
    }
};

u16 SpritePart::texturePageWord() const
{
    return encodeTexturePage({pageX, pageY, static_cast<TexelDepth>(depth)});
}

std::span<const SpritePart> SpriteSheet::frameParts(int frame) const
{
    if (frame < 0 || frame >= std::ssize(frames_))
        return {};
    return frames_[frame];
}

void SpriteSheet::setFrame(size_t frame, std::vector<SpritePart> parts)
{
    // Frames skipped over by the growth stay empty, and an empty frame draws nothing.
    if (frame >= frames_.size())
        frames_.resize(frame + 1);
    // Frees the frame's old parts, so a span that frameParts gave for this frame must not be used
    // afterwards.
    frames_[frame] = std::move(parts);
}

FrameBounds SpriteSheet::frameBounds(int frame) const
{
    const std::span<const SpritePart> parts = frameParts(frame);
    if (parts.empty())
        return {};
    const SpritePart& first = parts.front();

    // The game's own formula, which falls short of the column that the texel really lies in.
    const int column = first.u >> (first.depth == 0 ? 4 : 2);
    return {.partCount = static_cast<s32>(parts.size()),
            .depth = first.depth,
            .paletteX = first.paletteX,
            .paletteY = first.paletteY,
            .textureX = (first.pageX & -kPageAlignment) + column,
            .textureY = (first.pageY & -kPageTexels) + first.v};
}

s16 SpriteSheet::addImage(GlyphImage image)
{
    // The hash has to be taken before the image is moved from on the next line.
    const u64 hash = hashOf(image);
    images_.push_back({std::move(image), hash});
    return static_cast<s16>(images_.size() - 1);
}

const SheetImage* SpriteSheet::image(int handle) const
{
    // The pointer is into a vector that addImage may reallocate, so it should not be kept across a
    // call to that.
    return handle >= 0 && handle < std::ssize(images_) ? &images_[handle] : nullptr;
}

int SpriteSheet::drawFrame(int frame, int x, int y, s32 scale, std::vector<GpuPrimitive>& output) const
{
    return draw(frame, {x, y, scale}, output);
}

int SpriteSheet::drawFrameMirrored(int frame, int x, int y, s32 scale, bool flipX, bool flipY,
                                   std::vector<GpuPrimitive>& output) const
{
    // The last value selects the direction test. A flip and a part's own mirroring can cancel out,
    // so the part's flag alone would no longer tell which way its quad runs.
    return draw(frame, {x, y, scale, flipX, flipY, true}, output);
}

int SpriteSheet::draw(int frame, const Placement& placement, std::vector<GpuPrimitive>& output) const
{
    const std::span<const SpritePart> parts = frameParts(frame);
    const u16 button = buttonOfFrame(frame).bits();
    // The quads are appended in the order of the parts, after whatever the output already holds.
    for (const SpritePart& part : parts) {
        GpuPrimitive& quad = output.emplace_back();
        quad.command = gpu::kTexturedQuad | gpu::kRawTexture;
        placement.place(quad, part);
        quad.setColour(kNeutralColour);
        quad.clut = part.clutWord();
        quad.texturePage = part.texturePageWord();
        // A part with its own image names that image. Otherwise just the last part of the frame
        // carries the button, so a button frame of several parts is tagged once and not for each
        // piece.
        if (part.tag >= 0)
            quad.textureTag = static_cast<u16>(kSheetImageTag + part.tag);
        else if (&part == &parts.back())
            quad.textureTag = button;
        quad.shoulderTag = isWideGlyphButton(button) ? GlyphVariant::Shoulder : GlyphVariant::Normal;
    }
    return static_cast<int>(parts.size());
}

std::vector<TextureRef> SpriteSheet::collectTextureRefs() const
{
    std::vector<TextureRef> textures;
    for (const std::vector<SpritePart>& parts : frames_) {
        for (const SpritePart& part : parts) {
            // Parts without an area have no last texel to name, and parts that show a sheet image
            // don't use VRAM.
            if (part.width < 1 || part.height < 1 || part.tag >= 0)
                continue;
            const TextureFlags flags = encodeTextureFlags(decodeTexturePageExtended(part.texturePageWord()),
                                                          decodeClutWordExtended(part.clutWord()));
            // The corners are inclusive, hence the - 1: a u of 240 and a width of 16 cover 240 to
            // 255.
            textures.push_back(makeTextureRef(flags, saturate<u8>(part.u), saturate<u8>(part.v),
                                              saturate<u8>(part.u + part.width - 1),
                                              saturate<u8>(part.v + part.height - 1)));
        }
    }
    return mergeTextureRefs(std::move(textures));
}

Result<SpriteSheet> readSpriteSheet(ByteSpan bytes)
{
    ByteReader in(bytes);
    const u16 frameCount = in.read<u16>();
    // Both header words are read before the overrun test, so it covers a file too short for
    // either.
    if (in.read<u16>() != 0 || in.overran())
        return failure("not a sprite sheet");
    const std::vector<u16> offsets = in.array<u16>(frameCount);
    if (in.overran())
        return failure("the sprite sheet's frame table runs past its end");

    SpriteSheet sheet;
    for (const u16 offset : offsets) {
        // Each frame is read through its own reader at its offset, so frames may lie in any order
        // or share bytes. One bad frame rejects the whole sheet.
        CORVATH_TRY(parts, readFrame(ByteReader(bytes, offset)));
        // The current count is the next free index, so this appends and keeps the numbering of the
        // file's table.
        sheet.setFrame(sheet.frameCount(), std::move(parts));
    }
    return sheet;
}

} // namespace corvath
