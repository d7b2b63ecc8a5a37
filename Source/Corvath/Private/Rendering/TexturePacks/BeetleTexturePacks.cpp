/*
 * Finds the pictures of a texture pack by the hashes in their file names and composes them over
 * the textures that they replace. `Reset` and then `Scan` fill the table, `Match` lists the
 * pictures for one texture together with a key for the result, and `MakeBeetleLoader` packs these
 * with the decoded texture into a job. `ComposeBeetlePicture` needs nothing but that job: it loads
 * the files through a shared cache that locks for itself, enlarges the texture and draws the
 * pictures over it.
 */
#include "Rendering/TexturePacks/BeetleTexturePacks.h"

#include "CorvathLog.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "base/Sha1.h"
#include "base/Strings.h"
#include "graphics/texture/TextureDecoding.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace fs = std::filesystem;
namespace {

// Each texel becomes at most 16 x 16 pixels, however fine the pack's pictures are.
constexpr int kLargestComposeFactor = 16;
// Compared with a path in lower case, so it must be lower case too. The slash at its end makes it
// match a folder and not a file name, and anything may precede the hyphen.
constexpr std::string_view kWholePageFolder = "-texture-replacements-pages/";

bool HasAnyExtension(const fs::path& file, std::initializer_list<std::string_view> extensions)
{
    return std::ranges::any_of(extensions, [&](std::string_view extension) { return HasExtension(file, extension); });
}

// Writes the bytes in a fixed order, so the digest does not depend on the machine's own byte
// order.
void AddLittleEndian(Sha1& digest, u32 value)
{
    const u8 bytes[] = {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)};
    digest.update(bytes);
}

// Alpha from 1 to 254 becomes 128, the value for semi-transparent. `DrawMatch` deals with 0 before
// it calls this.
u8 ComposedAlpha(u8 alpha)
{
    return alpha == 255 ? 255 : 128;
}

} // namespace

void FBeetleTexturePack::Reset(const fs::path& canonicalFolder)
{
    pictures_.clear();
    loggedKeys_.clear();
    // A new cache takes the place of the old one, which lives on for as long as somebody else
    // shares it.
    fileCache_ = std::make_shared<FBeetlePictureFileCache>(canonicalFolder);
}

// The picture nearest the pack's root wins, and at equal depth the one added first. The result
// tells only whether the key was new: depth 2 followed by depth 0 replaces the path but still
// returns false, as one of the two files goes unused.
bool FBeetleTexturePack::Add(u64 key, fs::path path, s32 depth)
{
    const auto [place, added] = pictures_.try_emplace(key, FPicture{path, depth});
    if (!added && depth < place->second.Depth)
        place->second = {std::move(path), depth};
    return added;
}

void FBeetleTexturePack::Scan(const fs::path& folder, const std::vector<fs::path>& files)
{
    int notUsed = 0, refused = 0, wholePages = 0;
    for (const fs::path& file : files) {
        // The name is tested first, so the counts below leave out files that are not named as pack
        // pictures.
        const std::optional<std::pair<u32, u32>> pair = parseHexPair(file.stem().string());
        if (!pair)
            continue;
        if (HasAnyExtension(file, {"webp", "dds"})) {
            ++refused;
            continue;
        }
        if (!HasAnyExtension(file, {"png", "jpg", "jpeg", "bmp", "tga"}))
            continue;
        // Relative to the pack's folder, so the folders above it affect neither the page test nor
        // the depth. A file at a/b/x.png has depth 2.
        const std::string below = file.lexically_relative(folder).generic_string();
        if (toLowerAscii(below).find(kWholePageFolder) != std::string::npos) {
            ++wholePages;
            continue;
        }
        const auto depth = static_cast<s32>(std::ranges::count(below, '/'));
        if (!Add(u64(pair->first) << 32 | pair->second, file, depth))
            ++notUsed;
    }
    if (!pictures_.empty() || notUsed > 0)
        LogCorvath.log("Texture pack pictures found: %d, and %d more of the same names in folders farther in, not used",
                       int(pictures_.size()), notUsed);
    if (refused > 0)
        LogCorvath.warning("%d texture pack pictures are WEBP or DDS, which are not read: convert them to PNG",
                           refused);
    if (wholePages > 0)
        LogCorvath.warning(
            "%d texture pack pictures name whole VRAM pages (a -texture-replacements-pages folder), which are not read",
            wholePages);
}

