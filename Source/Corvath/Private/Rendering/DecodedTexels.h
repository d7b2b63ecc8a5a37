// VRAM's texels read through their palettes, kept in tiles of one texture each: a pixel of the field scene then takes
// its texel in one fetch, where it would read the page's word, unpack its index and read the palette. The tiles are
// decoded again only where what they read in VRAM has changed.
#pragma once

#include "base/Types.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

struct FFieldPolygon;
struct VramRect;

/// The texels of one texture that a scene may sample, from the page's origin, both corners included.
struct FTexelUse {
    u32 Key = 0; ///< `DecodedTexelKey` of the polygons' texture.
    u8 Left = 0;
    u8 Top = 0;
    u8 Right = 0;
    u8 Bottom = 0;

    friend bool operator==(const FTexelUse&, const FTexelUse&) = default;
};

/// The bits of a texture's flags that say which texels it shows: its page, its depth and, below direct colour, its
/// palette. The shaders make the same key.
u32 DecodedTexelKey(u32 texture);

/// One use for each key, holding all of the texels of that key's uses, sorted by key.
std::vector<FTexelUse> GatherTexelUses(std::vector<FTexelUse> uses);

/// One use for each texture that the textured polygons sample, sorted by key.
std::vector<FTexelUse> TexelUsesOf(std::span<const FFieldPolygon> polygons);

/// Both lists in one, as `TexelUsesOf` gives them.
std::vector<FTexelUse> MergeTexelUses(std::span<const FTexelUse> first, std::span<const FTexelUse> second);

/// For every one of VRAM's 1024 rows: a word for each row of 16 x 8 cells, column 0 in its lowest bit.
using FVramChanges = std::array<u64, 128>;

/// Marks the cells of `rect`, which wraps around VRAM's edges.
void MarkVramChanges(FVramChanges& changes, const VramRect& rect);

/// The tiles, and which tile holds each key.
struct FDecodedTexelTiles {
    const platform::Texture* Texels = nullptr;
    /// Pairs of key and tile, sorted by key, as the shaders look them up.
    std::vector<std::array<u32, 2>> Keys;

    /// The tile of a key that `Keys` holds.
    u32 TileOf(u32 key) const;
};

class FDecodedTexels {
public:
    /// Tiles of 256 x 256 texels, so many across the texture.
    static constexpr int kTileSize = 256;
    static constexpr int kTilesAcross = 16;
    static constexpr int kTileRows = 8;
    static constexpr size_t kTileCount = kTilesAcross * kTileRows;

    FDecodedTexels();
    ~FDecodedTexels();

    /// What has changed in the VRAM texture since the last call: the tiles that read there are decoded again when
    /// next used.
    void NoteChanges(const FVramChanges& changes);

    /// Brings the tiles of `uses` up to date with `vram`. None when they need more tiles than there are; a draw then
    /// reads VRAM itself.
    std::optional<FDecodedTexelTiles> Update(platform::Gpu& gpu, const platform::Texture& vram,
                                             std::span<const FTexelUse> uses);

private:
    struct Tile {
        u32 Key = 0;
        bool Held = false;
        /// What the tile holds decoded, as a use; none when nothing is.
        std::optional<FTexelUse> Decoded;
        u64 LastUsed = 0;
    };

    /// The tile that holds `key`, or one taken for it; none when every tile serves this update.
    std::optional<size_t> TileFor(u32 key);

    std::vector<Tile> tiles_;
    std::unique_ptr<platform::Texture> texels_;
    u64 updates_ = 0;
};

} // namespace corvath
