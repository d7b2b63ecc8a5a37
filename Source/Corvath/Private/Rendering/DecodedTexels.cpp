/*
 * Keeps decoded copies of the VRAM textures that polygons use, each in a tile of one shared
 * texture. `TexelUsesOf` reduces polygons to one area for each key, sorted by key, and
 * `MergeTexelUses` joins two such lists. `MarkVramChanges` records written cells in a bit grid,
 * from which `NoteChanges` forgets the tiles that read them. It has to come before `Update`, which
 * finds a tile for each use and decodes what is not there yet.
 */
#include "Rendering/DecodedTexels.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/Field/FieldScene.h"
#include "graphics/vram/VramRect.h"

#include <algorithm>
#include <bit>

namespace corvath {
namespace {

constexpr platform::Shader FDecodeTexelsPS{"/Corvath/Private/DecodedTexels.glsl", "DecodePS", {}};

constexpr int kVramSide = 1024;
constexpr int kCellWide = 16;
constexpr int kCellHigh = 8;

/// A texture's depth as the flags give it: 0 for 4-bit indices, 1 for 8-bit, 2 or 3 for direct colour.
u32 DepthOf(u32 key)
{
    return key >> 5 & 3;
}

/// How many texels share a word of VRAM, as a shift.
int TexelShiftOf(u32 key)
{
    // Depth 0 gives 2, so four texels to a word; depth 1 gives 1, so two; direct colour gives 0.
    return std::max(2 - static_cast<int>(DepthOf(key)), 0);
}

FTexelUse UseOf(const FFieldPolygon& polygon)
{
    const u32 key = DecodedTexelKey(polygon.Texture);
    // A repeating window may take any texel of the page.
    if (polygon.Flags & FFieldPolygon::kRepeatingWindow)
        return {key, 0, 0, 255, 255};
    // A mirrored window may run from right to left or from bottom to top, so the bounds are put in
    // order. Both ends are inclusive.
    const auto [left, top, right, bottom] = polygon.Window();
    return {key, std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

FTexelUse Union(const FTexelUse& a, const FTexelUse& b)
{
    return {a.Key, std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

bool Covers(const FTexelUse& outer, const FTexelUse& inner)
{
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
           outer.Bottom >= inner.Bottom;
}

} // namespace

std::vector<FTexelUse> GatherTexelUses(std::vector<FTexelUse> uses)
{
    // Sorting brings equal keys together, so comparing with the last entry is enough to leave one
    // for each key. `FDecodedTexelTiles::TileOf` relies on this order too.
    std::ranges::sort(uses, {}, &FTexelUse::Key);
    std::vector<FTexelUse> gathered;
    for (const FTexelUse& use : uses) {
        if (!gathered.empty() && gathered.back().Key == use.Key)
            gathered.back() = Union(gathered.back(), use);
        else
            gathered.push_back(use);
    }
    return gathered;
}

namespace {

/// The cell columns that `width` units from `x` cover, wrapping at VRAM's right edge.
u64 ColumnMask(int x, int width)
{
    const int start = x & (kVramSide - 1);
    // Counts from the start of the first cell and rounds up. For x 1000 and width 40 this is (8 +
    // 40 + 15) / 16 = 3 cells, and the rotation by 62 marks columns 62, 63 and 0.
    const int cells = (start % kCellWide + width + kCellWide - 1) / kCellWide;
    // A shift by 64 is undefined for a 64-bit value, so full width is answered before it.
    if (cells >= kVramSide / kCellWide)
        return ~u64{0};
    return std::rotl((u64{1} << cells) - 1, start / kCellWide);
}

/// Calls `each(row, columns)` for every row of cells that the area covers, wrapping at VRAM's edges.
template <class Each>
void ForEachCellRow(int x, int y, int width, int height, Each&& each)
{
    if (width <= 0 || height <= 0)
        return;
    const u64 columns = ColumnMask(x, width);
    const int rows = std::min(kVramSide, height);
    const int first = y & (kVramSide - 1);
    // A full-height area that starts inside a cell counts 129 rows here; the loop's limit of 128
    // keeps it from visiting the first one twice.
    const int cellRows = (first % kCellHigh + rows + kCellHigh - 1) / kCellHigh;
    for (int row = 0; row < std::min(cellRows, kVramSide / kCellHigh); ++row)
        each((first / kCellHigh + row) % (kVramSide / kCellHigh), columns);
}

/// Whether what `use` shows reads any cell of `changes`: its texels' words and its palette.
bool ReadsChanges(const FVramChanges& changes, const FTexelUse& use)
{
    const u32 key = use.Key;
    const int shift = TexelShiftOf(key);
    // The key's low four bits place the page in steps of 64 words, and bits 4 and 7 add 256 and
    // 512 lines.
    const int originX = static_cast<int>(key & 15) * 64;
    const int originY = static_cast<int>(key >> 4 & 1) * 256 + static_cast<int>(key >> 7 & 1) * 512;
    bool reads = false;
    const auto test = [&](int row, u64 columns) { reads |= (changes[row] & columns) != 0; };
    // Texel columns become words before they are counted: at a shift of 2, texels 10 to 21 lie in
    // words 2 to 5, a width of 4.
    ForEachCellRow(originX + (use.Left >> shift), originY + use.Top, (use.Right >> shift) - (use.Left >> shift) + 1,
                   use.Bottom - use.Top + 1, test);
    // Indexed textures also depend on their palette, one line of 16 or 256 entries, so a change to
    // it alone makes the tile stale. Direct colour has none.
    if (shift != 0) {
        const int entries = shift == 2 ? 16 : 256;
        ForEachCellRow(static_cast<int>(key >> 8 & 63) * 16, static_cast<int>(key >> 14 & 1023), entries, 1, test);
    }
    return reads;
}

platform::Point TileOrigin(size_t tile)
{
    return {static_cast<int>(tile % FDecodedTexels::kTilesAcross) * FDecodedTexels::kTileSize,
            static_cast<int>(tile / FDecodedTexels::kTilesAcross) * FDecodedTexels::kTileSize};
}

} // namespace

u32 DecodedTexelKey(u32 texture)
{
    const u32 key = texture & 0xFFFFFF;
    // Direct colour reads no palette, so its palette bits are dropped and textures that differ
    // only there share a tile.
    return DepthOf(key) >= 2 ? key & 0xFF : key;
}

std::vector<FTexelUse> TexelUsesOf(std::span<const FFieldPolygon> polygons)
{
    std::vector<FTexelUse> uses;
    for (const FFieldPolygon& polygon : polygons) {
        if (!polygon.IsTextured())
            continue;
        // Neighbours mostly share their texture, which leaves little to sort.
        const FTexelUse use = UseOf(polygon);
        if (!uses.empty() && uses.back().Key == use.Key)
            uses.back() = Union(uses.back(), use);
        else
            uses.push_back(use);
    }
    return GatherTexelUses(std::move(uses));
}

std::vector<FTexelUse> MergeTexelUses(std::span<const FTexelUse> first, std::span<const FTexelUse> second)
{
    std::vector<FTexelUse> all(first.begin(), first.end());
    all.insert(all.end(), second.begin(), second.end());
    return GatherTexelUses(std::move(all));
}

void MarkVramChanges(FVramChanges& changes, const VramRect& rect)
{
    ForEachCellRow(rect.x, rect.y, rect.width, rect.height,
                   [&](int row, u64 columns) { changes[static_cast<size_t>(row)] |= columns; });
}

FDecodedTexels::FDecodedTexels() = default;
FDecodedTexels::~FDecodedTexels() = default;

void FDecodedTexels::NoteChanges(const FVramChanges& changes)
{
    if (std::ranges::all_of(changes, [](u64 row) { return row == 0; }))
        return;
    // The tile keeps its key, so the next `Update` that uses it decodes into the same place, and
    // only the area then asked for.
    for (Tile& tile : tiles_)
        if (tile.Decoded && ReadsChanges(changes, *tile.Decoded))
            tile.Decoded.reset();
}

// Prefers the tile that already has the key, then an unused one, then the one longest out of use.
// The caller has to mark the result `Held` before asking again, or the next key could be given the
// same tile.
std::optional<size_t> FDecodedTexels::TileFor(u32 key)
{
    for (size_t index = 0; index < tiles_.size(); ++index)
        if (tiles_[index].Key == key)
            return index;
    if (tiles_.size() < kTileCount) {
        tiles_.push_back({key});
        return tiles_.size() - 1;
    }
    // The tile that has waited longest since it was last used, unless every one serves this update.
    const auto free =
        std::ranges::min_element(tiles_, {}, [](const Tile& tile) { return tile.Held ? ~u64{0} : tile.LastUsed; });
    // Held tiles rank as the highest value, so finding one here means that all are held.
    if (free->Held)
        return std::nullopt;
    *free = {key};
    return static_cast<size_t>(free - tiles_.begin());
}

std::optional<FDecodedTexelTiles> FDecodedTexels::Update(platform::Gpu& gpu, const platform::Texture& vram,
                                                         std::span<const FTexelUse> uses)
{
    // Tiles are found for all uses before anything is decoded, so running out of them returns
    // early without a draw. Tiles given a new key by then hold no decoded area and are decoded
    // when next used.
    ++updates_;
    for (Tile& tile : tiles_)
        tile.Held = false;
    std::vector<std::array<u32, 2>> keys;
    keys.reserve(uses.size());
    for (const FTexelUse& use : uses) {
        const std::optional<size_t> tile = TileFor(use.Key);
        if (!tile)
            return std::nullopt;
        tiles_[*tile].Held = true;
        tiles_[*tile].LastUsed = updates_;
        keys.push_back({use.Key, static_cast<u32>(*tile)});
    }

    if (!texels_) {
        texels_ = std::make_unique<platform::Texture>(platform::TextureDesc{
            "DecodedTexels", {kTilesAcross * kTileSize, kTileRows * kTileSize}, platform::PixelFormat::R16Uint});
    }
    platform::Pass pass{.target = texels_.get(), .parameters = {{"Vram", &vram}}};
    for (size_t index = 0; index < uses.size(); ++index) {
        Tile& tile = tiles_[keys[index][1]];
        const FTexelUse& use = uses[index];
        if (tile.Decoded && Covers(*tile.Decoded, use))
            continue;
        // The area only grows while VRAM stays unchanged, and the whole union is decoded again,
        // not just the new part.
        tile.Decoded = tile.Decoded ? Union(*tile.Decoded, use) : use;
        const platform::Point origin = TileOrigin(keys[index][1]);
        const FTexelUse& area = *tile.Decoded;
        // The scissor keeps the draw to the tile's own area, away from its neighbours; the added 1
        // accounts for the inclusive bounds.
        pass.draws.push_back({.pixelShader = FDecodeTexelsPS,
                              .parameters = {{"Key", tile.Key}, {"TileOrigin", origin}},
                              .scissor = platform::Rect{origin.x + area.Left, origin.y + area.Top,
                                                        area.Right - area.Left + 1, area.Bottom - area.Top + 1}});
    }
    if (!pass.draws.empty())
        gpu.run(pass);

    // The texture stays owned by this object, so the result must not outlive it.
    return FDecodedTexelTiles{texels_.get(), std::move(keys)};
}

u32 FDecodedTexelTiles::TileOf(u32 key) const
{
    // A key that was not among the uses gives 0, which is also the first tile's number.
    const auto found = std::ranges::lower_bound(Keys, key, {}, [](const std::array<u32, 2>& pair) { return pair[0]; });
    return found != Keys.end() && (*found)[0] == key ? (*found)[1] : 0;
}

} // namespace corvath
