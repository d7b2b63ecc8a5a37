/*
 * Packs keyed pictures into rows on one sheet, paints them there, and writes the layout as
 * tab-separated text or reads it back. The layout comes first: both the painting and the text are
 * made from it, and painting finds each picture again by its key. Text that is read back is
 * checked line by line, as it may have been edited by hand, and the sheet's size has to come
 * before the pictures because each place is tested against it.
 */
#include "graphics/texture/PngSheet.h"

#include "base/Sha1.h"

#include <algorithm>
#include <unordered_set>

namespace corvath {
namespace {

constexpr s32 kRowWidth = 256;
constexpr s32 kGap = 1;
// Limits what a description may ask for: a sheet of 4096 x 4096 takes 64 MiB at four bytes a
// texel.
constexpr s32 kLargestSide = 4096;
constexpr size_t kKeyDigits = 16;

using Fields = std::vector<std::string_view>;

/// The fields behind the first, when there are exactly `count` and all are 32-bit numbers; else none.
std::vector<s32> numbersOf(const Fields& fields, size_t count)
{
    // Also ensures that there is a first field to skip below. An empty result stands for failure,
    // so `count` must be at least 1.
    if (fields.size() != 1 + count)
        return {};
    std::vector<s32> numbers;
    for (const std::string_view field : std::span(fields).subspan(1)) {
        const std::optional<s64> number = parseSigned(field);
        // Wrapping changes a number that does not fit: 4294967297 would become 1, so it is
        // refused.
        if (!number || *number != wrap32(*number))
            return {};
        numbers.push_back(wrap32(*number));
    }
    return numbers;
}

Result<SheetDescription> readSheetLine(const Fields& fields)
{
    const std::vector<s32> size = numbersOf(fields, 2);
    const auto isSide = [](s32 side) { return side >= 1 && side <= kLargestSide; };
    // The test for empty comes first: it guards `fields[0]`, and `all_of` would accept an empty
    // list.
    if (size.empty() || fields[0] != "sheet" || !std::ranges::all_of(size, isSide))
        return failure("a sheet starts with \"sheet\", its width and its height");
    return SheetDescription{size[0], size[1]};
}

bool liesInside(const SheetPicture& picture, const SheetDescription& sheet)
{
    // The sums are 64-bit because x and width come from text and could overflow 32 bits. Touching
    // the edge is allowed: x 240 and width 16 fit a sheet 256 wide.
    return picture.x >= 0 && picture.y >= 0 && picture.width >= 1 && picture.height >= 1 &&
           s64{picture.x} + picture.width <= sheet.width && s64{picture.y} + picture.height <= sheet.height;
}

Result<SheetPicture> readPictureLine(const Fields& fields, const SheetDescription& sheet)
{
    const std::vector<s32> place = numbersOf(fields, 4);
    const std::optional<u64> key = parseUnsigned(fields[0], 16);
    // A key needs all 16 digits, leading zeros included.
    if (place.empty() || !key || fields[0].size() != kKeyDigits)
        return failure("a picture is its key, x, y, width and height");
    const SheetPicture picture{*key, place[0], place[1], place[2], place[3]};
    if (!liesInside(picture, sheet))
        return failure("the picture lies outside the sheet");
    return picture;
}

void copyPicture(const RgbaImage& from, const SheetPicture& place, RgbaImage& to)
{
    // Copies only what picture and place have in common, so a larger picture is cropped and a
    // smaller one leaves the rest untouched. The target is not checked here; the caller must have
    // made sure that the place lies inside it.
    const size_t rowBytes = std::min<size_t>(from.width, place.width) * RgbaImage::kTexelSize;
    for (size_t row = 0; row < std::min<size_t>(from.height, place.height); ++row)
        std::copy_n(from.texels.data() + row * from.width * RgbaImage::kTexelSize, rowBytes,
                    to.texels.data() + ((place.y + row) * to.width + place.x) * RgbaImage::kTexelSize);
}

} // namespace

SheetDescription layOutSheet(std::span<const KeyedPicture> pictures)
{
    SheetDescription sheet;
    std::unordered_set<TextureKey> seen;
    s32 x = 0, y = 0, rowHeight = 0;
    for (const auto& [key, image] : pictures) {
        if (!seen.insert(key).second)
            continue;
        const s32 width = static_cast<s32>(image.width), height = static_cast<s32>(image.height);
        // A picture that is too wide for any row is still placed, alone, since a row's first
        // picture is never moved on. After one 200 wide, x is 201: a width of 55 ends at 256 and
        // fits, while 56 starts a new row.
        if (x > 0 && x + width > kRowWidth) {
            y += rowHeight + kGap;
            x = rowHeight = 0;
        }
        sheet.pictures.push_back({key, x, y, width, height});
        // Measured without the gap behind the picture, so widths 10 and 20 make a sheet 31 wide.
        sheet.width = std::max(sheet.width, x + width);
        sheet.height = std::max(sheet.height, y + height);
        rowHeight = std::max(rowHeight, height);
        x += width + kGap;
    }
    return sheet;
}

RgbaImage composeSheet(const SheetDescription& sheet, std::span<const KeyedPicture> pictures)
{
    RgbaImage image{static_cast<u32>(sheet.width), static_cast<u32>(sheet.height)};
    // The new bytes are zero, which is what leaves uncovered places transparent. The size is
    // widened before multiplying so that it cannot overflow 32 bits.
    image.texels.resize(size_t{image.width} * image.height * RgbaImage::kTexelSize);
    for (const SheetPicture& place : sheet.pictures) {
        // Finds the first picture of a key, the same one whose size `layOutSheet` used.
        const auto picture = std::ranges::find(pictures, place.key, &KeyedPicture::key);
        if (picture != pictures.end() && liesInside(place, sheet))
            copyPicture(picture->image, place, image);
    }
    return image;
}

std::string writeSheetDescription(const SheetDescription& sheet)
{
    // The leading # makes the reader skip this line.
    std::string text = "# The pictures of the PNG beside this file: each one's key, then its x, y, width and height.\n";
    text += concat("sheet\t", sheet.width, '\t', sheet.height, '\n');
    for (const auto& [key, x, y, width, height] : sheet.pictures)
        text += concat(formatHexKey(key), '\t', x, '\t', y, '\t', width, '\t', height, '\n');
    return text;
}

Result<SheetDescription> readSheetDescription(std::string_view text)
{
    std::optional<SheetDescription> sheet;
    std::unordered_set<TextureKey> seen;
    size_t number = 0;
    for (const std::string_view line : splitLines(text)) {
        // Counted before blank lines and comments are skipped, so that an error names the line an
        // editor shows.
        const std::string context = concat("line ", ++number);
        if (line.empty() || line.starts_with('#'))
            continue;
        const Fields fields = split(line, '\t');
        if (!sheet) {
            CORVATH_ASSIGN(sheet, readSheetLine(fields).withContext(context));
            continue;
        }
        CORVATH_TRY(picture, readPictureLine(fields, *sheet).withContext(context));
        // A repeated key keeps its first place, but its line must still be valid.
        if (seen.insert(picture.key).second)
            sheet->pictures.push_back(picture);
    }
    if (!sheet)
        return failure("the sheet's size is missing");
    return std::move(*sheet);
}

} // namespace corvath
