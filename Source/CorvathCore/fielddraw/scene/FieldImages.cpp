// The pictures that the field writes into its VRAM by itself.
#include "base/ByteReader.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "field/camera/Backdrop.h"
#include "field/map/FieldArchive.h"
#include "field/state/FieldVramRequests.h"
#include "fielddraw/scene/FieldVram.h"
#include "graphics/images/Tim.h"
#include "text/font/GlyphDrawing.h"

#include <algorithm>

namespace corvath {

namespace {

// The whole stretch that is backed up before a scene picture is shown, and written back when it
// goes.
constexpr VramRect kScenePictureArea{kScenePicturePlace.x, kScenePicturePlace.y, 160, 256};

/// The parts of the floor plan that are drawn in once the party knows of them, in 8-bit texels.
constexpr std::array<PixelRect, 5> kMapRegions{
    {{152, 70, 32, 32}, {168, 140, 44, 44}, {120, 72, 24, 28}, {112, 92, 36, 32}, {188, 50, 44, 44}}};

/// What lies outside the image is 0.
VramImage cutOut(const VramImage& image, VramRect part)
{
    // The result keeps the part's place within the image as its rectangle. A caller must add the
    // VRAM position, as drawMapRegions does.
    VramImage cut{part};
    for (int y = part.y; y < part.bottom(); ++y)
        for (int x = part.x; x < part.right(); ++x)
            cut.pixels.push_back(x < image.rect.width && y < image.rect.height ? image.pixels[y * image.rect.width + x]
                                                                               : 0);
    return cut;
}

/// Pixel mode draws as every text does; otherwise the field ORs each glyph's box into the strip.
void drawStripGlyph(const MessageFont* font, const GlyphPlacement& glyph, s32 plane, VramImage& strip)
{
    if (font && font->pixelMode())
        drawGlyphPixels(font, glyph.code, strip.pixels, strip.rect.width, glyph.x, plane, glyph.stepRest);
    else if (font && glyph.x < strip.rect.width)
        orGlyphIntoStrip(rasterizeGlyph(*font, glyph.code), glyph.x, plane, strip);
}

} // namespace

// The place decides the position, and the coordinates stored in the TIM are ignored. The CLUT is
// optional on both sides, and is written just when the TIM has one and the place wants one.
Outcome FieldVram::placeFieldImage(const Tim& tim, const FieldImagePlace& place)
{
    if (tim.clut && place.clutY != FieldImagePlace::kNoClut) {
        const std::vector<u16>& colours = tim.clut->pixels;
        // A width or height of 0 in the place means the TIM's own.
        const s64 width = place.clutWidth != 0 ? place.clutWidth : tim.clut->rect.width;
        const s64 height = place.clutHeight != 0 ? place.clutHeight : tim.clut->rect.height;
        // This guards the copy below, which takes the first colours of the CLUT. A place of 16 by
        // 1 takes 16 from a CLUT of 256, while one of 16 by 2 fails on a CLUT of 16.
        if (width * height > std::ssize(colours))
            return failure("a field image's CLUT is smaller than its place");
        const VramRect rect = VramRect::of(place.clutX, place.clutY, width, height);
        vram.writeImage({rect, {colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(rect.area())}});
    }
    VramImage image = tim.image;
    image.rect.x = place.x;
    image.rect.y = place.y;
    vram.writeImage(image);
    return {};
}

Result<Tim> FieldVram::readFieldImage(s32 file) const
{
    const DiscFileRecord* record = fileIndex_->find(kFieldDirectory, file);
    if (!record)
        return failure("the disc lacks field image file ", file);
    CORVATH_TRY(bytes, disc_->readFile(*record));
    return readTim(bytes).withContext(concat("field image file ", file));
}

Outcome FieldVram::uploadFieldImage(s32 file, const FieldImagePlace& place)
{
    CORVATH_TRY(tim, readFieldImage(file));
    return placeFieldImage(tim, place);
}

// The file holds one word, then a table of offsets from the file's start, one for each entry of
// systemImagePlaces. A failure part way leaves the images before it in VRAM.
Outcome FieldVram::uploadSystemImages()
{
    const DiscFileRecord* record = fileIndex_->find(kFieldDirectory, kSystemImagesFile);
    if (!record)
        return failure("the disc lacks the field's system images");
    CORVATH_TRY(bytes, disc_->readFile(*record));
    ByteReader in(bytes, sizeof(u32));
    const std::vector<u32> offsets = in.array<u32>(tables.systemImagePlaces.size());
    if (in.overran())
        return failure("the field's system images are cut short");
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] >= bytes.size())
            return failure("a field system image lies past its file");
        CORVATH_TRY(tim, readTim(ByteSpan(bytes).subspan(offsets[i])).withContext(concat("field system image ", i)));
        CORVATH_CHECK(placeFieldImage(tim, tables.systemImagePlaces[i]));
    }
    // Read back after the images are in place, and before uploadCompassPalette first writes to
    // this row. It is the unchanged source from which each later row is made.
    for (size_t i = 0; i < compassPalette_.size(); ++i)
        compassPalette_[i] = vram.pixel(kCompassPalette.x + static_cast<int>(i), kCompassPalette.y);
    return {};
}

