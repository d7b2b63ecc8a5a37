/*
 * Reads a sprite file in two stages: the entry points judge the section count in the header, then
 * one shared parser checks the animation table and the frames against the file's bounds and copies
 * the bytes. What is kept is those bytes and three section offsets, so each query builds a small
 * table view over the bytes again. Palettes get no more than a check of where they start, because
 * their colours are copied later by a routine that can work word by word. The frame walk drives a
 * sprite engine of its own, which composes one frame at a time into the caller's VRAM.
 */
#include "graphics/sprite/SpriteFile.h"

#include "base/ByteReader.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteLayout.h"
#include "graphics/vram/VramImage.h"

#include <algorithm>

namespace corvath {

namespace {

// Lies at offset 0 as five 32-bit words, 20 bytes in all. The section fields are offsets from the
// start of the file.
struct FileHeader {
    u32 sectionCount;
    u32 animations, frames, palettes;
    // Serves only to work out how many palette sets there are, and is clamped to the file's size
    // there, so it is not checked on reading.
    u32 end;
};

constexpr u32 kSectionCount = 3;

Outcome checkAnimations(const SpriteAnimationTable& table)
{
    const SpriteBytes& bytes = table.bytes;
    // A table without animations is refused with the same error as one that runs out of the file.
    if (table.count() == 0 || !bytes.holds(table.entry(0), 2 * table.count()))
        return spriteFileRangeError("the animation table");
    for (u32 index = 0; index < table.count(); ++index) {
        const SpriteAnimationHeader header{bytes, table.header(index)};
        const u32 lists = directionListCount(header.directionMode());
        // The direction mode decides how many 2-byte list offsets follow the fixed header, so they
        // must be inside before directionList() reads them. Scripts and frame lists are tested at
        // their start alone; setDirectionalFrame checks each list entry when it uses it.
        if (!bytes.holds(header.position, header.kFixedSize + 2 * lists) || !bytes.holds(header.script()))
            return spriteFileRangeError(concat("animation ", index));
        for (u32 list = 0; list < lists; ++list)
            if (!bytes.holds(header.directionList(list)))
                return spriteFileRangeError(concat("animation ", index, "'s frame list"));
    }
    return {};
}

bool cellFits(const SpriteFrameHeader& frame, u32 part)
{
    const u32 cell = frame.cell(part);
    return frame.bytes.holds(cell, frame.compact ? SpriteCompactCell{frame.bytes, cell}.size()
                                                 : SpriteFullCell{frame.bytes, cell}.size());
}

// Steps over prefixes and placements as PlacementReader does, so SpritePrefix::size() has to agree
// with the bytes taken there: a group prefix with offset and angle takes 1 + 2 + 1 = 4.
bool placementsFit(const SpriteFrameHeader& frame)
{
    u32 position = frame.placements();
    for (u32 part = 0; part < frame.partCount(); ++part) {
        while (frame.bytes.byte(position) & SpritePrefix::kPrefix)
            position += SpritePrefix{frame.bytes.byte(position)}.size();
        position += frame.placementSize();
    }
    // The position only grows, so testing where the walk ends covers all that it passed. It now
    // stands just behind the last placement, hence the length of 0.
    return frame.bytes.holds(position, 0);
}

Outcome checkFrame(const SpriteFrameTable& table, u32 number)
{
    const SpriteFrameHeader frame = table.frame(number);
    // Comes first because the part count and the cell offsets below are read from this header.
    if (!table.bytes.holds(frame.position, frame.size()))
        return spriteFileRangeError(concat("frame ", number));
    if (frame.partCount() > table.partLimit())
        return failure("sprite file: ", "frame ", number, " has more parts than the file's frames may have");
    if (!table.bytes.holds(frame.placements(), 0))
        return spriteFileRangeError(concat("frame ", number, "'s parts"));
    for (u32 part = 0; part < frame.partCount(); ++part)
        if (!cellFits(frame, part))
            return spriteFileRangeError(concat("frame ", number, "'s cell ", part));
    if (!placementsFit(frame))
        return spriteFileRangeError(concat("frame ", number, "'s placements"));
    return {};
}

Outcome checkFrames(const SpriteFrameTable& table)
{
    // One leading word and one word per frame: three frames need 8 bytes. Frame numbers start at
    // 1, as the leading word takes the place of frame 0.
    if (!table.bytes.holds(table.position, 2 + 2 * table.count()))
        return spriteFileRangeError("the frame table");
    for (u32 number = 1; number <= table.count(); ++number)
        CORVATH_CHECK(checkFrame(table, number));
    return {};
}

} // namespace

// A view that owns nothing, so the file's bytes must outlive it. A null file gives an empty span.
SpriteBytes::SpriteBytes(const SpriteFile* file) : bytes_(file ? ByteSpan(file->bytes) : ByteSpan()) {}

void SpriteBytes::copyWords(u64 position, std::span<u16> words) const
{
    // A run wholly inside the file is copied at once. Otherwise each word is read on its own, so a
    // run that crosses the end still gets the words before it.
    if (!words.empty() && holds(position, words.size_bytes())) {
        std::memcpy(words.data(), bytes_.data() + position, words.size_bytes());
        return;
    }
    for (size_t index = 0; index < words.size(); ++index)
        words[index] = word(position + 2 * index);
}

Failure spriteFileRangeError(std::string_view what)
{
    return failure("sprite file: ", what, " lies outside the file");
}

Result<SpriteFile> parseSpriteFile(ByteSpan bytes)
{
    const auto header = loadAt<FileHeader>(bytes, 0);
    if (!spanHolds(bytes, header.animations, 2) || !spanHolds(bytes, header.frames, 2) ||
        !spanHolds(bytes, header.palettes, 4))
        return spriteFileRangeError("a section");
    CORVATH_CHECK(checkAnimations({bytes, header.animations}));
    CORVATH_CHECK(checkFrames({bytes, header.frames}));
    return SpriteFile{Bytes(bytes.begin(), bytes.end()), header.animations, header.frames, header.palettes};
}

Result<SpriteFile> readSpriteFile(ByteSpan bytes)
{
    // The size test must stand first, since it keeps the header from being loaded out of too few
    // bytes.
    if (bytes.size() < sizeof(FileHeader) || loadAt<FileHeader>(bytes, 0).sectionCount != kSectionCount)
        return failure("not a sprite file: it does not start with its three sections");
    return parseSpriteFile(bytes);
}

Result<SpriteFile> readSpriteFileLenient(ByteSpan bytes)
{
    if (bytes.size() < sizeof(FileHeader) || loadAt<FileHeader>(bytes, 0).sectionCount < kSectionCount)
        return failure("not a sprite file: it does not start with at least three sections");
    return parseSpriteFile(bytes);
}

u32 SpriteFile::animationCount() const
{
    return SpriteAnimationTable{this, animationSection}.count();
}

u32 SpriteFile::frameCount() const
{
    return SpriteFrameTable{this, frameSection}.count();
}

bool SpriteFile::hasCompactFrames() const
{
    return SpriteFrameTable{this, frameSection}.compact();
}

u32 SpriteFile::paletteSetCount() const
{
    const SpritePaletteTable table{this, paletteSection};
    const u32 end = static_cast<u32>(std::min<size_t>(loadAt<FileHeader>(bytes, 0).end, bytes.size()));
    // Guards the division below against zero colours, and the unsigned subtraction against
    // wrapping when the sets would start at or behind the end.
    if (table.coloursPerSet() == 0 || end <= table.set(0))
        return 1;
    // A set takes 2 bytes per colour and an incomplete one is dropped: 1600 bytes at 256 colours
    // give 1600 / 512 = 3 sets.
    return std::max(1u, (end - table.set(0)) / (2 * table.coloursPerSet()));
}

VramImage SpriteFile::paletteSetImage(s32 x, s32 y, u32 set) const
{
    const SpritePaletteTable table{this, paletteSection};
    VramImage image;
    image.rect = VramRect::of(x, y, table.coloursPerSet(), 1);
    image.pixels.resize(table.coloursPerSet());
    table.bytes.copyWords(table.set(set), image.pixels);
    return image;
}

void SpriteFile::forEachFrame(const SpriteVramPlaces& places, u32 paletteSet, Vram& vram,
                              const std::function<void(std::span<const SpritePartRecord>)>& visit,
                              bool writePalette) const
{
    // No script takes a step here, so the engine's pace and seed do not matter.
    SpriteEngine engine;
    SpriteObject object;
    engine.setupObject(object, *this, places.paletteX, places.paletteY, places.cellAtX, places.cellAtY, paletteSet);
    // Must follow setupObject, so that the caller's choice is what counts. The first composed
    // frame clears the flag, so the palette is queued once at most.
    object.flags.set(SpriteFlag::PalettePending, writePalette);
    object.setPartLimit(kMaxSpriteParts);

    for (u32 number = 1; number <= frameCount(); ++number) {
        // A fault left from the frame before would hide this one.
        engine.clearFault();
        engine.setFrame(object, number);
        engine.flushFrameChanges();
        // The cells reach VRAM before `visit` runs, so it can read this frame's texels.
        engine.flushImages(vram);
        // After a fault the part count may still be an earlier frame's, as composeFrame sets it
        // last.
        if (!engine.faulted())
            visit(object.builtParts());
    }
}

} // namespace corvath
