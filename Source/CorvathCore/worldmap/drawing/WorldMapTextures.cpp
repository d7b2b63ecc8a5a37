/*
 * Fills the world map's VRAM from a scene's texture files and keeps its animated textures moving.
 * loadWorldMapTextureFile unpacks a file, writes its pictures, then reads palette rows back out of
 * VRAM and has fadePaletteRows make the fog levels from them. readTextureAnimations pairs a
 * scene's image data with the program's definitions and checks the sizes once, so animateTextures
 * can index frames directly. An animation points at its definition instead of copying it, so the
 * definitions must outlive the animations.
 */
#include "worldmap/drawing/WorldMapTextures.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "graphics/images/Tim.h"
#include "graphics/vram/Vram.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/scene/WorldMapScene.h"

namespace corvath {
namespace {

constexpr s32 kPaletteFrameBytes = 16;

s32 frameBytesOf(const TextureAnimationDef& definition, bool paletteFrames)
{
    return paletteFrames ? kPaletteFrameBytes : definition.width * definition.height * 2;
}

// The weights a and b add up to 4096. A 5-bit channel is widened to 8 bits to match the fog, and
// the shift by 15 takes off the weight's 12 bits and those 3 together. For channel 31, fog 128 and
// a = b = 2048: (248 * 2048 + 2048 * 128) >> 15 = 23.
u16 fadeColour(u16 colour, s32 a, s32 b, const FogColour& fog)
{
    // The PlayStation treats a colour word of 0 as transparent, so fading it would make clear
    // texels solid.
    if (colour == 0)
        return 0;
    u16 faded = colour & 0x8000;
    for (s32 channel = 0; channel < 3; ++channel) {
        const s32 k = colour >> (5 * channel) & 31;
        const s32 value = ((k * 8) * b + a * fog[static_cast<size_t>(channel)]) >> 15;
        faded = static_cast<u16>(faded | (value & 31) << (5 * channel));
    }
    return faded;
}

} // namespace

void fadePaletteRows(std::span<const u16, 256> row, s32 count, const FogColour& fog, std::span<u16> out)
{
    for (s32 level = 0; level < count; ++level) {
        // Level 0 is the row unfaded, and a stops short of 4096: four levels give 0, 1024, 2048
        // and 3072. The caller sizes out for count * 256 colours.
        const s32 a = level * 4096 / count, b = 4096 - a;
        for (size_t i = 0; i < row.size(); ++i)
            out[static_cast<size_t>(level) * 256 + i] = fadeColour(row[i], a, b, fog);
    }
}

Outcome loadWorldMapTextureFile(Vram& vram, const DiscImage& disc, const DiscFileIndex& index, s32 file, s32 paletteRow,
                                s32 rowCount, s32 levels, s32 destinationRow, s32 destinationRows, const FogColour& fog)
{
    const DiscFileRecord* record = index.find(kWorldMapDirectory, file);
    if (!record || !record->holdsFile())
        return failure("the disc lacks the world map's texture file ", file);
    CORVATH_TRY(bytes, disc.readFile(*record));
    Result<Bytes> decoded = decodeLzss(bytes);
    if (decoded.failed())
        return failure("world map texture file ", file, ": ", decoded.error());
    Result<std::vector<VramImage>> images = readTimArchive(*decoded);
    if (images.failed())
        return failure("world map texture file ", file, ": ", images.error());

    const ScopedSourceKind scenery(vram, SourceKind::Scenery);
    // The pictures must go in before the loop below, which reads their palettes back from VRAM.
    for (const VramImage& image : *images)
        vram.writeImage(image);
    VramImage fogLevels{.rect = {0, static_cast<s16>(destinationRow), 256, static_cast<s16>(destinationRows)}};
    std::vector<u16> work(static_cast<size_t>(rowCount * levels) * 256);
    std::array<u16, 256> row{};
    for (s32 i = 0; i < rowCount; ++i) {
        for (s32 x = 0; x < 256; ++x)
            row[static_cast<size_t>(x)] = vram.pixel(x, (paletteRow + i) % 512);
        // Source row i owns the rows of work from i * levels: with 8 levels, row 2 fills rows 16
        // to 23.
        fadePaletteRows(row, levels, fog, std::span(work).subspan(static_cast<size_t>(i * levels) * 256));
    }
    // The height follows the rows kept, so rectangle and pixels agree: 2 palette rows of 4 levels
    // make 8 rows, and stay 8 when destinationRows is 10.
    work.resize(static_cast<size_t>(std::min(destinationRows, rowCount * levels)) * 256);
    fogLevels.rect.height = static_cast<s16>(work.size() / 256);
    fogLevels.pixels = std::move(work);
    vram.writeImage(fogLevels);
    return {};
}

// The section holds a u32 count, then one u32 offset per animation, counted from the section's
// start. Animation g takes definition g, so the order of both lists matters. On failure, the
// animations appended before the bad one stay in the vector.
Outcome readTextureAnimations(std::vector<TextureAnimation>& animations, ByteSpan section,
                              std::span<const TextureAnimationDef> definitions, bool paletteFrames)
{
    ByteReader in(section);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("a world map scene's texture animations lack their count");
    if (count > definitions.size() || section.size() < 4 + 4 * u64{count})
        return failure("a world map scene animates ", count, " textures where the program knows ", definitions.size());
    for (u32 g = 0; g < count; ++g) {
        const u32 offset = in.read<u32>();
        const TextureAnimationDef& definition = definitions[g];
        const s32 frameBytes = frameBytesOf(definition, paletteFrames);
        // The highest image number sets how much data must be there: offset 64 with 16-byte frames
        // and images 0 to 2 needs 64 + 3 * 16 = 112 bytes. An empty frame list is refused too,
        // since animateTextures reads at least one entry.
        s32 largest = -1;
        bool negative = definition.frames.empty();
        for (const TextureAnimationFrame& frame : definition.frames) {
            negative = negative || frame.image < 0;
            largest = std::max<s32>(largest, frame.image);
        }
        const u64 needed = u64{offset} + static_cast<u64>(frameBytes) * static_cast<u64>(largest + 1);
        if (negative || frameBytes <= 0 || needed > section.size())
            return failure("a world map texture animation shows images its scene lacks");
        TextureAnimation& animation = animations.emplace_back();
        animation.definition = &definition;
        animation.frames.assign(section.begin() + offset, section.begin() + static_cast<std::ptrdiff_t>(needed));
        animation.frameBytes = frameBytes;
        // A palette frame's eight colours go into the rectangle's first row when the rectangle is larger.
        const s32 pixels = frameBytes / 2;
        // A palette frame has 8 pixels, so a 16 by 1 rectangle becomes 8 by 1, while a 4 by 2 one
        // keeps its shape.
        const bool fits = definition.width * definition.height == pixels;
        animation.image.rect = {definition.x, definition.y, fits ? definition.width : static_cast<s16>(pixels),
                                fits ? definition.height : s16{1}};
        animation.image.pixels.resize(static_cast<size_t>(pixels));
        animation.image.sourceKind = SourceKind::Scenery;
    }
    return {};
}

// The countdown starts at 1 and the entry at 0, so the first call already moves on to entry 1, or
// back to 0 if the list ends there.
void animateTextures(std::span<TextureAnimation> animations, Vram& vram)
{
    for (TextureAnimation& animation : animations) {
        const std::vector<TextureAnimationFrame>& frames = animation.definition->frames;
        if (--animation.countdown != 0)
            continue;
        animation.entry += 1;
        // A negative duration marks the end of the list, as running off the vector does; both
        // start again at entry 0.
        if (animation.entry >= std::ssize(frames) || frames[static_cast<size_t>(animation.entry)].duration < 0)
            animation.entry = 0;
        const TextureAnimationFrame& frame = frames[static_cast<size_t>(animation.entry)];
        animation.countdown = frame.duration;
        // Image numbers count whole frames, so image 2 of a 16-byte animation starts at byte 32.
        // The bytes pair up low byte first.
        const size_t first = static_cast<size_t>(frame.image) * static_cast<size_t>(animation.frameBytes);
        for (size_t i = 0; i < animation.image.pixels.size(); ++i)
            animation.image.pixels[i] =
                static_cast<u16>(animation.frames[first + 2 * i] | animation.frames[first + 2 * i + 1] << 8);
        vram.writeImage(animation.image);
    }
}

} // namespace corvath
