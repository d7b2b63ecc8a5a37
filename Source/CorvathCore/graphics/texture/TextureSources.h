// Which uploads a texture's texels came from, for texture packs that name their pictures by the upload and the
// palette it was seen with rather than by the texture's key.
#pragma once

#include "graphics/texture/TextureRef.h"

#include <optional>
#include <string_view>

namespace corvath {

class Vram;

/// One overlap of a texture's window with one remembered upload. Places and sizes are in texels and rows.
struct TextureSourcePiece {
    u32 UploadKey = 0; ///< The CRC-32 of the upload's 16-bit pixels.
    /// Of all the texture's palette colours, and of those from the lowest to the highest index the upload uses; both
    /// 0 for direct colour.
    u32 PaletteHash = 0;
    u32 UsedPaletteHash = 0;
    /// In 16-bit units.
    s32 UploadWidth = 0;
    s32 UploadHeight = 0;
    s32 XInUpload = 0;
    s32 YInUpload = 0;
    s32 XInWindow = 0;
    s32 YInWindow = 0;
    s32 Width = 0;
    s32 Height = 0;
    SourceKind Category = SourceKind::Unspecified;

    friend bool operator==(const TextureSourcePiece&, const TextureSourcePiece&) = default;
};

/// Empty for a texture in the extra rows, or where no upload is remembered. A window or an upload that crosses the
/// right edge of VRAM is matched on both sides.
std::vector<TextureSourcePiece> findTextureSources(const Vram& vram, const TextureRef& texture);

/// "1a2b-3c" as its two numbers: 1 to 8 hex digits, a dash, 1 to 8 hex digits.
std::optional<std::pair<u32, u32>> parseHexPair(std::string_view name);

} // namespace corvath
