/*
 * Decodes sections of the Menu's picture file into VRAM images, portraits and a save icon, and
 * adds derived frames to the sprite sheet. deriveMenuFrames comes first, on a sheet and tables
 * already read, and puts an assembled Options label into three frames.
 * assembledOptionsLabelMatches judges that label by its texels, and takeOptionsLabelFromSheet or
 * renderOptionsLabel can overwrite the same three frames. Texels and palette colours are looked up
 * in the image list, whose order decides which image wins an overlap.
 */
#include "menufiles/MenuImages.h"

#include "base/Arithmetic.h"
#include "base/ByteReader.h"
#include "disc/identity/KnownDigests.h"
#include "graphics/images/Tim.h"
#include "menufiles/MainModuleTables.h"
#include "text/TextAssets.h"
#include "text/font/LabelImage.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kPortraitsSize = kPortraitCount * kPortraitSize;

// The frames that the label and the moved command frames are taken from.
constexpr int kLabelPiecesFrame = 316;
constexpr int kLabelEndFrame = 299;
constexpr int kMovedFrameA = 271;
// This is frame A plus the highlight step, 271 + 13 = 284, and the copies keep that distance at
// 513 and 526.
constexpr int kMovedFrameB = 284;
// The label's last piece is cut out of a part: six texels, 26 to 31 from that part's left edge.
constexpr s32 kLabelEndSliceU = 26;
constexpr s16 kLabelEndSliceWidth = 6;
// slotStep also reads the entry after this one, so the cursor tables must reach index 10.
constexpr size_t kOptionsSlot = 9;
/// The sheet keeps each command label's highlighted form this many frames further on.
constexpr s32 kHighlightStep = 13;

struct Shift {
    s32 x = 0;
    s32 y = 0;
};

/// Of two images that cover the place, the later.
std::optional<u16> pixelAt(std::span<const VramImage> images, s32 x, s32 y)
{
    // Walking backwards meets the latest image first. An image with fewer pixels than its
    // rectangle needs is passed over, which keeps the index below in bounds.
    for (auto image = images.rbegin(); image != images.rend(); ++image) {
        const VramRect& rect = image->rect;
        if (x >= rect.x && x < rect.right() && y >= rect.y && y < rect.bottom() && image->pixels.size() >= rect.area())
            return image->pixels[static_cast<size_t>((y - rect.y) * rect.width + (x - rect.x))];
    }
    return std::nullopt;
}

// Works on a copy, so the source frame stays as it was. Sums that leave the 16-bit range wrap.
std::vector<SpritePart> moved(std::span<const SpritePart> parts, Shift shift)
{
    std::vector<SpritePart> result(parts.begin(), parts.end());
    for (SpritePart& part : result) {
        part.offsetX = wrap16(part.offsetX + shift.x);
        part.offsetY = wrap16(part.offsetY + shift.y);
    }
    return result;
}

void setMoved(SpriteSheet& sheet, int frame, int source, Shift shift)
{
    sheet.setFrame(static_cast<size_t>(frame), moved(sheet.frameParts(source), shift));
}

// The distance from one cursor position to the next. With x of 20 and 20 and y of 30 and 46 for
// slots 0 and 1, the step is (0, 16). The slot must not be the last, as the following entry is
// read too.
Shift slotStep(const MainModuleTables& tables, size_t slot)
{
    const auto& x = tables.commandCursorX;
    const auto& y = tables.commandCursorY;
    return {x[slot + 1] - x[slot], y[slot + 1] - y[slot]};
}

/// Where the label stands in the Options entry of the command list, from its place in the first entry.
Shift listShift(const MainModuleTables& tables)
{
    return slotStep(tables, 0);
}

// When the pieces are lacking, the frame gets an empty part list.
void setLabel(SpriteSheet& sheet, int frame, s32 x, s32 y)
{
    std::optional<std::vector<SpritePart>> label = assembleOptionsLabel(sheet, wrap16(x), wrap16(y));
    sheet.setFrame(static_cast<size_t>(frame), label ? std::move(*label) : std::vector<SpritePart>{});
}