// Tries the hash of the whole palette first and then the hash of the part in use. `usedPair` holds
// the pair that was found only when the result is not null; after a failed search it holds the
// last one tried.
const FBeetleTexturePack::FPicture* FBeetleTexturePack::Find(const TextureSourcePiece& piece,
                                                             std::pair<u32, u32>& usedPair) const
{
    if ((CategoryMask >> static_cast<int>(piece.Category) & 1) == 0)
        return nullptr;
    usedPair = {piece.UploadKey, piece.PaletteHash};
    if (const auto found = pictures_.find(u64(piece.UploadKey) << 32 | piece.PaletteHash); found != pictures_.end())
        return &found->second;
    if (piece.UsedPaletteHash == piece.PaletteHash)
        return nullptr;
    usedPair.second = piece.UsedPaletteHash;
    const auto found = pictures_.find(u64(piece.UploadKey) << 32 | piece.UsedPaletteHash);
    return found == pictures_.end() ? nullptr : &found->second;
}

// The composite key is hashed from the texture's key and, for each match in turn, its pair of
// hashes and the place and size of its piece. The same picture at another offset therefore gives
// another key, and so does another order of matches.
std::optional<FBeetleMatches> FBeetleTexturePack::Match(const Vram& vram, const TextureRef& texture, TextureKey key)
{
    if (pictures_.empty())
        return std::nullopt;
    Sha1 digest;
    AddLittleEndian(digest, u32(key));
    AddLittleEndian(digest, u32(key >> 32));
    FBeetleMatches found;
    for (const TextureSourcePiece& piece : findTextureSources(vram, texture)) {
        std::pair<u32, u32> used;
        const FPicture* picture = Find(piece, used);
        if (!picture)
            continue;
        AddLittleEndian(digest, used.first);
        AddLittleEndian(digest, used.second);
        for (const s32 number : {piece.UploadWidth, piece.UploadHeight, piece.XInUpload, piece.YInUpload,
                                 piece.XInWindow, piece.YInWindow, piece.Width, piece.Height})
            AddLittleEndian(digest, u32(number));
        found.Matches.push_back({picture->Path, piece});
        // Each picture is logged once until `Reset` clears the set.
        if (loggedKeys_.insert(u64(used.first) << 32 | used.second).second)
            LogCorvath.verbose("Texture pack picture in use: %s", picture->Path.string().c_str());
    }
    if (found.Matches.empty())
        return std::nullopt;
    const Sha1Digest sum = digest.finish();
    found.CompositeKey = readBigEndianU64(sum);
    return found;
}

// Adds to `regions` without clearing it. A region has the flags of the whole texture, and its
// position is the texture's own plus the piece's offset.
void FBeetleTexturePack::AppendReplacedRegions(const Vram& vram, const TextureRef& texture,
                                               std::vector<TextureRef>& regions) const
{
    if (pictures_.empty())
        return;
    const PixelRect window = texture.texels();
    for (const TextureSourcePiece& piece : findTextureSources(vram, texture)) {
        std::pair<u32, u32> used;
        if (!Find(piece, used))
            continue;
        regions.push_back({.flags = texture.flags,
                           .u = u8(window.x + piece.XInWindow),
                           .v = u8(window.y + piece.YInWindow),
                           .width = u16(piece.Width),
                           .height = u16(piece.Height)});
    }
}

