// The band across the saves page that shows the save under the block cursor: the title of its card header, its
// three party members with portraits, names and five numbers each, the play time and the save's slot number. All of
// it comes from the save row's 512-byte header.
#include "base/ByteReader.h"
#include "menu/main/MainMenu.h"
#include "menu/saves/SaveDetails.h"
#include "menufiles/MenuFiles.h"
#include "saves/data/SaveData.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/font/GlyphDrawing.h"

namespace corvath {

namespace {

constexpr s32 kFullScale = 4096;
constexpr s32 kColumnStep = 80;
// This is compared with the whole 32-bit table word, so only a value of exactly 65535 leaves a
// decoration place empty.
constexpr u32 kNoFrame = 0xFFFF;
constexpr int kFirstPortraitFrame = 334;
constexpr int kColonFrame = 238;
constexpr std::array<int, 2> kSlotLabelFrames{23, 50};
constexpr s32 kPlayTimeY = 122;
constexpr s32 kDigitStep = 8;
constexpr s32 kNameRow = 6;
constexpr s32 kNameImagesX = 384;
constexpr s32 kNameWidth = 72;
constexpr s32 kNameHeight = 13;
constexpr u16 kNamePalette = 0x7440;
constexpr u16 kNamePage = 6;
constexpr u16 kTitlePalette = 0x7000;
constexpr u16 kTitlePage = 5;
constexpr s16 kTitleImageX = 320;
constexpr s16 kTitleImageY = 224;
constexpr s16 kPlaceImageY = 240;
/// The header's title: 64 bytes of Shift-JIS from byte 4, two lines of 16 glyph places.
constexpr size_t kTitleAt = 4;
constexpr size_t kTitleBytes = 64;
constexpr s32 kTitlePlaces = 32;
constexpr s32 kPlacesPerLine = 16;
// This is the first place of the title's second line. That line is the one on screen: the image
// starts at row 224 and the title quads sample it from row 240.
constexpr s32 kMarkerPlace = 16;
/// Where a save keeps the place it was made at, in its own bytes.
constexpr size_t kPlaceValueAt = 4404;
constexpr u8 kTextMarkCode = 16;

// The save summary in the header's second half.
constexpr size_t kSummaryAt = kSaveHeaderSize;
// The two HP lists hold a u16 for each member and the later lists a byte, so the third member's HP
// is at kSummaryAt + 8 and its number D at kSummaryAt + 18.
constexpr size_t kHpAt = kSummaryAt + 4;
constexpr size_t kMaxHpAt = kSummaryAt + 10;
constexpr size_t kNumberDAt = kSummaryAt + 16;
constexpr size_t kNumberEAt = kSummaryAt + 19;
constexpr size_t kNumberAAt = kSummaryAt + 22;
constexpr size_t kCharacterAt = kSummaryAt + 28;
constexpr size_t kSlotAt = kSummaryAt + 35;

/// The six number places of a column: A, one the band does not read, B, C, D and E.
enum NumberPlace : size_t { PlaceA = 0, PlaceB = 2, PlaceC, PlaceD, PlaceE };

u16 wordAt(const std::array<u8, kSaveRowHeaderSize>& header, size_t at)
{
    return loadAt<u16>(header, at);
}

// The band's places in the module's tables: nine decorations' x then y, and the portraits' x and y followed by the
// six number places.
s32 detailDecorationX(const MainModuleTables& tables, size_t k)
{
    return tables.block151448.at<s32>(k);
}

s32 detailDecorationY(const MainModuleTables& tables, size_t k)
{
    // All nine x values come first, so decoration 4 has its x in word 4 and its y in word 13.
    return tables.block151448.at<s32>(9 + k);
}

s32 detailPortraitX(const MainModuleTables& tables, size_t m)
{
    return tables.block151556.at<s32>(m);
}

s32 detailPortraitY(const MainModuleTables& tables, size_t m)
{
    return tables.block151556.at<s32>(3 + m);
}

/// Place `place`'s x (coordinate 0) or y (1).
s32 detailNumberPositions(const MainModuleTables& tables, size_t place, size_t coordinate)
{
    // The number places are stored as x, y pairs after the six portrait words: PlaceB has its x in
    // word 10 and its y in word 11.
    return tables.block151556.at<s32>(6 + 2 * place + coordinate);
}

} // namespace

// Uploads a blank 64 by 32 word image over the title area, which also covers the rows
// drawPlaceTitle writes to. It leaves titleImage zeroed at full size, and drawHeaderTitle relies
// on that because it only adds ink.
void MainMenu::clearSaveDetails()
{
    details.titleImage.rect = VramRect::of(kTitleImageX, kTitleImageY, 64, 32);
    details.titleImage.pixels.assign(details.titleImage.rect.area(), 0);
    loadImage(details.titleImage, SourceKind::Text);
}

void MainMenu::initDetailsBand()
{
    GpuPrimitive& band = details.detailBand;
    band = {};
    band.command = gpu::kFlatQuad | gpu::kGouraud;
    setQuadVertices(band, 0, 74, 320, 64);
    // The upper two corners are lighter than the lower two, so the band shades from grey 128 down
    // to grey 16.
    band.vertices[0].colour = band.vertices[1].colour = Rgb::grey(128);
    band.vertices[2].colour = band.vertices[3].colour = Rgb::grey(16);
}

/// The last `count` digits of the number, 8 pixels apart: leading blanks are gaps unless packed, when they are left
/// out.
void MainMenu::drawDetailDigits(std::vector<GpuPrimitive>& list, u32 number, s32 count, bool packed, s32 x, s32 y)
{
    setNumberDigits(number);
    // Only the last `count` digits are visited, so higher ones are dropped. The count must not
    // exceed the size of `digits`, or the unsigned start index would wrap.
    for (size_t d = digits.size() - static_cast<size_t>(count); d < digits.size(); ++d) {
        if (digits[d] != kBlankDigit)
            menuFiles->sheet.drawFrame(digits[d], x, y, kFullScale, list);
        // For 45 in three places, the unpacked form draws at x + 8 and x + 16, keeping the units
        // in place, while the packed form draws at x and x + 8.
        if (digits[d] != kBlankDigit || !packed)
            x += kDigitStep;
    }
}

// Rebuilds everything the band shows for one save row; queueSaveDetails then queues the result
// each frame without reading the row again. A row out of range or missing menu files leaves the
// band hidden and its title image blank.
void MainMenu::showSaveDetails(u8 row)
{
    clearSaveDetails();
    // The flag stays down until the whole band is built, so an early return cannot leave the
    // previous save's details on show.
    details.detailsShown = false;
    if (row >= kSaveRowCount || !menuFiles)
        return;
    const MainModuleTables& tables = menuFiles->mainTables;
    const SpriteSheet& sheet = menuFiles->sheet;
    const SaveRow& save = cardLists.rows[row];
    const auto& header = save.header;
    const auto decorationX = [&](size_t k) { return detailDecorationX(tables, k); };
    const auto decorationY = [&](size_t k) { return detailDecorationY(tables, k); };

    // Decorations and name quads are built for every column, even one without a member;
    // queueSaveDetails leaves those columns out. The table gives the first column's places, and dx
    // moves them 80 pixels for each further column.
    for (size_t m = 0; m < details.columns.size(); ++m) {
        SaveDetailsColumn& column = details.columns[m];
        const s32 dx = kColumnStep * static_cast<s32>(m);
        column.decorations.clear();
        for (size_t k = 0; k < 9; ++k) {
            const u32 frame = static_cast<u32>(tables.detailDecorationFrames.at<s32>(k));
            if (frame != kNoFrame)
                sheet.drawFrame(static_cast<int>(frame), decorationX(k) + dx, decorationY(k), kFullScale,
                                column.decorations);
        }
        GpuPrimitive& name = column.nameQuad;
        name = {};
        name.command = gpu::kTexturedQuad;
        name.setColour(kNeutralColour);
        name.clut = kNamePalette;
        name.texturePage = kNamePage;
        setQuadVertices(name, decorationX(0) + dx, decorationY(0) + 7, kNameWidth, kNameHeight);
        const s32 rowX = tables.nameRowX[kNameRow + m];
        const s32 rowY = tables.nameRowY[kNameRow + m];
        // The table's x counts 16-bit words, each holding four 4-bit texels, so it is multiplied
        // by four here: word 10 is texel 40. The upload below uses the same table entry in words,
        // and the two must stay in step.
        setQuadTextureRect(name, 4 * (rowX & 0xFF), rowY & 0xFF, kNameWidth, kNameHeight);
    }

    for (size_t m = 0; m < details.columns.size(); ++m) {
        const u8 character = header[kCharacterAt + m];
        details.detailMemberShown[m] = character != kEmptySlot;
        // An absent member's portrait and digit lists keep their old contents, so whatever draws
        // them has to check detailMemberShown first.
        if (!details.detailMemberShown[m])
            continue;
        SaveDetailsColumn& column = details.columns[m];
        const s32 dx = kColumnStep * static_cast<s32>(m);
        column.portrait.clear();
        // Portrait places are stored separately for each member, so dx is not added here as it is
        // for the numbers.
        sheet.drawFrame(kFirstPortraitFrame + character, detailPortraitX(tables, m), detailPortraitY(tables, m),
                        kFullScale, column.portrait);
        for (std::vector<GpuPrimitive>& list : column.numbers)
            list.clear();
        const auto at = [&](size_t place) {
            return std::pair{detailNumberPositions(tables, place, 0) + dx, detailNumberPositions(tables, place, 1)};
        };
        const u16 hp = wordAt(header, kHpAt + 2 * m);
        const u16 maxHp = wordAt(header, kMaxHpAt + 2 * m);
        auto [ax, ay] = at(PlaceA);
        drawDetailDigits(column.numbers[0], header[kNumberAAt + m], 3, false, ax, ay);
        auto [bx, by] = at(PlaceB);
        // A fourth digit starts 8 pixels further left so that the units stay put: 950 begins at bx
        // and 1234 at bx - 8, and both end at bx + 16.
        drawDetailDigits(column.numbers[1], hp, hp >= 1000 ? 4 : 3, false, hp >= 1000 ? bx - 8 : bx, by);
        auto [cx, cy] = at(PlaceC);
        // The maximum is packed from cx, so it always starts there and a fourth digit extends it
        // to the right.
        drawDetailDigits(column.numbers[2], maxHp, maxHp >= 1000 ? 4 : 3, true, cx, cy);
        auto [dx2, dy] = at(PlaceD);
        drawDetailDigits(column.numbers[3], header[kNumberDAt + m], 2, false, dx2, dy);
        auto [ex, ey] = at(PlaceE);
        drawDetailDigits(column.numbers[4], header[kNumberEAt + m], 2, true, ex, ey);

        codeBuffer.clear();
        saveNameText(services.text, header, character, codeBuffer);
        // One image object and one code buffer serve all the members, so each name must be
        // rendered and uploaded before the next turn of the loop reuses them.
        VramImage& image = details.nameImage;
        image.rect = VramRect::of(tables.nameRowX[kNameRow + m] + kNameImagesX, tables.nameRowY[kNameRow + m], 40, 13);
        image.pixels.assign(image.rect.area(), 0);
        renderTextImage(textLineMedium, image, codeBuffer, 0);
        loadImage(image, SourceKind::Text);
    }

    details.playTime.clear();
    const auto playTimeX = [&](size_t k) { return tables.detailPlayTimeX.at<s32>(k); };
    sheet.drawFrame(kColonFrame, playTimeX(0), kPlayTimeY, kFullScale, details.playTime);
    sheet.drawFrame(kColonFrame, playTimeX(1), kPlayTimeY, kFullScale, details.playTime);
    const std::array<u8, 7> time = corvath::playTimeDigits(playFramesOfRow(header));
    // The first two x values belong to the colons, so the seven digits take words 2 to 8.
    for (size_t k = 0; k < time.size(); ++k)
        sheet.drawFrame(time[k], playTimeX(2 + k), kPlayTimeY, kFullScale, details.playTime);
    details.slot.clear();
    sheet.drawFrame(kSlotLabelFrames[0], 8, 102, kFullScale, details.slot);
    sheet.drawFrame(kSlotLabelFrames[1], 16, 102, kFullScale, details.slot);
    // The stored slot counts from 0 and the shown one from 1. The sum is made in 32 bits, so it
    // does not wrap at 255. Both digits are drawn, so slot byte 4 shows as 05.
    const u32 shownSlot = header[kSlotAt] + 1u;
    sheet.drawFrame(static_cast<int>(shownSlot / 10 % 10), 16, 110, kFullScale, details.slot);
    sheet.drawFrame(static_cast<int>(shownSlot % 10), 24, 110, kFullScale, details.slot);

    const s32 known = menuFiles->isKnownMainModule ? 1 : 0;
    // A place name is shown in whole 16-pixel pieces side by side. Header glyphs also sit in
    // 16-pixel cells, but only 12 pixels of each are shown, which closes up the spacing.
    const s32 width = 4 * known + 12;
    const s32 titleX = tables.detailTitlePosition.at<s32>(0);
    const s32 titleY = tables.detailTitlePosition.at<s32>(1);
    for (size_t k = 0; k < details.detailTitleQuads.size(); ++k) {
        GpuPrimitive& quad = details.detailTitleQuads[k];
        quad = {};
        quad.command = gpu::kTexturedQuad;
        quad.setColour(kNeutralColour);
        quad.clut = kTitlePalette;
        quad.texturePage = kTitlePage;
        setQuadVertices(quad, titleX + static_cast<s32>(k) * width, titleY, width, 16);
        // With a place name the quads start at row 239, one above its image. That row is blank
        // because clearSaveDetails has uploaded zeros over it.
        setQuadTextureRect(quad, 16 * static_cast<s32>(k), 240 - known, width, 16);
    }
    if (known)
        drawPlaceTitle(save);
    else
        drawHeaderTitle(save);
    details.detailsShown = true;
}

// Draws the header's title glyph by glyph into the blank image left by clearSaveDetails, adds the
// marker for a save with a nonzero startKind, and uploads the image. Without a font the upload is
// still made, but blank.
void MainMenu::drawHeaderTitle(const SaveRow& save)
{
    const MessageFont* font = services.text.font;
    VramImage& image = details.titleImage;
    const s32 stride = image.rect.width;
    const auto ink = [&](s32 place, GlyphCode code) {
        if (!font)
            return;
        const GlyphRaster raster = rasterizeGlyph(*font, code);
        const s32 left = 16 * (place % kPlacesPerLine);
        const s32 top = 2 + 16 * (place / kPlacesPerLine);
        for (s32 r = 0; r < kGlyphBoxRows; ++r) {
            for (s32 c = 0; c < kGlyphColumns; ++c) {
                if (!(raster[static_cast<size_t>(r)][static_cast<size_t>(c)] & kGlyphInk))
                    continue;
                const s32 x = left + c;
                const s32 y = top + r;
                if (y >= image.rect.height)
                    continue;
                u16& word = image.pixels[static_cast<size_t>(y * stride + x / 4)];
                // Four pixels share a word, leftmost in the lowest bits, and ink sets colour 1.
                // Pixel x = 21 falls in word 5 of its row, at bit 4.
                word = static_cast<u16>(word | 1u << (4 * (x % 4)));
            }
        }
    };
    s32 place = 0;
    s32 lastInked = -1;
    for (size_t i = kTitleAt; i < kTitleAt + kTitleBytes && place < kTitlePlaces; ++place) {
        const u8 lead = save.header[i];
        if (lead == 0)
            break;
        // A single byte, or a lead byte with no room left for its second, draws nothing but still
        // uses up a place, since `continue` runs the loop's ++place.
        if (lead < 0x80 || i + 1 >= kTitleAt + kTitleBytes) {
            ++i;
            continue;
        }
        const std::optional<GlyphCode> glyph = fullWidthToGlyph(lead, save.header[i + 1]);
        i += 2;
        if (glyph) {
            ink(place, *glyph);
            lastInked = place;
        }
    }
    if (save.startKind != 0 && font && font->markerGlyph()) {
        // A title that ends before place 14 puts the marker at the start of the second line.
        // Otherwise one place is left free: last ink at 20 gives 22. The limit keeps it inside the
        // image, so 30 gives 31.
        const s32 at = lastInked < 14 ? kMarkerPlace : std::min(lastInked + 2, kTitlePlaces - 1);
        ink(at, *font->markerGlyph());
    }
    loadImage(image, SourceKind::Text);
}

// Renders the place name found through the save's own bytes instead of the header's title. A file
// too short to hold the value counts as value 0, and a value without a name uploads a blank image.
void MainMenu::drawPlaceTitle(const SaveRow& save)
{
    const u16 value = save.fileBytes.size() >= kPlaceValueAt + 2 ? loadAt<u16>(save.fileBytes, kPlaceValueAt) : 0;
    const std::optional<ByteSpan> name = menuFiles->savePlaceName(value);
    codeBuffer.clear();
    if (name)
        codeBuffer.assign(name->begin(), name->end());
    const MessageFont* font = services.text.font;
    if (save.startKind != 0 && font && font->markerGlyph() && !codeBuffer.empty()) {
        const GlyphCode marker = *font->markerGlyph();
        Bytes mark{kTextMarkCode};
        // A zero low byte is left out of the sequence: marker 0x0123 becomes 16, 0x23, 0x01, while
        // 0x0200 becomes 16, 0x02.
        if ((marker & 0xFF) != 0)
            mark.push_back(static_cast<u8>(marker & 0xFF));
        mark.push_back(static_cast<u8>(marker >> 8));
        // The mark goes in front of the name's last byte, which therefore stays last. This is why
        // an empty buffer is excluded above.
        codeBuffer.insert(codeBuffer.end() - 1, mark.begin(), mark.end());
    }
    VramImage& image = details.titleImage;
    image.rect = VramRect::of(kTitleImageX, kPlaceImageY, 64, 13);
    image.pixels.assign(image.rect.area(), 0);
    if (!codeBuffer.empty())
        renderTextImage(placeNameLine, image, codeBuffer, 0);
    loadImage(image, SourceKind::Text);
}

void MainMenu::queueSaveDetails()
{
    if (!details.detailsShown)
        return;
    for (size_t m = 0; m < details.columns.size(); ++m) {
        if (!details.detailMemberShown[m])
            continue;
        // Entries added earlier are drawn later, so the numbers come before the portrait and
        // decorations in order to lie on top of them.
        SaveDetailsColumn& column = details.columns[m];
        for (const std::vector<GpuPrimitive>& list : column.numbers)
            queueLayerEntries(list);
        queueLayerEntries(column.portrait);
        queueLayerEntries(column.decorations);
        // The name's quad counts among the column's decorations.
        layers.append(LayerLists::kSpriteLayer, column.nameQuad);
    }
    queueLayerEntries(details.playTime);
    queueLayerEntries(details.slot);
    queueLayerEntries(details.detailTitleQuads);
    // Added last, so drawn first: under what it shows.
    layers.append(LayerLists::kSpriteLayer, details.detailBand);
}

} // namespace corvath