// A slot stays due for many frames, so the request count is compared with the one last uploaded,
// and each request reads the disc once.
Outcome FieldVram::uploadPortraits(const FieldMessageWindows& windows)
{
    const ScopedSourceKind kind(vram, SourceKind::Portrait);
    for (size_t k = 0; k < kPortraitSlotCount; ++k) {
        const PortraitSlot& slot = windows.portraits[k];
        const bool due = slot.state == PortraitSlot::State::Ready || slot.state == PortraitSlot::State::Loading;
        if (!due || slot.portrait == PortraitSlot::kNoPortrait || slot.requestCount == portraitStamps_[k])
            continue;
        const auto files = pictureImagesOf(tables.faceFiles, static_cast<u32>(slot.portrait));
        if (!files)
            return failure("portrait ", slot.portrait, " has no faces' files");
        // Each slot owns two neighbouring places: slot 1 uses 2 and 3.
        for (size_t face = 0; face < files->size(); ++face)
            CORVATH_CHECK(uploadFieldImage(static_cast<s32>((*files)[face]), tables.portraitPlaces[2 * k + face]));
        // Stamped after the uploads have worked, so a request that failed is still due at the next
        // call.
        portraitStamps_[k] = slot.requestCount;
    }
    return {};
}

Outcome FieldVram::drawMapRegions(u8 mask)
{
    CORVATH_TRY(regions, readFieldImage(kMapRegionsFile));
    for (size_t i = 0; i < kMapRegions.size(); ++i) {
        // Bit i stands for region i: a mask of 5 draws regions 0 and 2.
        if (!(mask >> i & 1))
            continue;
        const PixelRect& texels = kMapRegions[i];
        // Two 8-bit texels share one VRAM pixel, so x and width are halved and rows are not: {152,
        // 70, 32, 32} is cut at {76, 70, 16, 32}. The table's x and width must therefore be even.
        VramImage part = cutOut(regions.image, VramRect::of(texels.x / 2, texels.y, texels.width / 2, texels.height));
        part.rect.x += kScenePicturePlace.x;
        part.rect.y += kScenePicturePlace.y;
        vram.writeImage(part);
    }
    return {};
}

Outcome FieldVram::showScenePicture(const ScenePicture& picture)
{
    // Work is done just when the picture goes on or off. A different file or floor has no effect
    // while one is already shown.
    if (std::exchange(scenePictureOn_, picture.shown) == picture.shown)
        return {};
    const ScopedSourceKind kind(vram, SourceKind::Interface);
    if (!picture.shown) {
        vram.writeImage(scenePictureBackup_);
        return {};
    }
    // The backup has to be taken before the upload covers the area.
    keepArea(kScenePictureArea, scenePictureBackup_);
    CORVATH_CHECK(uploadFieldImage(static_cast<s32>(picture.file), kScenePicturePlace));
    // The regions are drawn over the plan just uploaded. A floor of 0 asks for none.
    return picture.floor != 0 ? drawMapRegions(picture.floor) : Outcome();
}