// `lock_` guards the map, the use count and the total, and is held only briefly. The entry's own
// lock is held while the file is decoded, so others who want that file wait for the one result
// while other files can load. The first block lets go of `lock_` before the entry is locked, and
// the order must stay so: taking the entry's lock under `lock_` could deadlock with the step
// below. A failed load is remembered as null and not tried again for that entry.
FTexturePicturePtr FBeetlePictureFileCache::Load(const fs::path& path)
{
    const std::string name = toLowerAscii(path.string());
    std::shared_ptr<FEntry> entry;
    {
        const std::lock_guard lock(lock_);
        std::shared_ptr<FEntry>& slot = entries_[name];
        if (!slot)
            slot = std::make_shared<FEntry>();
        slot->LastUse = ++useCount_;
        entry = slot;
    }
    const std::lock_guard entryLock(entry->Lock);
    if (!entry->bLoaded) {
        entry->Picture = Decode(path);
        entry->bLoaded = true;
        if (entry->Picture) {
            const std::lock_guard lock(lock_);
            // Counts the bytes only while the map still holds this very entry. Otherwise the total
            // would include bytes that `Trim` could never find and subtract.
            if (const auto found = entries_.find(name); found != entries_.end() && found->second == entry) {
                entry->Bytes = static_cast<s64>(entry->Picture->Bytes());
                totalBytes_ += entry->Bytes;
                Trim(name);
            }
        }
    }
    return entry->Picture;
}

FTexturePicturePtr FBeetlePictureFileCache::Decode(const fs::path& path) const
{
    const std::optional<Bytes> file = ReadTexturePackFile(path, canonicalFolder_);
    if (!file)
        return nullptr;
    // The size is checked from the header, so that a huge picture costs no memory.
    platform::Expected<platform::Image> image = platform::decodeImage(*file, kLargestFilePixels);
    if (!image || image->size.empty()) {
        LogCorvath.warning("Cannot decode texture replacement: %s", path.string().c_str());
        return nullptr;
    }
    return std::make_shared<FTexturePicture>(
        FTexturePicture{image->size.width, image->size.height, std::move(image->rgba)});
}

// The caller holds `lock_`. Each round drops the entry that was used longest ago. Entries without
// counted bytes are passed over, as dropping them would not lower the total, and so is `kept`,
// which means that one large picture may leave the cache above its limit. Whoever holds a dropped
// picture keeps it alive.
void FBeetlePictureFileCache::Trim(const std::string& kept)
{
    while (totalBytes_ > kByteLimit) {
        auto oldest = entries_.end();
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->second->Bytes >= 1 && entry->first != kept &&
                (oldest == entries_.end() || entry->second->LastUse < oldest->second->LastUse))
                oldest = entry;
        }
        if (oldest == entries_.end())
            return;
        totalBytes_ -= oldest->second->Bytes;
        entries_.erase(oldest);
    }
}

FBeetleComposeJob MakeBeetleLoader(const FBeetleTexturePack& pack, const Vram& vram, const TextureRef& texture,
                                   std::vector<FBeetleMatch> matches, u64 pixelBudget)
{
    // The texture is decoded here and its texels move into the job, so composing does not read
    // `vram`, which may have changed by then.
    RgbaImage base = decodeTextureWithBlend(vram, texture);
    return {.FileCache = pack.FileCache(),
            .Base = {s32(base.width), s32(base.height), std::move(base.texels)},
            .Matches = std::move(matches),
            .TexelsPerUnit = 1 << texelShift(decodeTextureFlagsPage(texture.flags).depth),
            .PixelBudget = pixelBudget};
}

