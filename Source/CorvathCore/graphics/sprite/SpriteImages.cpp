// Sprites' colours, and the way of their pixels into VRAM.
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/texture/TextureRef.h"
#include "graphics/vram/Vram.h"

#include <algorithm>
#include <bit>

namespace corvath {

namespace {

/// An image that a script loads: the pixels follow.
struct ScriptImageHeader {
    // The first tag places an image relative to the view's cells, the second relative to the
    // origin in its own header.
    static constexpr u32 kAtCells = 0x1100, kAtOrigin = 0x1101;

    u32 tag;
    u16 originX, originY;
    u16 x, y;
    u16 width, height;
};

ScriptImageHeader readScriptImageHeader(SpriteBytes bytes, u64 position)
{
    // The header is 16 bytes without padding and so fills exactly eight words, which bit_cast
    // requires. A new field must keep it that way.
    std::array<u16, sizeof(ScriptImageHeader) / 2> words;
    bytes.copyWords(position, words);
    return std::bit_cast<ScriptImageHeader>(words);
}

class VramImageWriter final : public SpriteImageWriter {
public:
    explicit VramImageWriter(Vram& vram) : vram_(vram) {}

    void write(const VramImage& image) override
    {
        // The top row alone decides, so an image goes wholly one way or the other.
        if (image.rect.y < kVramHeight)
            vram_.writeImage(image);
        else
            vram_.writeExtraRows(image);
    }

private:
    Vram& vram_;
};

u8 lastTexel(u8 first, u8 length)
{
    // Saturates where plain byte arithmetic would wrap: 250 with length 10 gives 259, kept as 255.
    // A length of 0 counts as 1, so the last texel never lies before the first.
    return saturate<u8>(first + std::max<s32>(length, 1) - 1);
}

} // namespace

TextureRef textureRefOfSpritePart(const SpritePartRecord& part)
{
    return makeTextureRef(encodeTextureFlags(decodeTexturePage(part.texturePage), decodeClutWord(part.clut)), part.u,
                          part.v, lastTexel(part.u, part.width), lastTexel(part.v, part.height));
}

void SpriteEngine::applyObjectColour(SpriteObject& object)
{
    if (object.type != SpriteType::Parts)
        return;
    // Changes parts that are already built; later ones get the object's colour in place().
    for (SpritePartRecord& part : object.builtParts()) {
        part.colour = object.colourWord();
        part.setBlend(object.blend);
    }
}

void SpriteEngine::setObjectColour(SpriteObject& object, u8 red, u8 green, u8 blue)
{
    object.colour = {red, green, blue};
    // The GPU ignores the colour of raw textures, so the bit must go for the new colour to show.
    object.command &= ~gpu::kRawTexture;
    applyObjectColour(object);
}

void SpriteEngine::setObjectBlendMode(SpriteObject& object, u32 blend)
{
    object.blend = blend & 7;
    object.command = (object.command & ~gpu::kSemiTransparent) | (object.blend != 0 ? gpu::kSemiTransparent : 0);

    // Points and rectangles keep the GPU's mode itself.
    if (object.kind != SpriteKind::Point && object.kind != SpriteKind::Rectangle)
        applyObjectColour(object);
    else if (object.blend != 0)
        --object.blend;
}

void SpriteEngine::loadImages(SpriteObject& object, u32 position)
{
    const SpriteBytes bytes(object.animFile);
    // The count only says where the records begin: they run on to the first tag that is neither kind.
    const u32 count = bytes.longWord(position);
    // In 64 bits, so that a huge count cannot wrap round. A count of 2 at position 100 puts the
    // first record at 112.
    u64 record = position + 4 + 4 * u64{count};
    for (;;) {
        const ScriptImageHeader header = readScriptImageHeader(bytes, record);
        if (header.tag != ScriptImageHeader::kAtCells && header.tag != ScriptImageHeader::kAtOrigin)
            return;
        const bool atCells = header.tag == ScriptImageHeader::kAtCells;
        const VramRect rect =
            VramRect::of(header.x + (atCells ? object.view().cellAtX : header.originX),
                         header.y + (atCells ? object.view().cellAtY : header.originY), header.width, header.height);
        const u64 pixels = record + sizeof(header);
        // A record that does not fit ends the loading with a fault; the images queued before it
        // stay queued.
        if (rect.width < 0 || rect.height < 0 || !bytes.holds(pixels, 2 * rect.area()))
            return setFault(SpriteFault::ReadOutsideFile, static_cast<u32>(record));
        queueImage(rect, object.animFile, static_cast<u32>(pixels));
        // The next record follows the pixels directly: a 16 by 8 image moves it on by 16 + 256
        // bytes.
        record = pixels + 2 * rect.area();
    }
}

void SpriteEngine::queueImage(const VramRect& rect, const SpriteFile* file, u32 position)
{
    pendingImages.push_back({.rect = rect, .file = file, .position = position, .fromScript = true});
}

void SpriteEngine::flushImages(Vram& vram)
{
    VramImageWriter writer(vram);
    flushImagesTo(writer);
}

void SpriteEngine::flushImagesTo(SpriteImageWriter& writer)
{
    const auto write = [&](const SpriteImageUpload& upload) {
        image_.rect = upload.rect;
        image_.markEdges = upload.markEdges;
        // Zeroed first, so an upload without a file clears its rectangle. The buffer is reused for
        // the next upload, so a writer may not hold on to it.
        image_.pixels.assign(upload.rect.area(), 0);
        if (upload.file)
            SpriteBytes(upload.file).copyWords(upload.position, image_.pixels);
        writer.write(image_);
    };
    // Script images go first, in the order they were queued. The second pass runs backwards: a
    // frame's clear, queued last, comes before its cells, and its palette after them. It also
    // drops the script images without writing them twice.
    for (const SpriteImageUpload& upload : pendingImages)
        if (upload.fromScript)
            write(upload);
    for (; !pendingImages.empty(); pendingImages.pop_back())
        if (!pendingImages.back().fromScript)
            write(pendingImages.back());
}

} // namespace corvath
