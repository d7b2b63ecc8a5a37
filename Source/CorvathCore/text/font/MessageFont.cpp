/*
 * Parses the font file and answers for its glyphs, widths and button pictures. The font keeps its
 * own copy of the file, and reads and writes go to the stored glyphs through offsetOf, except for
 * the box glyph, which lives in a buffer of its own. Pictures are recognised once, while parsing,
 * so a later writeGlyph does not change which codes count as buttons or marker.
 */
#include "text/font/MessageFont.h"

#include "base/ByteReader.h"
#include "base/Crc32.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr size_t kCodesPerLeadByte = 256;
constexpr u16 kStoredColumns = 0xFFF0;

/// Bytes outside `bytes`, on either side, read as 0.
FontGlyph readGlyph(ByteSpan bytes, s64 offset)
{
    FontGlyph rows{};
    for (u16& row : rows) {
        row = static_cast<u16>(loadAt<u8>(bytes, offset) << 8 | loadAt<u8>(bytes, offset + 1));
        offset += 2;
    }
    return rows;
}

void storeGlyph(std::span<u8> bytes, const FontGlyph& rows)
{
    for (size_t row = 0; row < rows.size(); ++row) {
        bytes[2 * row] = static_cast<u8>(rows[row] >> 8);
        // The low byte keeps columns 8 to 11 and clears the four bits past them: a row 0xABCF is
        // stored as AB C0.
        bytes[2 * row + 1] = static_cast<u8>(rows[row] & kStoredColumns);
    }
}

} // namespace

Result<MessageFont> parseMessageFont(ByteSpan file, ByteSpan extraGlyph)
{
    if (file.size() < sizeof(FontHeader) || extraGlyph.size() < kGlyphSize)
        return failure("the message font is too short");
    MessageFont font;
    font.header_ = loadAt<FontHeader>(file, 0);
    // This checks where the glyphs begin, not that all are there: offsetOf finds no place for one
    // that runs past the end.
    if (font.header_.headerSize > file.size())
        return failure("the message font's glyphs lie outside it");
    // A check of our own, which the game does not make: pixel mode copies the widths of the codes below the first one
    // into a table of 256, which a first code past that would overrun.
    if (font.header_.firstCode > std::tuple_size_v<MessageFont::PixelWidths>)
        return failure("the message font's first code is above 256");
    font.file_.assign(file.begin(), file.end());
    std::ranges::copy(extraGlyph.first(kGlyphSize), font.extraGlyph_.begin());
    font.recognisePictures();
    return font;
}

void MessageFont::recognisePictures()
{
    for (const FaceButtonPicture& picture : kFaceButtonPictures) {
        if (hasCrc(picture.glyph, picture.crc))
            buttonGlyphs_.push_back(picture);
    }
    // The marker is sought among the single-byte codes below the lead byte, or among all 256 when
    // there is none; the first match wins.
    const size_t end = leadCode() != 0 ? leadCode() : kCodesPerLeadByte;
    for (GlyphCode code = firstCode(); code < end && !markerGlyph_; ++code) {
        if (hasCrc(code, kMarkerGlyphCrc))
            markerGlyph_ = code;
    }
}

bool MessageFont::hasCrc(GlyphCode code, u32 crc) const
{
    const std::optional<size_t> offset = offsetOf(code);
    return offset && crc32(ByteSpan(file_).subspan(*offset, kGlyphSize)) == crc;
}

s64 MessageFont::singleByteOffset(u8 code) const
{
    // Signed, because rawGlyph also asks for codes below the first: with a 14-byte header and
    // first code 0x10, code 0x0F gives 14 - 22 = -8.
    return header_.headerSize + (code - firstCode()) * s64{kGlyphSize};
}

std::optional<size_t> MessageFont::offsetOf(GlyphCode code) const
{
    const u8 lead = leadByteOf(code);
    // Codes before the first glyph of their kind are refused here, so the subtractions below
    // cannot go negative.
    if (lead != 0 ? lead < leadCode() : code < firstCode())
        return std::nullopt;
    const size_t offset =
        lead == 0 ? singleByteOffset(codeByteOf(code))
                  : header_.headerSize + header_.twoByteOffset + (code - makeGlyphCode(leadCode(), 0)) * kGlyphSize;
    if (!spanHolds(file_, offset, kGlyphSize))
        return std::nullopt;
    return offset;
}

std::optional<FontGlyph> MessageFont::glyph(GlyphCode code) const
{
    // Must come before offsetOf, which would take the box glyph for an ordinary two-byte code.
    if (code == kBoxGlyph)
        return readGlyph(extraGlyph_, 0);
    if (const std::optional<size_t> offset = offsetOf(code))
        return readGlyph(file_, *offset);
    return std::nullopt;
}

FontGlyph MessageFont::rawGlyph(u8 code) const
{
    return code >= firstCode() ? glyph(code).value_or(FontGlyph{}) : readGlyph(file_, singleByteOffset(code));
}

s32 MessageFont::glyphWidth(GlyphCode code) const
{
    // A width set by hand beats both the pixel widths and the header's counts.
    if (const auto given = widthMap_.find(code); given != widthMap_.end())
        return given->second;
    if (pixelMode_)
        return advanceWidths_[codeByteOf(code)];
    // With first code 0x10 and a count of 10, codes 0x10 to 0x19 are narrow. Two-byte glyphs under
    // any other lead byte are wide.
    const bool narrow = leadByteOf(code) != 0
                            ? leadByteOf(code) == leadCode() && codeByteOf(code) < header_.narrowTwoByteCount
                            : code - firstCode() < header_.narrowSingleByteCount;
    return narrow ? kNarrowGlyphWidth : kWideGlyphWidth;
}

std::optional<u8> MessageFont::faceButtonOfGlyph(GlyphCode code) const
{
    const auto picture = std::ranges::find(buttonGlyphs_, code, &FaceButtonPicture::glyph);
    if (picture == buttonGlyphs_.end())
        return std::nullopt;
    return picture->button;
}

bool MessageFont::writeGlyph(GlyphCode code, const FontGlyph& rows)
{
    if (code == kBoxGlyph)
        storeGlyph(extraGlyph_, rows);
    else if (const std::optional<size_t> offset = offsetOf(code))
        storeGlyph(std::span(file_).subspan(*offset), rows);
    else
        return false;
    return true;
}

// Widths given earlier through setWidth stay as they are and count as pixels from here on.
void MessageFont::setPixelWidths(const PixelWidths& advance, const PixelWidths& drawn)
{
    advanceWidths_ = advance;
    drawnWidths_ = drawn;
    pixelMode_ = true;
}

} // namespace corvath