s32 colourWeight(u16 colour)
{
    return redOf(colour) + greenOf(colour) + blueOf(colour);
}

} // namespace

// The section starts with a count and that many 32-bit offsets from its own start. A count of zero
// gives an empty list. Since entries are read backwards, entry 0 ends up last in the list and wins
// in pixelAt where images overlap.
Result<std::vector<VramImage>> readMenuTimArchive(ByteSpan section)
{
    ByteReader in(section);
    const u32 count = in.read<u32>();
    // The table's size is worked out in 64 bits. In 32 bits, a count of 0x40000000 times 4 would
    // wrap to 0 and pass.
    if (in.overran() || section.size() < 4 + u64{4} * count)
        return failure("the Menu's TIM archive is too short");
    std::vector<VramImage> images;
    for (u32 entry = count; entry-- > 0;) {
        // The low two bits are dropped, so 0x1E becomes 0x1C. The table holds no lengths, so
        // readTim is given everything from the offset to the section's end.
        const u32 offset = loadAt<u32>(section, 4 + u64{4} * entry) & ~u32{3};
        if (offset >= section.size())
            return failure("a TIM of the Menu's archive starts past its end");
        CORVATH_TRY(tim, readTim(section.subspan(offset)));
        if (tim.clut)
            images.push_back(std::move(*tim.clut));
        images.push_back(std::move(tim.image));
    }
    return images;
}

// Needs 11 x 2,848 = 31,328 bytes. A longer section is kept whole, but MenuFiles::portrait does
// not reach the excess.
Result<Bytes> checkMenuPortraits(Bytes section)
{
    if (section.size() < kPortraitsSize)
        return failure("the Menu's portraits are too short");
    return section;
}

Result<SaveIcon> readSaveIcon(ByteSpan section)
{
    const Result<Tim> tim = readTim(section);
    // Pixel words hold two bytes each, so 64 words are enough. These are minimum counts; colours
    // and pixels beyond them are left out.
    if (tim.failed() || !tim->clut || tim->clut->pixels.size() < kSaveIconColourCount ||
        tim->image.pixels.size() * 2 < kSaveIconPixelBytes)
        return failure("the save icon is not a 16-colour TIM of 16 x 16 pixels");
    SaveIcon icon;
    std::copy_n(tim->clut->pixels.begin(), kSaveIconColourCount, icon.colours.begin());
    // The low byte of each word comes first: 0x3412 gives 0x12, then 0x34.
    for (size_t byte = 0; byte < kSaveIconPixelBytes; ++byte)
        icon.pixels[byte] = static_cast<u8>(tim->image.pixels[byte / 2] >> (8 * (byte % 2)));
    return icon;
}

// Bytes follow the order of parts, then rows, then columns, so a digest of them depends on the
// order of the parts but not on where they are drawn. One unreadable texel voids the whole result,
// so a caller never compares a partial sample.
Bytes sampleSheetTexels(std::span<const SpritePart> parts, std::span<const VramImage> images)
{
    if (parts.empty() || images.empty())
        return {};
    Bytes texels;
    for (const SpritePart& part : parts) {
        if (part.depth != 0)
            return {};
        // Rounds down to the corner of a texture page, on a grid of 64 words by 256 lines: 340
        // becomes 320.
        const s32 pageX = part.pageX & ~63;
        const s32 pageY = part.pageY & ~255;
        for (s32 row = 0; row < part.height; ++row) {
            for (s32 column = 0; column < part.width; ++column) {
                // A 16-bit word holds four 4-bit texels, lowest bits first. For u = 6 the word is
                // 1 and the shift is 8, which picks bits 8 to 11.
                const s32 u = part.u + column;
                const std::optional<u16> pixel = pixelAt(images, pageX + (u >> 2), pageY + part.v + row);
                if (!pixel)
                    return {};
                texels.push_back(static_cast<u8>(*pixel >> (4 * (u & 3)) & 15));
            }
        }
    }
    return texels;
}

