/*
 * Turns a list of replacements into five GPU textures: a hash of texture flags, a map of view
 * numbers for each set of flags, two region words and a palette row per view, and an atlas of
 * pictures cut into 64-texel blocks. Update drives the rest in a fixed order: pictures first,
 * because a view's entry stores its picture's first block; then views, because maps are drawn from
 * their entries; the hash last, because it stores map numbers. Blocks, view numbers and map
 * numbers are recycled through free lists. What finds no room is left out and keeps its original
 * texture.
 */
#include "Rendering/TextureReplacement/TextureReplacementTables.h"

#include "CorvathLog.h"
#include "base/Arithmetic.h"

#include <algorithm>
#include <bit>

namespace corvath {
namespace {

using platform::PixelFormat, platform::Rect, platform::Size, platform::Texture;

// Marks a free hash slot and, in the fourth region word of a view, a view without a palette.
constexpr u32 kEmptySlot = 0xFFFFFFFF;
constexpr int kMapSide = 256;
constexpr size_t kMapValues = kMapSide * kMapSide;
constexpr int kProbes = 8;
constexpr size_t kLargestHash = 65536;

// Orders by the same three members that equality compares, so viewIndices_ keeps one view per
// distinct replacement. Leaving one out would let different uses share a single table entry.
bool LessReplacement(const FTextureReplacement& a, const FTextureReplacement& b)
{
    return std::tie(a.Texture, a.Picture, a.Palette) < std::tie(b.Texture, b.Picture, b.Palette);
}

// A picture of 200 by 100 texels takes 4 blocks across and 2 down. The floor of 1 gives even an
// empty picture a block, so no placement has a length of zero.
int BlocksAcross(const FTexturePicture& picture)
{
    return std::max(static_cast<int>(divideRoundingUp(picture.Width, FTextureReplacementTables::kBlockSize)), 1);
}

int BlocksDown(const FTexturePicture& picture)
{
    return std::max(static_cast<int>(divideRoundingUp(picture.Height, FTextureReplacementTables::kBlockSize)), 1);
}

/// A view's window on its texture page, which its third region word keeps as four bytes from the lowest: u, v,
/// width less one and height less one.
struct FTextureWindow {
    int U = 0;
    int V = 0;
    int Width = 0;
    int Height = 0;
};

// Width and height must lie in 1 to 256; storing them less one lets 256 fit in a byte. For u 0, v
// 32, width 256 and height 64 the word is 0x3FFF2000.
u32 PackTextureWindow(const TextureRef& texture)
{
    return u32(texture.u) | u32(texture.v) << 8 | u32(texture.width - 1) << 16 | u32(texture.height - 1) << 24;
}

FTextureWindow UnpackTextureWindow(u32 word)
{
    return {.U = int(word & 255),
            .V = int(word >> 8 & 255),
            .Width = int((word >> 16 & 255) + 1),
            .Height = int((word >> 24) + 1)};
}

// Each step is reversible, so different flags keep different hashes and collide only once the mask
// cuts the hash down. Whatever reads the view table has to repeat the same mixing and probing.
u32 HashFlags(u32 h)
{
    h ^= h >> 16;
    h *= 0x7FEB352D;
    h ^= h >> 15;
    h *= 0x846CA68B;
    h ^= h >> 16;
    return h;
}

/// A table of `rowWidth` elements to the row, zeros after the last; at least one row.
template <class Element>
std::unique_ptr<Texture> CreateTableTexture(const char* name, int rowWidth, PixelFormat format,
                                            std::vector<Element> elements)
{
    const int rows = std::max(static_cast<int>(divideRoundingUp(elements.size(), rowWidth)), 1);
    // The upload covers the whole texture, so the last row has to be filled up: 1200 elements at
    // 1024 to the row become 2048.
    elements.resize(size_t(rows) * rowWidth);
    auto texture = std::make_unique<Texture>(platform::TextureDesc{name, {rowWidth, rows}, format});
    texture->upload(elements);
    return texture;
}

} // namespace

FTextureReplacementTables::FTextureReplacementTables(int maxTextureSize)
    : maxTextureSize_(maxTextureSize), viewIndices_(LessReplacement)
{
    // One-element textures keep the accessors, which dereference these pointers, usable before the
    // first Update. The empty slot agrees with mask_ and count_, which start at zero.
    views_ = CreateTableTexture("TextureReplacementViews", 1, PixelFormat::Rgba32Uint,
                                std::vector<Uint4>{{kEmptySlot, 0, 0, 0}});
    regions_ = CreateTableTexture("TextureReplacementRegions", 1, PixelFormat::Rgba32Uint,
                                  std::vector<Uint4>{{kEmptySlot, 0, 0, 0}});
    maps_ = CreateTableTexture("TextureReplacementMaps", 1, PixelFormat::R16Uint, std::vector<u16>{0});
    palettes_ = CreateTableTexture("TextureReplacementPalettes", 1, PixelFormat::R16Uint, std::vector<u16>{0});
    atlas_ = CreateTableTexture("TextureReplacementAtlas", 1, PixelFormat::Rgba8, std::vector<u32>{0});
}

void FTextureReplacementTables::Update(std::span<const FTextureReplacement> replacements)
{
    // The counter is the clock for LastUse and viewLastUse_. Stamping all pictures already placed
    // before placing new ones keeps PlaceInAtlas from evicting one that a later replacement in the
    // list still needs.
    ++updates_;
    for (const FTextureReplacement& replacement : replacements) {
        if (const auto placed = placements_.find(replacement.Picture.get()); placed != placements_.end())
            placed->second.LastUse = updates_;
    }

    bool viewsChanged = false;
    std::vector<int> changedViews;
    std::vector<std::pair<TextureFlags, std::vector<int>>> groups;
    for (const FTextureReplacement& replacement : replacements) {
        const FPlacement* placement = PlaceInAtlas(replacement.Picture);
        if (!placement)
            continue;
        const std::optional<std::pair<int, bool>> view = PlaceView(replacement, *placement);
        if (!view)
            continue;
        const auto [index, changed] = *view;
        if (changed)
            viewsChanged = true, changedViews.push_back(index);
        viewLastUse_[index] = updates_;
        auto group =
            std::ranges::find(groups, replacement.Texture.flags, &std::pair<TextureFlags, std::vector<int>>::first);
        if (group == groups.end())
            group = groups.insert(groups.end(), {replacement.Texture.flags, {}});
        // A replacement listed twice enters its group once. The order of the list is kept, since
        // BuildRegionMap gives a contested texel to the earliest view.
        if (std::ranges::find(group->second, index) == group->second.end())
            group->second.push_back(index);
    }

    // Views not stamped in this update give up their number for a later one. Their pictures stay
    // in the atlas until PlaceInAtlas needs the space, so a texture that returns soon needs no new
    // upload.
    for (auto view = viewIndices_.begin(); view != viewIndices_.end();) {
        if (viewLastUse_[view->second] == updates_) {
            ++view;
            continue;
        }
        freeViews_.push_back(view->second);
        view = viewIndices_.erase(view);
        viewsChanged = true;
    }

    bool rebuildHash = false;
    // Unused maps are released before new ones are built, so that their numbers can be taken again
    // in this same update.
    std::erase_if(regionMaps_, [&](const auto& map) {
        const bool unused =
            std::ranges::find(groups, map.first, &std::pair<TextureFlags, std::vector<int>>::first) == groups.end();
        if (unused) {
            freeMaps_.push_back(map.second.Index);
            rebuildHash = true;
        }
        return unused;
    });
    // The compound assignment does not short-circuit, so each group's map is brought up to date
    // even after one has already asked for a new hash.
    for (const auto& [flags, views] : groups)
        rebuildHash |= BuildRegionMap(flags, views, changedViews);

    if (viewsChanged) {
        // Both tables are passed by copy; the padding to whole rows therefore never reaches
        // regionWords_ or paletteRows_, which must keep two words and 256 colours per view.
        regions_ =
            CreateTableTexture("TextureReplacementRegions", kTablesAcross, PixelFormat::Rgba32Uint, regionWords_);
        palettes_ = CreateTableTexture("TextureReplacementPalettes", kPaletteWidth, PixelFormat::R16Uint, paletteRows_);
    }
    if (rebuildHash)
        RebuildViewHash();
}

// The pointer stays good while more pictures are placed, because unordered_map does not move its
// elements and pictures stamped in this update are not evicted. It is null when the atlas is full
// and at its limit.
const FTextureReplacementTables::FPlacement* FTextureReplacementTables::PlaceInAtlas(const FTexturePicturePtr& picture)
{
    if (const auto placed = placements_.find(picture.get()); placed != placements_.end())
        return &placed->second;
    const int blocks = BlocksAcross(*picture) * BlocksDown(*picture);
    // Each pass places the picture, evicts one, grows the atlas or gives up, so the loop ends.
    // Freed blocks need not adjoin, which is why the search is repeated after each eviction.
    for (;;) {
        int first = 0;
        if (TakeFreeBlocks(blocks, first)) {
            FPlacement& placement = placements_[picture.get()];
            placement = {picture, first, blocks, updates_};
            UploadPicture(placement);
            return &placement;
        }
        // The least recently used picture that this update does not need makes room, else the atlas grows.
        auto oldest = placements_.end();
        for (auto placed = placements_.begin(); placed != placements_.end(); ++placed) {
            if (placed->second.LastUse < updates_ &&
                (oldest == placements_.end() || placed->second.LastUse < oldest->second.LastUse))
                oldest = placed;
        }
        if (oldest != placements_.end()) {
            FreeAtlasRange(oldest->second.FirstBlock, oldest->second.BlockCount);
            placements_.erase(oldest);
            continue;
        }
        if (GrowAtlas())
            continue;
        // One atlas row is 8192 by 64 texels of 4 bytes, which is 2 MiB; hence the factor in the
        // message, given once per object.
        if (!std::exchange(warnedOfAtlas_, true))
            LogCorvath.warning(
                "Texture replacements exceed %lld MiB for this scene; the rest keep their original textures",
                static_cast<long long>(atlasRows_) * 2);
        return nullptr;
    }
}

// Takes the front of the first run that is long enough. A picture needs consecutive block numbers,
// so many short runs cannot serve it even if their sum would.
bool FTextureReplacementTables::TakeFreeBlocks(int count, int& first)
{
    const auto run = std::ranges::find_if(freeBlocks_, [&](const FBlockRun& free) { return free.Count >= count; });
    if (run == freeBlocks_.end())
        return false;
    first = run->First;
    run->First += count;
    run->Count -= count;
    if (run->Count == 0)
        freeBlocks_.erase(run);
    return true;
}

// Keeps the runs sorted by first block and joined where they touch. With runs 0-3 and 10-11,
// freeing 6 blocks from 4 first joins the later run, giving 4-11, then the earlier one, giving
// 0-11.
void FTextureReplacementTables::FreeAtlasRange(int first, int count)
{
    auto next = std::ranges::find_if(freeBlocks_, [&](const FBlockRun& run) { return run.First >= first; });
    next = freeBlocks_.insert(next, {first, count});
    if (const auto after = next + 1; after != freeBlocks_.end() && first + count >= after->First) {
        next->Count = after->First + after->Count - first;
        freeBlocks_.erase(after);
    }
    if (next != freeBlocks_.begin()) {
        const auto before = next - 1;
        if (before->First + before->Count == first) {
            before->Count += next->Count;
            freeBlocks_.erase(next);
        }
    }
}

bool FTextureReplacementTables::GrowAtlas()
{
    const int limit = std::min(maxTextureSize_ / kBlockSize, kLargestAtlasRows);
    if (atlasRows_ >= limit)
        return false;
    const int rows = atlasRows_ == 0 ? std::min(kFirstAtlasRows, limit) : std::min(2 * atlasRows_, limit);
    // Must run while atlasRows_ still holds the old height, since the new blocks begin there.
    // Growing from 8 to 16 rows frees blocks 1024 to 2047.
    FreeAtlasRange(atlasRows_ * kAtlasBlocksAcross, (rows - atlasRows_) * kAtlasBlocksAcross);
    MakeAtlas(rows);
    return true;
}

void FTextureReplacementTables::MakeAtlas(int rows)
{
    atlasRows_ = rows;
    atlas_ = std::make_unique<Texture>(platform::TextureDesc{
        "TextureReplacementAtlas", {kAtlasBlocksAcross * kBlockSize, rows * kBlockSize}, PixelFormat::Rgba8});
    // The new texture starts without the old contents, so each placed picture is uploaded again.
    // Block numbers stay valid because the atlas grows only in height.
    for (const auto& [picture, placement] : placements_)
        UploadPicture(placement);
}

void FTextureReplacementTables::UploadPicture(const FPlacement& placement)
{
    const FTexturePicture& picture = *placement.Picture;
    const int across = BlocksAcross(picture);
    std::vector<u8> texels;
    for (int row = 0; row < BlocksDown(picture); ++row) {
        for (int column = 0; column < across;) {
            const int block = placement.FirstBlock + row * across + column;
            // A picture's blocks are numbered row by row and may run over the atlas's right edge,
            // so each row is cut there. A 200-texel-wide picture at block 126 uploads 128 texels
            // at x 8064, then the other 72 at the start of the next atlas row.
            const int run = std::min(across - column, kAtlasBlocksAcross - block % kAtlasBlocksAcross);
            const int x = column * kBlockSize, y = row * kBlockSize;
            const Rect area{kBlockSize * (block % kAtlasBlocksAcross), kBlockSize * (block / kAtlasBlocksAcross),
                            std::min(kBlockSize * run, picture.Width - x), std::min(kBlockSize, picture.Height - y)};
            column += run;
            if (area.empty())
                continue;
            texels.clear();
            for (int line = 0; line < area.height; ++line) {
                const u8* from = &picture.Rgba[(size_t(y + line) * picture.Width + x) * 4];
                texels.insert(texels.end(), from, from + size_t(area.width) * 4);
            }
            atlas_->upload(texels, area);
        }
    }
}

std::optional<std::pair<int, bool>> FTextureReplacementTables::PlaceView(const FTextureReplacement& replacement,
                                                                         const FPlacement& placement)
{
    if (const auto known = viewIndices_.find(replacement); known != viewIndices_.end()) {
        // The window, picture size and palette follow from the key, so only the picture's place
        // can differ, after an eviction and a new placement.
        Uint4& words = regionWords_[2 * size_t(known->second)];
        const bool moved = words[0] != u32(placement.FirstBlock);
        words[0] = placement.FirstBlock;
        return std::pair{known->second, moved};
    }
    int index = 0;
    if (!freeViews_.empty()) {
        index = freeViews_.back();
        freeViews_.pop_back();
    } else {
        // A palette row for each view, and no more rows than the GPU allows.
        index = static_cast<int>(viewLastUse_.size());
        if (index >= maxTextureSize_)
            return std::nullopt;
        // These three arrays grow together; the length of viewLastUse_ is the next new view
        // number.
        regionWords_.resize(regionWords_.size() + 2);
        paletteRows_.resize(paletteRows_.size() + kPaletteWidth);
        viewLastUse_.push_back(0);
    }

    const TextureRef& texture = replacement.Texture;
    const FTexturePicture& picture = *replacement.Picture;
    // A use with a whole width takes its origin and size from the whole fields, which may exceed a
    // byte. The u16 casts keep each value within its half of the word.
    const bool wide = texture.wholeWidth != 0;
    const u32 originX = wide ? u16(texture.wholeX) : texture.u, originY = wide ? u16(texture.wholeY) : texture.v;
    const u32 drawnWidth = wide ? u16(texture.wholeWidth) : texture.width;
    const u32 drawnHeight = wide ? u16(texture.wholeHeight) : texture.height;
    regionWords_[2 * size_t(index)] = {u32(placement.FirstBlock), u32(picture.Width) | u32(picture.Height) << 16,
                                       PackTextureWindow(texture), replacement.Palette ? u32(index) : kEmptySlot};
    regionWords_[2 * size_t(index) + 1] = {originX | originY << 16, drawnWidth | drawnHeight << 16,
                                           picture.bComposed ? 1u : 0u, 0};
    if (replacement.Palette) {
        const size_t count = std::min<size_t>(replacement.Palette->size(), kPaletteWidth);
        std::copy_n(replacement.Palette->begin(), count, &paletteRows_[size_t(index) * kPaletteWidth]);
    }
    viewIndices_.emplace(replacement, index);
    return std::pair{index, true};
}

// True only when a map was created, since only then does the hash lack an entry. Redrawing a map
// keeps its number.
bool FTextureReplacementTables::BuildRegionMap(TextureFlags flags, const std::vector<int>& views,
                                               const std::vector<int>& changed)
{
    auto existing = regionMaps_.find(flags);
    if (existing != regionMaps_.end() && existing->second.Views == views &&
        std::ranges::none_of(views, [&](int view) { return std::ranges::find(changed, view) != changed.end(); }))
        return false;

    bool created = false;
    if (existing == regionMaps_.end()) {
        // No more maps than the GPU's largest texture holds.
        int index = 0;
        if (!freeMaps_.empty()) {
            index = freeMaps_.back();
            freeMaps_.pop_back();
        } else if (mapsMade_ < kMapsAcross * (maxTextureSize_ / kMapSide)) {
            index = mapsMade_++;
        } else {
            return false;
        }
        existing = regionMaps_.emplace(flags, FRegionMap{index, {}, {}}).first;
        created = true;
    }
    FRegionMap& map = existing->second;
    map.Views = views;
    map.Values.assign(kMapValues, 0);
    for (const int view : views) {
        const FTextureWindow window = UnpackTextureWindow(regionWords_[2 * size_t(view)][2]);
        for (int y = window.V; y < std::min(window.V + window.Height, kMapSide); ++y) {
            for (int x = window.U; x < std::min(window.U + window.Width, kMapSide); ++x) {
                u16& value = map.Values[size_t(y) * kMapSide + x];
                // Zero means no picture, so view 0 is stored as 1. The first view to reach a texel
                // keeps it.
                if (value == 0)
                    value = static_cast<u16>(view + 1);
            }
        }
    }

    const int needed = static_cast<int>(divideRoundingUp(mapsMade_, kMapsAcross));
    // A 17th map needs a second row. MakeMaps uploads all maps, this one included, so only the
    // other branch uploads it alone.
    if (mapRows_ < needed)
        MakeMaps(std::min(std::max(needed, 2 * mapRows_), maxTextureSize_ / kMapSide));
    else
        UploadMap(map);
    return created;
}

void FTextureReplacementTables::MakeMaps(int rows)
{
    mapRows_ = rows;
    maps_ = std::make_unique<Texture>(platform::TextureDesc{
        "TextureReplacementMaps", {kMapsAcross * kMapSide, rows * kMapSide}, PixelFormat::R16Uint});
    for (const auto& [flags, map] : regionMaps_)
        UploadMap(map);
}

void FTextureReplacementTables::UploadMap(const FRegionMap& map)
{
    if (map.Values.empty())
        return;
    maps_->upload(map.Values,
                  Rect{kMapSide * (map.Index % kMapsAcross), kMapSide * (map.Index / kMapsAcross), kMapSide, kMapSide});
}

void FTextureReplacementTables::RebuildViewHash()
{
    std::vector<std::pair<TextureFlags, int>> pairs;
    for (const auto& [flags, map] : regionMaps_)
        pairs.emplace_back(flags, map.Index);
    // At least twice as many slots as entries, as a power of two so that the mask works: 5 maps
    // give 16 slots.
    size_t size = std::max<size_t>(8, std::bit_ceil(2 * pairs.size()));
    std::vector<Uint4> table;
    u32 placed = 0;
    for (;;) {
        table.assign(size, {kEmptySlot, 0, 0, 0});
        placed = 0;
        for (const auto& [flags, index] : pairs) {
            const u32 hash = HashFlags(flags);
            for (int probe = 0; probe < kProbes; ++probe) {
                Uint4& slot = table[(hash + probe) & (size - 1)];
                if (slot[0] == kEmptySlot) {
                    slot = {flags, u32(index), 0, 0};
                    ++placed;
                    break;
                }
            }
        }
        // An entry that finds its 8 probed slots taken makes the table double and start over, up
        // to 65536 slots; whatever still has no slot then is left out of count_.
        if (placed == pairs.size() || size >= kLargestHash)
            break;
        size *= 2;
    }
    if (placed < pairs.size())
        LogCorvath.warning(
            "Some texture views exceed the replacement lookup's collision limit and keep their original textures");
    mask_ = static_cast<u32>(size - 1);
    count_ = placed;
    views_ = CreateTableTexture("TextureReplacementViews", static_cast<int>(std::min<size_t>(size, kTablesAcross)),
                                PixelFormat::Rgba32Uint, std::move(table));
}

} // namespace corvath
