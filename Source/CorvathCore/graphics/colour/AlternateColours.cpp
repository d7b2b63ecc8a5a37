/*
 * Turns orange and dark red into a muted violet, either colour by colour in a palette or pixel by
 * pixel in an indexed picture. Both ways measure a colour as hue, saturation and value, test it
 * against fixed ranges, and rebuild it with a fixed violet hue. For a picture, masks of light and
 * target pixels are made first, and from them the colour that each pixel wants. The pixels then
 * vote on each palette entry, and those left with a wrong colour move to another entry. Indices
 * and palette are changed in place, in the caller's memory.
 */
#include "graphics/colour/AlternateColours.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvath {
namespace {

/// Each from 0 to 1.
struct Hsv {
    // A fraction of the full circle: red is 0, green a third, blue two thirds.
    double hue = 0;
    double saturation = 0;
    double value = 0;

    bool hasOrangeHue(double leastSaturation) const
    {
        // The hues run from about 7 to 43 degrees. The bound on value leaves out near-black
        // colours, whose hue means little: a brightest channel of 1 out of 31 is too dark, 2 is
        // enough.
        return value > 0.05 && saturation >= leastSaturation && hue >= 0.02 && hue <= 0.12;
    }
};

Hsv measure(Colour15 colour)
{
    const double r = redOf(colour) / 31.0, g = greenOf(colour) / 31.0, b = blueOf(colour) / 31.0;
    const double value = std::max({r, g, b});
    const double delta = value - std::min({r, g, b});
    // Greys have no hue, and returning here also avoids dividing by zero below.
    if (delta <= 0)
        return {0, 0, value};
    // The strongest channel picks the third of the circle, and the other two place the hue within
    // it. For channels 31, 15, 0 this gives 0.48, a hue of 0.08 and so an orange.
    const double sixths = value == r ? (g - b) / delta : value == g ? (b - r) / delta + 2 : (r - g) / delta + 4;
    const double hue = sixths / 6;
    // Reds with more blue than green come out negative and wrap round to just below 1.
    return {hue < 0 ? hue + 1 : hue, delta / value, value};
}

Colour15 toViolet(Colour15 colour)
{
    constexpr double kMuting = 0.62;
    const Hsv hsv = measure(colour);
    // Only saturation and value carry over; the old hue is dropped. Channels 31, 15, 0 become 10,
    // 7, 19.
    const double saturation = kMuting * hsv.saturation, value = kMuting * hsv.value;
    const auto channel = [](double level) { return static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * 31)); };
    return makeColour15(channel((1 - 0.75 * saturation) * value), channel((1 - saturation) * value), channel(value)) |
           (colour & kSemiTransparentBit);
}

/// The first of the nearest entries; never entry 0, nor a black one.
std::optional<size_t> nearestEntry(std::span<const Colour15> palette, Colour15 wanted)
{
    std::optional<size_t> nearest;
    int least = 0;
    for (size_t i = 1; i < palette.size(); ++i) {
        const int r = redOf(palette[i]) - redOf(wanted);
        const int g = greenOf(palette[i]) - greenOf(wanted);
        const int b = blueOf(palette[i]) - blueOf(wanted);
        const int distance = r * r + g * g + b * b;
        // The strict comparison keeps the first of equal entries. The mask ignores the
        // semi-transparency bit, so a black with that bit set is passed over too.
        if ((palette[i] & kColourFields) != 0 && (!nearest || distance < least)) {
            nearest = i;
            least = distance;
        }
    }
    return nearest;
}

class PortraitFilter {
public:
    PortraitFilter(std::span<u8> indices, int width, int height, bool nibbles, std::span<Colour15> palette)
        : indices_(indices), palette_(palette), width_(width), height_(height), nibbles_(nibbles),
          light_(place(0, height)), target_(place(0, height)), wanted_(place(0, height))
    {
    }