/// Into the console's display buffer that the frame shows, from which the screen layer draws it.
void FieldVram::uploadPausePicture(u8 parity)
{
    const ScopedSourceKind kind(vram, SourceKind::Interface);
    VramImage picture = tables.pausePicture;
    picture.rect.x = wrap16(picture.rect.x + kPausePicturePlace.x);
    // Odd parity gives the upper place, even parity the one kPageTexels further down.
    picture.rect.y = wrap16(picture.rect.y + kPausePicturePlace.y + (parity & 1 ? 0 : kPageTexels));
    vram.writeImage(picture);
}

void FieldVram::uploadCompassPalette(u8 sectorsBlocked)
{
    const ScopedSourceKind kind(vram, SourceKind::Interface);
    // Built from the palette kept at upload and not from the row now in VRAM, so a sector that is
    // no longer blocked gets its first colours back.
    std::vector<Colour15> row = compassSectorStates(tables.compass, compassPalette_, sectorsBlocked);
    const VramRect rect = VramRect::of(kCompassPalette.x, kCompassPalette.y, std::ssize(row), 1);
    // A write makes the renderer upload VRAM again, and in most frames this would be the only one.
    if (vram.readImage(rect).pixels != row)
        vram.writeImage({rect, std::move(row)});
}

VramRect FieldVram::uploadMovieFrame(VramImage picture, s32 heightLimit)
{
    const ScopedSourceKind kind(vram, SourceKind::Unspecified);
    // The picture is a copy of the caller's, so it can be cropped in place. A negative limit
    // counts as 0 and leaves no rows.
    picture.rect.height = wrap16(std::min<s32>(picture.rect.height, std::max(heightLimit, 0)));
    // Rows are stored from the top, so shortening the list drops the lowest ones: a height of 240
    // with limit 200 loses the last 40. The rectangle returned is the cropped one.
    picture.pixels.resize(picture.rect.area());
    vram.writeImage(picture);
    return picture.rect;
}

// Two lines of text share each 4-bit texel, plane 0 in its low two bits and plane 1 in its high
// two. ORing keeps the other line. A value of 3 at pixel 1 of plane 1 is shifted by 4 + 2 and
// becomes 0xC0.
void orGlyphIntoStrip(const GlyphRaster& raster, s32 x, s32 plane, VramImage& strip)
{
    constexpr s32 kWords = kGlyphColumns / kPixelsPerTextUnit, kPlaneBits = 2;
    const s32 width = strip.rect.width;
    for (s32 row = 0; row < kGlyphBoxRows && row < strip.rect.height; ++row) {
        // Clips at both sides: with x = -1 the glyph's first word is skipped and its second lands
        // in column 0.
        for (s32 word = std::max(0, -x); word < kWords && x + word < width; ++word) {
            u16 pixels = 0;
            for (s32 pixel = 0; pixel < kPixelsPerTextUnit; ++pixel)
                pixels |= raster[row][word * kPixelsPerTextUnit + pixel] << (4 * pixel + kPlaneBits * plane);
            strip.pixels[row * width + x + word] |= pixels;
        }
    }
}

void drawMessageTextIntoVram(const FieldMessageWindows& windows, const FieldDrawingTables& tables, Vram& vram)
{
    const ScopedSourceKind kind(vram, SourceKind::Text);
    VramImage strip;
    for (size_t slot = 0; slot < kFieldWindowCount; ++slot) {
        const std::optional<MessageWindow>& text = windows.windows[slot].runtime;
        const TablePoint place = tables.textPlaces[slot];
        for (s32 first = 0; text && first < text->visibleCount(); first += 2) {
            strip.rect = VramRect::of(place.x, place.y + kGlyphBoxRows * (first / 2), text->width() + 3, kGlyphBoxRows);
            // The strip is reused between pairs and must start at 0, since glyphs may be ORed into
            // it. Written whole, it also wipes what the last frame showed there.
            strip.pixels.assign(strip.rect.area(), 0);
            for (const s32 plane : {0, 1})
                for (const GlyphPlacement& glyph : text->line(first + plane).glyphs)
                    drawStripGlyph(windows.textContext.font, glyph, plane, strip);
            vram.writeImage(strip);
        }
    }
}

} // namespace corvath