// The parts start at x, x + 6, x + 11 and x + 30. Their order also fixes the sampled bytes, so
// changing it would change the digest of the assembled label.
std::optional<std::vector<SpritePart>> assembleOptionsLabel(const SpriteSheet& sheet, s16 x, s16 y)
{
    const std::span<const SpritePart> pieces = sheet.frameParts(kLabelPiecesFrame);
    const std::span<const SpritePart> end = sheet.frameParts(kLabelEndFrame);
    if (pieces.size() < 3 || end.empty())
        return std::nullopt;
    const auto at = [](SpritePart part, s32 partX, s32 partY) {
        part.offsetX = wrap16(partX);
        part.offsetY = wrap16(partY);
        return part;
    };
    // The slice keeps its part's row, page and palette; only its position, left edge and width
    // change.
    SpritePart slice = at(end[0], x + 30, y);
    slice.u = static_cast<u16>(slice.u + kLabelEndSliceU);
    slice.width = kLabelEndSliceWidth;
    return std::vector<SpritePart>{at(pieces[2], x, y), at(pieces[0], x + 6, y + 2), at(pieces[1], x + 11, y), slice};
}

bool assembledOptionsLabelMatches(const SpriteSheet& sheet, std::span<const VramImage> images,
                                  const KnownDigests& digests)
{
    // Any position would do, since sampling ignores the offsets.
    const std::optional<std::vector<SpritePart>> label = assembleOptionsLabel(sheet, 0, 0);
    if (!label)
        return false;
    const Bytes texels = sampleSheetTexels(*label, images);
    return !texels.empty() && digests.recognises(kAssembledOptionsLabelKey, texels);
}

// Returns false with the sheet untouched when neither form is recognised.
bool takeOptionsLabelFromSheet(SpriteSheet& sheet, const MainModuleTables& tables, std::span<const VramImage> images,
                               const KnownDigests& digests)
{
    const std::span<const SpritePart> frame = sheet.frameParts(kLabelPiecesFrame);
    // The whole frame is tried before its first three parts. With fewer than three parts the
    // second candidate is empty, yields no texels and is skipped.
    const std::array<std::pair<std::span<const SpritePart>, std::string_view>, 2> candidates{{
        {frame, kWholeOptionsLabelKey},
        {frame.size() >= 3 ? frame.first(3) : std::span<const SpritePart>(), kFirstPartsOptionsLabelKey},
    }};
    for (const auto& [parts, key] : candidates) {
        const Bytes texels = sampleSheetTexels(parts, images);
        if (texels.empty() || !digests.recognises(key, texels))
            continue;
        // Copied out because parts is a view of the sheet's frame, and the sheet is changed below.
        const std::vector<SpritePart> label(parts.begin(), parts.end());
        s32 minX = label[0].offsetX;
        s32 minY = label[0].offsetY;
        for (const SpritePart& part : label) {
            minX = std::min<s32>(minX, part.offsetX);
            minY = std::min<s32>(minY, part.offsetY);
        }
        // Subtracting the smallest offsets puts the label's top left corner on the target. With
        // minX = -20 the first shift is -85 + 20 = -65, and -20 - 65 = -85.
        const Shift list = listShift(tables);
        sheet.setFrame(derived_frame::kOptionsLabel, moved(label, {-85 - minX, 49 - minY}));
        sheet.setFrame(derived_frame::kOptionsLabelLeft, moved(label, {-145 - minX, -71 - minY}));
        sheet.setFrame(derived_frame::kOptionsLabelInList, moved(label, {list.x - 85 - minX, list.y + 49 - minY}));
        return true;
    }
    return false;
}