    // The order of the passes matters. Targets need the finished light mask, and wanted colours
    // need the finished targets on all four sides. Wanted colours must also be stored before the
    // vote changes the palette, and pixels can be moved only after it.
    void run()
    {
        forEachPixel([&](int x, int y) { light_[place(x, y)] = isLight(x, y); });
        forEachPixel([&](int x, int y) { target_[place(x, y)] = isOrangeOrDarkRed(colour(x, y)) && !isGuarded(x, y); });
        forEachPixel(
            [&](int x, int y) { wanted_[place(x, y)] = wantsChange(x, y) ? toViolet(colour(x, y)) : colour(x, y); });
        recolourByVote();
        forEachPixel([&](int x, int y) { reindex(x, y); });
    }

private:
    template <typename Visit>
    void forEachPixel(Visit visit) const
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                visit(x, y);
    }

    size_t place(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    size_t byteOf(int x, int y) const { return nibbles_ ? static_cast<size_t>(y) * (width_ / 2) + x / 2 : place(x, y); }

    size_t index(int x, int y) const
    {
        const u8 byte = loadAt<u8>(indices_, byteOf(x, y));
        // The low four bits are the left pixel: in 0x5A the even x has index 10, the odd one 5.
        return nibbles_ ? (byte >> (x % 2 * 4)) & 15 : byte;
    }

    Colour15 colour(int x, int y) const
    {
        // An index past the palette reads as transparent, so it is never a target.
        return index(x, y) < palette_.size() ? palette_[index(x, y)] : kTransparentColour;
    }

    bool marked(const Bytes& mask, int x, int y) const
    {
        // Places outside the picture count as unmarked, so callers can ask for neighbours at the
        // edges.
        return x >= 0 && x < width_ && y >= 0 && y < height_ && mask[place(x, y)];
    }

    bool liesUnderLight(int x, int y) const { return marked(light_, x, y - 1) || marked(light_, x, y - 2); }

    bool isLight(int x, int y) const
    {
        const Hsv hsv = measure(colour(x, y));
        // The looser bound reads the mask while it is being filled. That works because the rows
        // are visited from the top down, and it lets light spread downwards from row to row.
        return hsv.value > 0.55 && (hsv.saturation < 0.45 || (hsv.saturation < 0.55 && liesUnderLight(x, y)));
    }

    /// Bright pixels under light ones, in the lower part of the picture, are shaded skin.
    bool isGuarded(int x, int y) const
    {
        // Compares y / height with 26 / 48 without a division: in a picture 96 high, the lower
        // part starts at row 52.
        return 48 * s64{y} >= 26 * s64{height_} && measure(colour(x, y)).value >= 0.65 && liesUnderLight(x, y);
    }

    /// A paler orange changes too where it borders on a target.
    bool wantsChange(int x, int y) const
    {
        if (marked(target_, x, y))
            return true;
        const bool besideTarget = marked(target_, x - 1, y) || marked(target_, x + 1, y) || marked(target_, x, y - 1) ||
                                  marked(target_, x, y + 1);
        // The saturation may be as low as 0.35 here, against 0.55 for a target, which catches the
        // soft edges of a recoloured area.
        return besideTarget && measure(colour(x, y)).hasOrangeHue(0.35) && !isGuarded(x, y);
    }

    void recolourByVote()
    {
        std::vector<int> votes(palette_.size());
        forEachPixel([&](int x, int y) {
            // Each pixel adds 1 if it wants another colour than its entry has, and takes 1 away if
            // not. Three against two recolour the entry; a tie, or an entry without pixels, leaves
            // it alone.
            if (const size_t entry = index(x, y); entry < palette_.size())
                votes[entry] += wanted_[place(x, y)] == palette_[entry] ? -1 : 1;
        });
        for (size_t entry = 0; entry < palette_.size(); ++entry)
            if (votes[entry] > 0)
                palette_[entry] = toViolet(palette_[entry]);
    }

    void reindex(int x, int y)
    {
        const Colour15 wanted = wanted_[place(x, y)];
        // Compared with the palette as it is after the vote, so only outvoted pixels go on,
        // whichever way they were outvoted. Pixels that want black or transparent keep their
        // index.
        if ((wanted & kColourFields) == 0 || wanted == colour(x, y) || byteOf(x, y) >= indices_.size())
            return;
        if (const std::optional<size_t> entry = nearestEntry(palette_, wanted)) {
            u8& byte = indices_[byteOf(x, y)];
            const int shift = x % 2 * 4;
            // Only this pixel's half of the byte is replaced: index 7 at an odd x turns 0x5A into
            // 0x7A.
            byte = static_cast<u8>(nibbles_ ? (byte & ~(15 << shift)) | (*entry & 15) << shift : *entry);
        }
    }

    std::span<u8> indices_;
    std::span<Colour15> palette_;
    int width_;
    int height_;
    bool nibbles_;
    // The masks and wanted colours must be declared after the width, because their sizes come from
    // place(), which reads it during construction.
    Bytes light_;
    Bytes target_;
    std::vector<Colour15> wanted_;
};

} // namespace

bool isOrangeOrDarkRed(Colour15 colour)
{
    const Hsv hsv = measure(colour);
    // Dark red covers hues below the orange range, but only in a middle band of saturation and
    // value. Channels 12, 5, 5 have hue 0, saturation 0.58 and value 0.39, and count.
    const bool darkRed =
        hsv.value > 0.05 && hsv.value < 0.5 && hsv.saturation >= 0.45 && hsv.saturation < 0.75 && hsv.hue < 0.02;
    return hsv.hasOrangeHue(0.55) || darkRed;
}

Colour15 recolorOrange(Colour15 colour)
{
    return isOrangeOrDarkRed(colour) ? toViolet(colour) : colour;
}

void recolorPaletteOranges(std::span<u8> file)
{
    constexpr size_t kSectionStartAt = 12, kSectionEndAt = 16, kSectionHeaderSize = 4;
    ByteReader header(file);
    const u64 start = header.readAt<u32>(kSectionStartAt);
    // The section's end is cut to the file's size, so a header that claims more does not lead the
    // loop past the data.
    const u64 end = std::min<u64>(header.readAt<u32>(kSectionEndAt), file.size());
    const u16 paletteCount = header.readAt<u16>(start);
    if (paletteCount == 0)
        return;
    // The palette count matters only when it is zero; otherwise everything behind the section's
    // header is taken as colours, up to the last whole one.
    for (u64 at = start + kSectionHeaderSize; at + sizeof(Colour15) <= end; at += sizeof(Colour15))
        storeAt<Colour15>(file, at, recolorOrange(loadAt<Colour15>(file, at)));
}

void filterIndexedColours(std::span<u8> indices, int width, int height, int bitsPerPixel, std::span<Colour15> palette)
{
    const bool nibbles = bitsPerPixel == 4;
    // Widened so that the product with the height cannot overflow. If the indices are too few for
    // the picture, nothing is changed.
    const s64 rowBytes = nibbles ? width / 2 : width;
    if (width > 0 && height > 0 && rowBytes * height <= std::ssize(indices))
        PortraitFilter(indices, width, height, nibbles, palette).run();
}

} // namespace corvath
