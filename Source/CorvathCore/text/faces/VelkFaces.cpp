/*
 * Makes two smaller pictures of Velk from the dialogue face on the disc. `makeFace` reads the file
 * into a mirrored grid of colour samples, cuts out a square, resamples it along both axes and maps
 * each result to the nearest colour of the face's own palette. The palette is thus carried over,
 * apart from one unused entry that may be taken for a line around the picture. Input of another
 * size or depth is refused before any pixel is read.
 */
#include "text/faces/VelkFaces.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "text/codec/GameTextCodec.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvath {
namespace {

constexpr s32 kFaceSize = 64;
constexpr size_t kColourCount = 256;
constexpr double kLanczosLobes = 3;

/// The square of `span` face pixels at (x, y) becomes a picture of `size` pixels, a line around it included.
struct Cutout {
    s32 size;
    s32 x;
    s32 y;
    s32 span;
    s32 lineWidth;
};

// The whole face, 64 pixels to 48, without a line.
constexpr Cutout kPortrait{48, 0, 0, kFaceSize, 0};
// x counts in the mirrored picture. The line takes a pixel on each side, so 40 face pixels become
// 22.
constexpr Cutout kSmallFace{24, 10, 4, 40, 1};

/// Red, green and blue, from 0 to 31.
using Sample = std::array<double, 3>;
using SampleGrid = std::vector<std::vector<Sample>>;

// `used` marks the palette entries that occur in the picture: the colour search keeps to them, and
// the line takes one of the others.
struct Face {
    std::vector<Colour15> palette;
    std::bitset<kColourCount> used;
    SampleGrid mirrored;
};

Sample sampleOf(Colour15 colour)
{
    return {1.0 * redOf(colour), 1.0 * greenOf(colour), 1.0 * blueOf(colour)};
}

Result<Face> readFace(ByteSpan file)
{
    const Result<Tim> tim = readTim(file);
    // The width counts 16-bit words of two pixels each, hence 32 for 64 pixels.
    if (tim.failed() || tim->bitsPerPixel != 8 || !tim->clut || tim->clut->pixels.size() < kColourCount ||
        tim->image.rect.width != kFaceSize / 2 || tim->image.rect.height != kFaceSize)
        return failure("Velk's dialogue face is not a 64 x 64 picture of 256 colours");

    Face face;
    // The transparent colour stays as it is, because `nearestFaceColour` recognises it by an exact
    // comparison.
    for (const Colour15 colour : std::span(tim->clut->pixels).first(kColourCount))
        face.palette.push_back(colour == kTransparentColour ? colour : colour | kSemiTransparentBit);
    face.mirrored.resize(kFaceSize);
    for (s32 y = 0; y < kFaceSize; ++y) {
        // Running from right to left is what mirrors the picture.
        for (s32 x = kFaceSize - 1; x >= 0; --x) {
            // The even pixel lies in the low byte: x 3 in row 1 is pixel 67, the high byte of word
            // 33.
            const auto index = static_cast<u8>(tim->image.pixels[(y * kFaceSize + x) / 2] >> 8 * (x % 2));
            face.used.set(index);
            face.mirrored[y].push_back(sampleOf(face.palette[index]));
        }
    }
    return face;
}

double lanczos(double distance)
{
    // The formula below would divide zero by zero here; its limit is 1.
    if (distance < 1e-9)
        return 1;
    if (distance >= kLanczosLobes)
        return 0;
    const double angle = std::numbers::pi * distance;
    return kLanczosLobes * std::sin(angle) * std::sin(angle / kLanczosLobes) / (angle * angle);
}

/// The row's value around `centre`, where one output pixel covers `step` of the row's.
Sample filterAt(std::span<const Sample> row, double centre, double step)
{
    // The filter widens with the step, so that shrinking averages over enough pixels: the
    // portrait's step of 64 / 48 reaches 4 face pixels to each side.
    const auto first = static_cast<s32>(std::floor(centre - kLanczosLobes * step));
    const auto last = static_cast<s32>(std::ceil(centre + kLanczosLobes * step));
    const auto weightAt = [&](s32 position) { return lanczos(std::abs((position + 0.5 - centre) / step)); };
    // Dividing by the sum of the weights makes them add up to 1, so an even area keeps its
    // brightness.
    double total = 0;
    for (s32 position = first; position <= last; ++position)
        total += weightAt(position);

    Sample sum{};
    for (s32 position = first; position <= last; ++position) {
        const double weight = weightAt(position) / total;
        // Past the face's edge the last pixel repeats. The limit is the face and not the cutout,
        // so a cutout's border also draws on the pixels around it.
        for (size_t channel = 0; channel < sum.size(); ++channel)
            sum[channel] += weight * row[std::clamp(position, 0, kFaceSize - 1)][channel];
    }
    return sum;
}

/// Resamples along the rows and swaps rows with columns, so that two calls resample a picture.
SampleGrid resampleAndTranspose(const SampleGrid& rows, s32 origin, s32 span, s32 count)
{
    // For the small face the step is 40 / 22, about 1.82, and the first output pixel is centred at
    // 0.91 + 10 = 10.91.
    const double step = 1.0 * span / count;
    SampleGrid columns(count);
    for (s32 output = 0; output < count; ++output) {
        for (const std::vector<Sample>& row : rows)
            columns[output].push_back(filterAt(row, (output + 0.5) * step + origin, step));
    }
    return columns;
}

size_t nearestFaceColour(const Face& face, const Sample& wanted)
{
    size_t nearest = 0;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (size_t index = 0; index < kColourCount; ++index) {
        // Skipping unused entries also keeps the line's colour out of the picture.
        if (!face.used[index] || face.palette[index] == kTransparentColour)
            continue;
        const Sample colour = sampleOf(face.palette[index]);
        double distance = 0;
        for (size_t channel = 0; channel < colour.size(); ++channel) {
            // The filter has negative weights and can overshoot, so the wanted value is brought
            // back into the range of a channel first.
            const double difference = std::clamp<double>(wanted[channel], 0, kChannelMax) - colour[channel];
            distance += difference * difference;
        }
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Packs two pixels into a word, the left one low, as `readFace` unpacks them: 05 and 09 become
// 0x0905. `size` must be even.
Tim makeIndexedTim(const std::vector<Colour15>& palette, s32 size, std::span<const u8> indices)
{
    Tim tim;
    tim.bitsPerPixel = 8;
    tim.clut = VramImage{VramRect::of(0, 0, kColourCount, 1), palette};
    tim.image.rect = VramRect::of(0, 0, size / 2, size);
    for (size_t pixel = 0; pixel < indices.size(); pixel += 2)
        tim.image.pixels.push_back(static_cast<u16>(indices[pixel] | indices[pixel + 1] << 8));
    tim.image.palette = ImagePalette{TexelDepth::Bits8, std::make_shared<const std::vector<Colour15>>(palette)};
    return tim;
}

Result<Tim> makeFace(ByteSpan file, const Cutout& cutout)
{
    CORVATH_TRY(face, readFace(file));
    size_t lineColour = 0;
    if (cutout.lineWidth > 0) {
        // Without this check the search below would run past the last entry.
        if (face.used.all())
            return failure("Velk's dialogue face leaves no colour for the small face's line");
        while (face.used[lineColour])
            ++lineColour;
        // The bit alone is black with all channels at 0, yet differs from the transparent colour.
        // The samples were taken before, so the change does not touch them.
        face.palette[lineColour] = kSemiTransparentBit;
    }

    const s32 innerSize = cutout.size - 2 * cutout.lineWidth;
    // The first pass works along x and the second, on the swapped grid, along y; the second swap
    // restores the order, so `inner` is read as row, then column.
    const SampleGrid inner = resampleAndTranspose(resampleAndTranspose(face.mirrored, cutout.x, cutout.span, innerSize),
                                                  cutout.y, cutout.span, innerSize);
    // Starts out as all line; the inner pixels then cover everything but the border, and with no
    // line width the whole picture.
    Bytes indices(cutout.size * cutout.size, static_cast<u8>(lineColour));
    for (s32 y = 0; y < innerSize; ++y) {
        for (s32 x = 0; x < innerSize; ++x)
            indices[(y + cutout.lineWidth) * cutout.size + x + cutout.lineWidth] = nearestFaceColour(face, inner[y][x]);
    }
    return makeIndexedTim(face.palette, cutout.size, indices);
}

} // namespace

Result<Bytes> readVelkDialogueFace(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kFieldDirectory, kVelkFaceFile);
    if (!record || !record->holdsFile())
        return failure("the disc lacks Velk's dialogue face");
    return disc.readFileExact(*record);
}

Result<Tim> makeVelkPortrait(ByteSpan faceFile)
{
    return makeFace(faceFile, kPortrait);
}

Result<Tim> makeSmallVelkFace(ByteSpan faceFile)
{
    return makeFace(faceFile, kSmallFace);
}

ByteSpan velkNameText()
{
    // Encoded on the first call and kept, so the returned span stays valid; it includes the
    // terminator. The dereference relies on the basic codec having all four letters.
    static const Bytes name = *encodeGameText("Velk");
    return name;
}

} // namespace corvath
