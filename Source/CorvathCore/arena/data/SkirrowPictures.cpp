/*
 * Turns the arena's picture archive, the gears' own pictures, the portraits and the drawing tables
 * into images with fixed places in VRAM, and into the GPU words that draw from them. For an
 * archive picture the palette is changed first, then its words are kept, and only then are palette
 * and pixels moved into the upload list. The sprite strips are built from those words, so the
 * archive has to be parsed before them. The gear functions take a slot of 0 or 1, which chooses
 * between two places in VRAM so that both gears fit side by side.
 */
#include "arena/data/SkirrowPictures.h"

#include "arena/data/SkirrowGearFile.h"
#include "base/ByteReader.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "graphics/images/Tim.h"

#include <algorithm>

namespace corvath {

namespace {

// A count word, then one offset word for each picture.
constexpr size_t kPictureArchiveLeast = 4 + 4 * kSkirrowPictures;
// The PlayStation's GPU skips a texel whose colour is 0x0000, so black needs this bit to be drawn.
// In a primitive with blending on, the same bit makes the texel blend.
constexpr u16 kOpaqueBit = 0x8000;

/// The GPU's words for a picture at its place in VRAM.
struct PictureWords {
    u16 page;
    u16 palette;
    u8 u, v;
    s16 cx, cy;