namespace {

// Points into the job's matches, so it must not outlive the job.
struct FKeptMatch {
    const FBeetleMatch* Match;
    FTexturePicturePtr Picture;
    // Picture pixels for each texel across, which may be a fraction. A picture 256 wide for 64
    // units has 4 columns a unit; at 4 texels a unit that is 1.0.
    double ColumnScale;
    s32 RowScale;
};

/// Draws the pack picture over its piece of `composed`, which is `factor` times the texture's size.
void DrawMatch(FTexturePicture& composed, const FKeptMatch& kept, int factor)
{
    const TextureSourcePiece& piece = kept.Match->Piece;
    const FTexturePicture& source = *kept.Picture;
    for (int i = factor * piece.YInWindow; i < factor * (piece.YInWindow + piece.Height); ++i) {
        // Samples at the middle of each output pixel and takes the nearest source row. With factor
        // 2, row scale 2 and a piece 8 rows into its upload, the first two rows read 2 * 8.25 =
        // 16.5 and 2 * 8.75 = 17.5, so rows 16 and 17. The `min` below holds the result within the
        // picture.
        const double sourceRow = kept.RowScale * ((i - factor * piece.YInWindow + 0.5) / factor + piece.YInUpload);
        const int row = std::min(static_cast<int>(sourceRow), source.Height - 1);
        for (int j = factor * piece.XInWindow; j < factor * (piece.XInWindow + piece.Width); ++j) {
            const double sourceColumn =
                kept.ColumnScale * ((j - factor * piece.XInWindow + 0.5) / factor + piece.XInUpload);
            const int column = std::min(static_cast<int>(sourceColumn), source.Width - 1);
            const u8* from = &source.Rgba[(size_t(row) * source.Width + column) * 4];
            u8* to = &composed.Rgba[(size_t(i) * composed.Width + j) * 4];
            // The picture replaces the texture and is not blended with it: a transparent pixel
            // clears all four bytes, colour included, so nothing of the base shows through.
            if (from[3] == 0)
                std::fill_n(to, 4, 0);
            else
                to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = ComposedAlpha(from[3]);
        }
    }
}

} // namespace

FTexturePicturePtr ComposeBeetlePicture(const FBeetleComposeJob& job)
{
    std::vector<FKeptMatch> kept;
    // Starting at 1 keeps the result from being smaller than the texture, even when every picture
    // is coarser.
    double largestScale = 1.0;
    for (const FBeetleMatch& match : job.Matches) {
        FTexturePicturePtr picture = job.FileCache->Load(match.Path);
        if (!picture)
            continue;
        const TextureSourcePiece& piece = match.Piece;
        // Whole pixels per unit, rounded down: a picture 300 wide for 64 units counts as 4 columns
        // a unit. A result of 0 means that it is smaller than its upload, and it is left out.
        const s32 columns = picture->Width / std::max(piece.UploadWidth, 1);
        const s32 rows = picture->Height / std::max(piece.UploadHeight, 1);
        if (columns == 0 || rows == 0) {
            LogCorvath.warning("Texture pack picture is smaller than its upload's %d x %d units: %s", piece.UploadWidth,
                               piece.UploadHeight, match.Path.string().c_str());
            continue;
        }
        const double columnScale = double(columns) / job.TexelsPerUnit;
        largestScale = std::max({largestScale, columnScale, double(rows)});
        kept.push_back({&match, std::move(picture), columnScale, rows});
    }
    if (kept.empty())
        return nullptr;

    const s32 width = job.Base.Width, height = job.Base.Height;
    // The finest picture sets the factor, rounded up, so 2.5 gives 3. It then shrinks until the
    // result fits the budget: 256 x 256 texels at factor 3 are 589824 pixels, so a budget of
    // 300000 brings it down to 2. Factor 1 is accepted whatever the budget.
    int factor = std::min(static_cast<int>(std::ceil(largestScale)), kLargestComposeFactor);
    while (factor >= 2 && u64(width) * u64(height) * u64(factor) * u64(factor) > job.PixelBudget)
        --factor;
    auto composed = std::make_shared<FTexturePicture>();
    composed->Width = width * factor;
    composed->Height = height * factor;
    composed->bComposed = true;
    composed->Rgba.resize(size_t(composed->Width) * composed->Height * 4);
    // Spreads each texel of the base over a block of factor x factor pixels, so that the parts
    // without a picture keep their look.
    for (int i = 0; i < composed->Height; ++i) {
        for (int j = 0; j < composed->Width; ++j)
            std::copy_n(&job.Base.Rgba[(size_t(i / factor) * width + j / factor) * 4], 4,
                        &composed->Rgba[(size_t(i) * composed->Width + j) * 4]);
    }
    // Comes after the base, which would otherwise overwrite the pictures. Where pieces overlap,
    // the later match covers the earlier one.
    for (const FKeptMatch& match : kept)
        DrawMatch(*composed, match, factor);
    return composed;
}

} // namespace corvath