void renderOptionsLabel(SpriteSheet& sheet, const MainModuleTables& tables, const TextAssets& text,
                        std::span<const VramImage> images)
{
    // Picks the heaviest and lightest non-zero colours of the end piece's palette, so the drawn
    // label keeps to the sheet's colours. Equal weights keep the earlier entry, and fixed values
    // are used when no colour is found.
    std::optional<u16> brightest;
    std::optional<u16> darkest;
    if (const std::span<const SpritePart> end = sheet.frameParts(kLabelEndFrame); !end.empty()) {
        for (s32 i = 0; i < 16; ++i) {
            const std::optional<u16> colour = pixelAt(images, end[0].paletteX + i, end[0].paletteY);
            if (!colour || *colour == 0)
                continue;
            if (!brightest || colourWeight(*colour) > colourWeight(*brightest))
                brightest = colour;
            if (!darkest || colourWeight(*colour) < colourWeight(*darkest))
                darkest = colour;
        }
    }
    const u16 bright = brightest.value_or(0xFFFF);
    const u16 dark = darkest.value_or(0x8000);
    const std::array<Colour15, 4> palette{0, bright, dark, bright};
    GlyphImage image = renderGlyphImage(text.font, palette, "Options");
    // The size has to be read before the image is moved into the sheet.
    const s16 width = static_cast<s16>(image.width);
    const s16 height = static_cast<s16>(image.height);
    const s16 handle = sheet.addImage(std::move(image));

    const Shift list = listShift(tables);
    const auto labelAt = [&](int frame, s32 x, s32 y) {
        // The three frames share one image through the handle in tag.
        sheet.setFrame(
            static_cast<size_t>(frame),
            {SpritePart{.width = width, .height = height, .offsetX = wrap16(x), .offsetY = wrap16(y), .tag = handle}});
    };
    // Each place is one pixel left of and above the one used for the assembled label.
    labelAt(derived_frame::kOptionsLabel, -86, 48);
    labelAt(derived_frame::kOptionsLabelLeft, -146, -72);
    labelAt(derived_frame::kOptionsLabelInList, list.x - 86, list.y + 48);
}

void deriveMenuFrames(SpriteSheet& sheet, const MainModuleTables& tables)
{
    // Flattens the start entries into one index: 2 * i is the label of entry i and 2 * i + 1 its
    // mark, so k = 3 is the mark of entry 1.
    const auto entryFrame = [&](size_t k) {
        const ModuleCommandEntry& entry = tables.startEntries[k / 2];
        return k % 2 == 0 ? entry.labelFrame : entry.markFrame;
    };
    const LabelPlacement& optionsPlace = tables.labelPlacements[8];
    const s32 optionsLabel = optionsPlace.words[4];
    const s32 optionsMark = optionsPlace.words[5];
    const Shift list = listShift(tables);

    setLabel(sheet, derived_frame::kOptionsLabel, -85, 49);
    setMoved(sheet, 513, kMovedFrameA, {-10, -16});
    setLabel(sheet, derived_frame::kOptionsLabelLeft, -145, -71);
    setMoved(sheet, 526, kMovedFrameB, {-10, -16});
    // Each copy stands one slot on from its source. For i = 1, frame 516 is the label of entry 1,
    // 529 its highlighted form and 519 its mark, all moved by the step from slot 1 to slot 2.
    for (size_t i = 0; i < 3; ++i) {
        const Shift step = slotStep(tables, i);
        const int slot = static_cast<int>(i);
        setMoved(sheet, 515 + slot, entryFrame(2 * i), step);
        setMoved(sheet, 528 + slot, entryFrame(2 * i) + kHighlightStep, step);
        setMoved(sheet, 518 + slot, entryFrame(2 * i + 1), step);
    }
    setLabel(sheet, derived_frame::kOptionsLabelInList, list.x - 85, list.y + 49);
    const Shift options = slotStep(tables, kOptionsSlot);
    setMoved(sheet, 522, optionsLabel, options);
    setMoved(sheet, 535, optionsLabel + kHighlightStep, options);
    setMoved(sheet, 523, optionsMark, options);
}

} // namespace corvath