    u16 page4() const { return page | 0x20; }
    u16 uv() const { return static_cast<u16>(v << 8 | u); }
};

// Needs a picture with a palette. The page word holds x / 64 in bits 0 to 3 and bits 8 and 9 of y
// in bits 4 and 11: an image at (704, 256) gives 0x1B. The palette word is y * 64 + x / 16, so
// (16, 481) gives 0x7841. u counts four texels to a VRAM word, which is right for 4-bit pictures
// only.
PictureWords wordsOf(const Tim& tim)
{
    const VramRect& at = tim.image.rect;
    const VramRect& palette = tim.clut->rect;
    const s32 x = at.x, y = at.y;
    return {static_cast<u16>((x >> 6 & 0xF) | (y >> 4 & 0x10) | (y & 0x200) << 2),
            static_cast<u16>(palette.y << 6 | (palette.x >> 4 & 0x3F)),
            static_cast<u8>((x & 0x3F) * 4),
            static_cast<u8>(y & 0xFF),
            palette.x,
            palette.y};
}

/// Each change only as far as the palette reaches.
void setColour(Tim& tim, size_t index, u16 colour)
{
    if (index < tim.clut->pixels.size())
        tim.clut->pixels[index] = colour;
}

// Colour 0 becomes the one that is not drawn; the others of the first 16 get the bit, so that a
// black among them still shows.
void makeSeeThrough(Tim& tim)
{
    std::vector<u16>& colours = tim.clut->pixels;
    setColour(tim, 0, 0);
    for (size_t c = 1; c < std::min<size_t>(16, colours.size()); ++c)
        colours[c] |= kOpaqueBit;
}

void changePalette(s32 n, Tim& tim)
{
    switch (n) {
    case 12:
    case 13:
    case 15:
    case 16: makeSeeThrough(tim); break;
    case 14:
        setColour(tim, 0, 0);
        setColour(tim, 2, 0x9063);
        setColour(tim, 3, 0xFFFF);
        break;
    case 21:
        setColour(tim, 0, 0);
        setColour(tim, 1, 0x8000);
        break;
    case 23:
        setColour(tim, 0, 0);
        setColour(tim, 2, 0x8000);
        setColour(tim, 3, 0xFFFF);
        break;
    case 24: setColour(tim, 0, 0); break;
    case 26:
        // Starts at 0, unlike `makeSeeThrough`: here even a colour of 0x0000 becomes a drawn
        // black.
        for (size_t c = 0; c < std::min<size_t>(256, tim.clut->pixels.size()); ++c)
            tim.clut->pixels[c] |= kOpaqueBit;
        break;
    default: break;
    }
}

// Reads the palette's place as well as the image's. Bits 5 and 6 of a page word choose the
// blending and bit 7 means 8-bit texels: 0x20 adds to what is behind, 0x40 subtracts from it, and
// 0x80 alone averages the two.
void keepWords(s32 n, const Tim& tim, SkirrowTextureWords& words)
{
    const PictureWords w = wordsOf(tim);
    if (n < 12) {
        words.smallUvs[n] = w.uv();
        words.smallPalettes[n] = w.palette;
        // One word serves all twelve, each overwriting the last, so they have to share a page.
        words.smallPage = w.page4();
        return;
    }
    if (n >= 17 && n <= 20) {
        words.widePages[n - 17] = w.page | 0xA0;
        words.widePalettes[n - 17] = w.palette;
        return;
    }
    // Keeps no u: the strips take theirs straight from the drawing tables.
    const auto keepThree = [&](size_t i) {
        words.threePages[i] = w.page4();
        words.threePalettes[i] = w.palette;
        words.threeVs[i] = w.v;
    };
    switch (n) {
    case 12: keepThree(0); break;
    case 15: keepThree(1); break;
    case 25: keepThree(2); break;
    case 13:
        words.seeThroughPage = w.page | 0x40;
        words.seeThroughPalette = w.palette;
        words.seeThroughU = w.u;
        words.seeThroughV = w.v;
        break;
    case 14:
        words.picture14Page = w.page4();
        words.picture14Palette = w.palette;
        break;
    case 16: {
        // The row just below the palette serves as palette and texture at once. Its words 0 and 1
        // are two colours; words 2 and 3 are 4-bit texels that name them. With four texels to a
        // word, those start 8 and 12 texels past the row's x. `makeSkirrowBarImage` writes a row
        // of this layout.
        const s32 row = w.cy + 1;
        words.picture16Page = w.page4();
        words.picture16RowPalette = static_cast<u16>(row << 6 | (w.cx >> 4 & 0x3F));
        // The cast leaves the low 8 bits of the row as v: row 481 gives 225.
        words.picture16RowUvs = {static_cast<u16>(row << 8 | ((w.cx * 4 + 8) & 0xFC)),
                                 static_cast<u16>(row << 8 | ((w.cx * 4 + 12) & 0xFC))};
        words.picture16RowRect = {w.cx, static_cast<s16>(row), 4, 1};
        break;
    }
    case 21:
        words.picture21Rect = tim.image.rect;
        words.picture21Palette = w.palette;
        break;
    case 22: words.picture22Rect = tim.image.rect; break;
    case 23:
        words.picture23Uv = w.uv();
        words.picture23Palette = w.palette;
        words.picture23Page = w.page4();
        break;
    case 26:
        words.rampPage = w.page | 0x80;
        words.rampPalette = w.palette;
        words.rampV = w.v;
        break;
    default: break;
    }
}

Outcome readPicture(ByteSpan archive, s32 n, SkirrowPictures& pictures)
{
    // Picture 5's offset, for example, is the word at byte 24.
    const u32 offset = loadAt<u32>(archive, 4 + 4 * static_cast<size_t>(n));
    if (offset >= archive.size())
        return failure("Skirrow's picture ", n, " lies past its archive");
    CORVATH_TRY(tim, readTim(archive.subspan(offset)));
    if (!tim.clut)
        return failure("Skirrow's picture ", n, " has no palette");
    // Both steps come before the moves below: `changePalette` on a palette already moved away
    // would find no colours and silently change nothing.
    changePalette(n, tim);
    keepWords(n, tim, pictures.words);
    // Picture 22 borrows another's palette.
    if (n != 22)
        pictures.uploads.push_back(std::move(*tim.clut));
    pictures.uploads.push_back(std::move(tim.image));
    return {};
}

VramImage imageAt(VramRect rect, std::vector<u16> pixels)
{
    return VramImage{.rect = rect, .pixels = std::move(pixels)};
}

} // namespace

Result<SkirrowPictures> parseSkirrowPictures(ByteSpan archive)
{
    // The size is tested first, so that the count word can be read. An archive with more pictures
    // passes, and the extra ones are ignored.
    if (archive.size() < kPictureArchiveLeast || loadAt<u32>(archive, 0) < kSkirrowPictures)
        return failure("Skirrow's picture archive holds fewer pictures than the arena draws with");
    SkirrowPictures pictures;
    for (s32 n = 0; n < kSkirrowPictures; ++n)
        CORVATH_CHECK(readPicture(archive, n, pictures));
    return pictures;
}

Result<SkirrowPictures> readSkirrowPictures(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(archive, readSkirrowFile(disc, index, kSkirrowDirectory, kSkirrowPicturesFile));
    return parseSkirrowPictures(archive);
}

// Walks the texture chunks one after another, each a 16-byte header followed by its 16-bit words.
// A gear without textures gives an empty list, not a failure.
Result<std::vector<VramImage>> readSkirrowGearTextures(const SkirrowGearFile& gear, s32 slot)
{
    constexpr u32 kPixels = 0x1100;
    constexpr u32 kPalette = 0x1101;
    const ByteSpan file = gear.bytes;
    std::vector<VramImage> textures;
    const u32 section = gear.textureOffset;
    if (section == 0)
        return textures;
    if (!spanHolds(file, section, 4))
        return failure("a gear file's textures lie past it");
    const u32 count = loadAt<u32>(file, section);
    // Steps over one word per texture without reading it. The sum is in u64, so a huge count
    // cannot wrap round and pass the checks below.
    u64 at = u64{section} + 4 + u64{count} * 4;
    for (u32 i = 0; i < count; ++i) {
        if (!spanHolds(file, at, 16))
            return failure("a gear file's texture ", i, " lies past it");
        const u32 kind = loadAt<u32>(file, at);
        // A chunk of another kind ends the list early, without a failure.
        if (kind != kPixels && kind != kPalette)
            break;
        const s16 x = loadAt<s16>(file, at + 8), y = loadAt<s16>(file, at + 10);
        const s16 w = loadAt<s16>(file, at + 12), h = loadAt<s16>(file, at + 14);
        // Going through u16 keeps a negative side from being sign-extended in the product; the
        // next test then refuses it.
        const u64 bytes = u64{2} * static_cast<u16>(w) * static_cast<u16>(h);
        if (w < 0 || h < 0 || !spanHolds(file, at + 16, bytes))
            return failure("a gear file's texture ", i, " runs past it");
        ByteReader in(file, at + 16);
        // The file's places are relative: pixels move along x to the slot's columns, and palettes
        // move down to row 511 or 510.
        const VramRect place = kind == kPixels ? VramRect{static_cast<s16>(x + (slot == 0 ? 960 : 896)), y, w, h}
                                               : VramRect{x, static_cast<s16>(y + (slot == 0 ? 511 : 510)), w, h};
        textures.push_back(imageAt(place, in.array<u16>(static_cast<u64>(w) * h)));
        at += 16 + bytes;
    }
    return textures;
}

Result<SkirrowGearPictures> readSkirrowGearPictures(const SkirrowGearFile& gear, s32 slot)
{
    constexpr size_t kEmblemSide = 22;
    const ByteSpan file = gear.bytes;
    const u64 at = gear.colourBlockOffset;
    if (!spanHolds(file, at, 512 + kEmblemSide * kEmblemSide + 256))
        return failure("a gear file's pictures lie past it");
    // One reader runs through palette, emblem and block, so these reads must stay in the file's
    // order: 512, 484 and 256 bytes.
    ByteReader in(file, at);
    SkirrowGearPictures pictures;
    pictures.palette = imageAt({0, static_cast<s16>(502 + slot), 256, 1}, in.array<u16>(256));
    std::vector<u16> emblem;
    for (size_t row = 0; row < kEmblemSide; ++row) {
        const ByteSpan bytes = in.bytes(kEmblemSide);
        // Two 8-bit texels make a word, the left one in the low byte. For slot 0 the first word
        // takes bytes 21 and 20, the last bytes 1 and 0.
        for (size_t k = 0; k < kEmblemSide / 2; ++k) {
            // Side 0 faces the other way, so its emblem is mirrored.
            const u8 low = slot == 1 ? bytes[2 * k] : bytes[21 - 2 * k];
            const u8 high = slot == 1 ? bytes[2 * k + 1] : bytes[20 - 2 * k];
            emblem.push_back(static_cast<u16>(low | high << 8));
        }
    }
    pictures.emblem = imageAt({static_cast<s16>(896 + 16 * slot), 256, 11, 22}, std::move(emblem));
    pictures.block = imageAt({928, static_cast<s16>(256 + 8 * slot), 16, 8}, in.array<u16>(128));
    return pictures;
}

VramRect portraitPixelRect(s32 gear)
{
    // Seven portraits fill a column, and columns are 32 words apart: gear 13 lies in column 1, row
    // 6, at (448, 384).
    return {static_cast<s16>(416 + 32 * (gear / 7)), static_cast<s16>(64 * (gear % 7)), 30, 64};
}

VramRect portraitPaletteRect(s32 gear)
{
    return {512, static_cast<s16>(511 - gear), 128, 1};
}

Result<std::vector<VramImage>> parseSkirrowPortraits(ByteSpan file, std::span<const u8> gears)
{
    constexpr size_t kPaletteColours = 128;
    std::vector<VramImage> images;
    for (const u8 gear : gears) {
        // Each gear's record starts with its 256-byte palette, and the pixels follow at once. One
        // gear past the file's end fails the whole call.
        const size_t at = kSkirrowPortraitBytes * gear;
        if (!spanHolds(file, at, kSkirrowPortraitBytes))
            return failure("Skirrow's portraits hold none of gear ", gear);
        ByteReader in(file, at);
        images.push_back(imageAt(portraitPaletteRect(gear), in.array<u16>(kPaletteColours)));
        const VramRect pixels = portraitPixelRect(gear);
        images.push_back(imageAt(pixels, in.array<u16>(static_cast<u64>(pixels.width) * pixels.height)));
    }
    return images;
}

Result<std::vector<VramImage>> readSkirrowPortraits(const DiscImage& disc, const DiscFileIndex& index,
                                                    std::span<const u8> gears)
{
    const DiscFileRecord* record = index.find(kSkirrowDirectory, kSkirrowPortraitsFile);
    if (!record || !record->holdsFile())
        return failure("the disc lacks Skirrow's portraits");
    CORVATH_TRY(file, disc.readFile(*record));
    return parseSkirrowPortraits(file, gears);
}

u16 skirrowBarColour(SkirrowRgb colour)
{
    // Stretches 128 to 255 over the 5 bits of a channel: 255 gives 31, 200 gives 18, and 128 or
    // less gives 0. The top bit keeps an all-dark colour from becoming 0x0000, which would not be
    // drawn.
    const auto channel = [](u8 c) { return (std::max<s32>(c, 128) - 128) >> 2; };
    return static_cast<u16>(kOpaqueBit | channel(colour.blue) << 10 | channel(colour.green) << 5 | channel(colour.red));
}

VramImage makeSkirrowPaletteImage(const SkirrowDrawingTables& tables)
{
    return imageAt({928, 272, 16, 1}, {tables.palette.begin(), tables.palette.end()});
}

VramImage makeSkirrowRampImage(const SkirrowDrawingTables& tables)
{
    constexpr s16 kRampEntries = 255;
    std::vector<u16> ramp(tables.colourRamp.begin(), tables.colourRamp.begin() + kRampEntries);
    // Works on a copy, so the tables keep their colours without the bit.
    for (u16& colour : ramp)
        colour |= kOpaqueBit;
    return imageAt({0, 509, kRampEntries, 1}, std::move(ramp));
}

VramImage makeSkirrowPanelImage(ByteSpan bytes)
{
    constexpr VramRect kPanel{320, 256, 56, 43};
    ByteReader in(bytes);
    // Reads at most 56 * 43 = 2408 words and ignores what follows; a shorter span is read as far
    // as its whole words go.
    std::vector<u16> pixels = in.array<u16>(std::min<size_t>(kPanel.area(), bytes.size() / 2));
    return imageAt(kPanel, std::move(pixels));
}

VramImage makeSkirrowBarImage(VramRect rect, SkirrowRgb a, SkirrowRgb b)
{
    // The two colours are the row's own palette: 0x0000 is four texels of colour 0, and 0x1111
    // four of colour 1.
    return imageAt(rect, {skirrowBarColour(a), skirrowBarColour(b), 0x0000, 0x1111});
}

SkirrowSpriteStrips makeSkirrowSpriteStrips(const SkirrowDrawingTables& tables, const SkirrowPictures& pictures)
{
    const SkirrowTextureWords& words = pictures.words;
    // Zeroed, so entries of strip 0 past the small pictures' words stay 0.
    SkirrowSpriteStrips strips{};
    std::copy(words.smallUvs.begin(), words.smallUvs.end(), strips[0].uvs.begin());
    std::copy(words.smallPalettes.begin(), words.smallPalettes.end(), strips[0].palettes.begin());
    strips[0].page = words.smallPage;
    strips[0].frameSize = 38;
    strips[0].halfSize = 96;
    strips[0].blends = true;

    struct Strip {
        size_t picture; ///< of the three pictures: 12, 15 and 25
        size_t uRow, vRow;
        u8 frameSize;
        u16 halfSize;
        bool blends;
    };
    // Entry s fills strip s + 1. The first and third are alike here; only the page word changed
    // after the loop tells them apart, so that change has to come last.
    constexpr std::array<Strip, 4> kStrips{{
        {0, 0, 2, 31, 96, true},
        {1, 1, 3, 15, 72, false},
        {0, 0, 2, 31, 96, true},
        {2, 1, 4, 15, 32, true},
    }};
    for (size_t s = 0; s < kStrips.size(); ++s) {
        const Strip& strip = kStrips[s];
        SkirrowSpriteStrip& out = strips[s + 1];
        // Added to each table row in 8 bits, so v wraps within the page: a base of 192 and a row
        // of 80 give 16.
        const u8 vBase = words.threeVs[strip.picture];
        for (size_t i = 0; i < 16; ++i)
            out.uvs[i] = static_cast<u16>(static_cast<u8>(vBase + tables.stripRows[strip.vRow][i]) << 8 |
                                          tables.stripRows[strip.uRow][i]);
        out.palettes.fill(words.threePalettes[strip.picture]);
        out.page = words.threePages[strip.picture];
        out.frameSize = strip.frameSize;
        out.halfSize = strip.halfSize;
        out.blends = strip.blends;
    }
    // Sprite 3 draws the first picture with the other blending: bits 5 and 6 of its page word set to 2.
    strips[3].page = static_cast<u16>((strips[3].page | 0x40) & ~0x20);
    return strips;
}

} // namespace corvath
