/*
 * Answers the game's reads with edited copies from a disc's asset folder, or reports that there is
 * none. The manifest's records link a disc location to a path; whole files are looked up by record
 * and read afresh on each call, while movies are looked up by sector and their open files are
 * kept. Each lookup first tests `external_`, so one switch governs files, movies, music, texts and
 * font. `openAssetFolder` does the checks that the constructor leaves out, so folders should be
 * opened through it.
 */
#include "mods/AssetFolder.h"

#include "disc/image/FileSource.h"
#include "disc/overlays/ModFiles.h"
#include "mods/AssetPaths.h"

#include <algorithm>

namespace corvath {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxSourceNameLength = 80;

// Without separators or dot names, the name can only be a single folder directly below the Assets
// folder.
bool isValidSourceName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxSourceNameLength && name != "." && name != ".." &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-._") == name.npos;
}

} // namespace

AssetFolder::AssetFolder(fs::path root, DiscImage disc, AssetManifest manifest)
    : root_(std::move(root)), disc_(std::move(disc)), manifest_(std::move(manifest))
{
    disc_.dropOverlays();
    // Keyed by first sector so that a sector inside a movie can be traced back to its start. This
    // reads the member manifest, as the parameter has already been moved from.
    for (const AssetRecord& record : records()) {
        if (record.rawSectors)
            movies_.try_emplace(record.onDisc.firstSector, record);
    }
}

void AssetFolder::setExternal(bool on)
{
    // Setting the same value again keeps the open movies.
    if (std::exchange(external_, on) != on)
        movieSources_.clear();
}

Result<std::shared_ptr<const ByteSource>> AssetFolder::openCopy(const AssetRecord& record, std::string_view what) const
{
    // A soft check turns a missing or moved folder into "no copy", but a symbolic link within the
    // path is still a failure.
    CORVATH_TRY(usable, checkAssetPath(root_, record.path, PathCheck::Soft));
    if (!usable)
        return nullptr;
    CORVATH_TRY(exists, assetExists(root_ / record.path, what));
    if (!exists)
        return nullptr;
    CORVATH_TRY(file, openFileSource(root_ / record.path));
    return file;
}

Result<std::optional<Bytes>> AssetFolder::readFile(const DiscFileRecord& record) const
{
    if (!external_)
        return std::nullopt;
    // The whole record must be equal, not just its first sector.
    const auto asset = std::ranges::find(records(), record, &AssetRecord::onDisc);
    if (asset == records().end())
        return std::nullopt;
    CORVATH_TRY(file, openCopy(*asset, "external asset"));
    if (!file)
        return std::nullopt;

    // An edited copy may differ in length from the disc's file, but it must fill whole sectors and
    // stay within the limit.
    if (file->size() == 0 || file->size() > kMaxReplacementSize || file->size() % kSectorDataSize != 0)
        return failure("external asset has an invalid size: ", asset->path);
    Bytes bytes(file->size());
    if (!file->readAt(0, bytes))
        return failure("cannot read external asset: ", asset->path);
    return bytes;
}

// The map owns the source, so the pointer is good only until `setExternal` clears it. A missing
// file is remembered as null, and one added later is noticed only after the switch changes; a
// failure is not remembered and is tried again.
Result<const ByteSource*> AssetFolder::movieSource(const AssetRecord& movie)
{
    if (const auto known = movieSources_.find(movie.onDisc.firstSector); known != movieSources_.end())
        return known->second.get();
    CORVATH_TRY(file, openCopy(movie, "movie replacement"));
    if (file && file->size() != movie.storedBytes)
        return failure("movie replacement has an invalid sector count: ", movie.path);
    movieSources_[movie.onDisc.firstSector] = file;
    return file.get();
}

Result<bool> AssetFolder::readMovieReplacement(u32 sector, std::span<u8> buffer)
{
    // The movie before the first one that starts later is the only candidate. With movies at
    // sectors 1000 and 5000, sector 1003 selects the first and reads three buffer lengths into its
    // file, so the buffer must be exactly one stored sector long. A sector past that movie's end
    // is turned away by the offset test.
    const auto next = movies_.upper_bound(sector);
    if (!external_ || next == movies_.begin() || buffer.empty())
        return false;
    const auto& [firstSector, movie] = *std::prev(next);
    const u64 offset = buffer.size() * (sector - firstSector);
    if (offset >= movie.storedBytes)
        return false;

    CORVATH_TRY(source, movieSource(movie));
    if (source && !source->readAt(offset, buffer))
        return failure("cannot read movie replacement");
    return source != nullptr;
}

Result<std::optional<Bytes>> AssetFolder::readMusicReplacement(u64 songKey) const
{
    // The qualified name reaches the free function, which this member would otherwise hide.
    return external_ && music_ ? corvath::readMusicReplacement(*music_, songKey) : std::nullopt;
}

std::shared_ptr<const TextOverrides> AssetFolder::textOverrides() const
{
    return external_ ? textOverrides_ : nullptr;
}

std::shared_ptr<const FontOverride> AssetFolder::fontOverride() const
{
    return external_ ? fontOverride_ : nullptr;
}

Result<bool> AssetFolder::writeFile(const fs::path& root, const fs::path& relative, ByteSpan bytes)
{
    CORVATH_CHECK(prepareAssetPath(root, relative));
    // Asking first avoids writing a temporary file for a name already taken; `publishAsset` still
    // answers false if it is taken in the meantime.
    CORVATH_TRY(taken, assetExists(root / relative, "an asset file"));
    if (taken)
        return false;
    return publishAsset(root, relative, bytes, concat("cannot write an asset file: ", relative));
}

Result<std::shared_ptr<AssetFolder>> openAssetFolder(const fs::path& assetsFolder, std::string_view sourceName,
                                                     const DiscImage& disc, const DiscFileIndex& index)
{
    if (!isValidSourceName(sourceName))
        return failure("invalid disc asset source name");
    std::error_code error;
    // `checkAssetPath` compares the root with its resolved form, so the root has to be resolved
    // before it is stored.
    const fs::path assets = fs::weakly_canonical(assetsFolder, error);
    if (error || assets.empty())
        return failure("cannot resolve asset folder");
    CORVATH_CHECK(checkAssetPath(assets, sourceName, PathCheck::Strict));

    AssetManifest manifest = describeAssets(sourceName, disc, index);
    // A folder without a manifest passes, so a folder that has never been exported to can be
    // opened.
    CORVATH_CHECK(compareAssetManifest(assets / sourceName, manifest.text));
    return std::make_shared<AssetFolder>(assets / sourceName, disc, std::move(manifest));
}

} // namespace corvath
