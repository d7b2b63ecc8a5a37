/*
 * Matches a texture's window against the rectangles in VRAM's origin map, and reports each overlap
 * with its place in the upload and in the window. Columns are compared in texels, so a piece's
 * units are shifted by the texture's depth, while rows need no scaling. The palette hashes
 * describe the palette as VRAM holds it at the time of the call. The hex parser is separate and
 * touches no VRAM.
 */
#include "graphics/texture/TextureSources.h"

#include "base/Crc32.h"
#include "graphics/vram/Vram.h"

#include <algorithm>
#include <charconv>

namespace corvath {
namespace {

/// The colours from the lowest to the highest index the upload uses; to the end of the palette when the upload's
/// record has its highest index two below its lowest, which is how it marks an upload that uses them all.
u32 usedPaletteHash(std::span<const Colour15> colours, const UploadIdentity& upload, TexelDepth depth)
{
    // An upload's record holds a range for either depth, as the same pixels can be read as nibbles
    // or as bytes.
    const int lowest = depth == TexelDepth::Bits4 ? upload.lowestNibble : upload.lowestByte;
    const int highest = depth == TexelDepth::Bits4 ? upload.highestNibble : upload.highestByte;
    const int end =
        highest + 2 == lowest ? static_cast<int>(colours.size()) : std::min<int>(highest + 1, colours.size());
    // Indices that all lie past the palette leave nothing to hash, and `subspan` must not start
    // beyond the end.
    if (lowest >= end)
        return crc32Words({});
    return crc32Words(colours.subspan(lowest, end - lowest));
}

std::optional<u32> parseHexNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    u32 value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // `from_chars` stops at the first character that is no digit without reporting an error, so
    // "12g4" is caught only by the end pointer.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<TextureSourcePiece> findTextureSources(const Vram& vram, const TextureRef& texture)
{
    const TexturePage page = decodeTextureFlagsPage(texture.flags);
    const std::vector<VramOriginEntry>& pieces = vram.origins().entries();
    if (page.y >= kVramHeight || pieces.empty())
        return {};
    const int shift = texelShift(page.depth);
    const PixelRect window = texture.texels();
    const s64 x0 = (s64(page.x) << shift) + window.x, y0 = page.y + window.y;
    const s64 x1 = x0 + window.width, y1 = y0 + window.height;

    ClutColours room;
    const std::span<const Colour15> colours = vram.readClut(texture.flags, room);
    const u32 paletteHash = colours.empty() ? 0 : crc32Words(colours);

    std::vector<TextureSourcePiece> found;
    for (const VramOriginEntry& piece : pieces) {
        // The window or the piece may run past the last column, so each piece is also tried one
        // VRAM width to either side: a window over units 1000 to 1100 meets a piece at 0 as if it
        // lay at 1024.
        for (const int offset : {0, kVramWidth, -kVramWidth}) {
            const s64 px = piece.rect.x + offset;
            const s64 left = std::max(x0, px << shift), right = std::min(x1, (px + piece.rect.width) << shift);
            const s64 top = std::max(y0, s64(piece.rect.y)), bottom = std::min(y1, s64(piece.rect.bottom()));
            if (right <= left || bottom <= top)
                continue;
            const UploadIdentity& upload = *piece.identity;
            // At 4 bits, a piece at unit 64 with `sourceX` 8 and a window that starts at texel 264
            // give an `XInUpload` of 264 - 256 + 32 = 40.
            found.push_back({
                .UploadKey = upload.crc,
                .PaletteHash = paletteHash,
                .UsedPaletteHash = colours.empty() ? paletteHash : usedPaletteHash(colours, upload, page.depth),
                .UploadWidth = upload.width,
                .UploadHeight = upload.height,
                .XInUpload = static_cast<s32>(left - (px << shift) + (s64(piece.sourceX) << shift)),
                .YInUpload = static_cast<s32>(top - piece.rect.y + piece.sourceY),
                .XInWindow = static_cast<s32>(left - x0),
                .YInWindow = static_cast<s32>(top - y0),
                .Width = static_cast<s32>(right - left),
                .Height = static_cast<s32>(bottom - top),
                .Category = upload.sourceKind,
            });
        }
    }
    return found;
}

std::optional<std::pair<u32, u32>> parseHexPair(std::string_view name)
{
    // The first dash splits the name. A second one stays in the right half, which then fails as a
    // number.
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::optional<u32> first = parseHexNumber(name.substr(0, dash));
    const std::optional<u32> second = parseHexNumber(name.substr(dash + 1));
    if (!first || !second)
        return std::nullopt;
    return std::pair{*first, *second};
}

} // namespace corvath
