/*
 * Works out where the cockpit's instrument pieces stand and which texels they show. The layout is
 * read once from the Field program and checked there, and building the pieces then relies on its
 * image numbers. A piece's index decides which value moves its texels: heading, pitch, phase,
 * ticks or none. Blend stages pass from piece to piece, so the pieces must be built in table
 * order.
 */
#include "field/overlay/Cockpit.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u16 kMirrorAcross = 0x01, kMirrorDown = 0x02, kUnusedMapping = 0x0C;

/// The first piece of each instrument. The heading's tape comes before them all.
enum PieceGroup : size_t {
    kPitchTape = 16,
    kHeadingDigits = 29,
    kPitchDigits = 34,
    kBlinker = 39,
    kRunners = 40,
    kFixedPieces = 42, ///< The first of them flashes.
};

constexpr s32 kDigitWidth = 8;
constexpr s32 kFlashBit = 0x10;

struct TexelOffset {
    s32 u = 0, v = 0;
};

TexelOffset digitOf(s32 value, size_t place)
{
    return {(value >> 2 * place & 15) * kDigitWidth, 0};
}

TexelOffset texelOffset(size_t piece, const CockpitValues& values)
{
    // A tape moves one texel for 16 units and repeats after 16 texels: heading 0x123 gives 2. The
    // mask keeps negative values in range too, so -16 gives 15.
    if (piece < kPitchTape)
        return {values.heading >> 4 & 15, 0};
    if (piece < kHeadingDigits)
        return {0, values.pitch >> 4 & 15};
    if (piece < kPitchDigits)
        return digitOf(values.heading, piece - kHeadingDigits);
    if (piece < kBlinker)
        return digitOf(values.pitch, piece - kPitchDigits);
    if (piece < kRunners)
        return {0, values.phase * 8};
    // The runners move one texel every 4 ticks and start over after 64.
    return {piece < kFixedPieces ? values.ticks >> 2 & 15 : 0, 0};
}

std::array<GpuVertex, 4> cornersOf(const CockpitLayout& layout, size_t index, const CockpitValues& values)
{
    const CockpitLayout::Piece& piece = layout.pieces[index];
    const CockpitLayout::Image& image = layout.images[piece.image];
    const TexelOffset offset = texelOffset(index, values);
    std::array<s32, 2> u{image.u + offset.u, image.u + offset.u + image.width};
    std::array<s32, 2> v{image.v + offset.v - 1, image.v + offset.v + image.height - 1};
    // Mirroring puts the far texel first. Across, both ends also step back by one: u 16 and width
    // 8 run from 23 to 15, not 16 to 24. The v pair already starts one lower, so it is just
    // swapped. Pieces before kFixedPieces ignore these flags.
    if (index >= kFixedPieces && piece.flags & kMirrorAcross)
        u = {u[1] - 1, u[0] - 1};
    if (index >= kFixedPieces && piece.flags & kMirrorDown)
        v = {v[1], v[0]};

    std::array<GpuVertex, 4> corners;
    for (s32 corner = 0; corner < 4; ++corner) {
        const s32 right = corner & 1, lower = corner >> 1;
        // Saturating keeps the ends within a byte: a v of -1 becomes 0, and a u of 256 becomes
        // 255.
        corners[corner] = {wrap16(piece.x + right * image.width), wrap16(piece.y + lower * image.height),
                           saturate<u8>(u[right]), saturate<u8>(v[lower])};
    }
    return corners;
}

} // namespace

Result<CockpitLayout> readCockpitLayout(ByteSpan program, DiscRelease release)
{
    if (!isUsaRelease(release))
        return failure("no cockpit instruments' layout is known for this release");
    ByteReader in(program);
    CockpitLayout layout;
    layout.pieces = in.readAt<decltype(layout.pieces)>(kCockpitPiecesOffset);
    if (in.overran())
        return failure("the Field program is too short to hold the cockpit instruments' layout");

    // The program stores no image count. Reading up to the highest number used means that
    // cornersOf can index the images unchecked.
    size_t imageCount = 0;
    for (const CockpitLayout::Piece& piece : layout.pieces) {
        if (piece.flags & kUnusedMapping)
            return failure("a cockpit instrument's piece has a texel mapping the field never sets");
        imageCount = std::max<size_t>(imageCount, piece.image + 1);
    }
    in.seek(kCockpitImagesOffset);
    layout.images = in.array<CockpitLayout::Image>(imageCount);
    if (in.overran())
        return failure("the Field program is too short to hold the cockpit instruments' images");
    return layout;
}

std::array<CockpitPiece, kCockpitPieceCount> buildCockpitPieces(const CockpitLayout& layout,
                                                                const CockpitValues& values)
{
    std::array<CockpitPiece, kCockpitPieceCount> pieces;
    u8 stage = 0;
    for (size_t index = 0; index < kCockpitPieceCount; ++index) {
        // Modes 0 and 1 set the stage to 1 or 2, and a higher mode leaves the one before in force.
        // Hidden pieces count as well, so skipping them would change those that follow.
        if (const u32 mode = bitField(layout.pieces[index].flags, 4, 4); mode < 2)
            stage = static_cast<u8>(mode + 1);
        // Bit 4 of the ticks hides this piece for 16 ticks out of every 32.
        const bool flashedOff = index == kFixedPieces && values.ticks & kFlashBit;
        pieces[index] = {values.on && !flashedOff, cornersOf(layout, index, values), stage};
    }
    return pieces;
}

} // namespace corvath
