/*
 * Gives each file of a disc its path and stored size, and writes the whole layout as one text that
 * identifies the disc. `describeAssets` builds records and text in the same pass, so they cannot
 * disagree. The text is compared byte for byte with the folder's manifest, both when a folder is
 * opened and before an export writes into it.
 */
#include "mods/AssetManifest.h"

#include "base/Arithmetic.h"
#include "base/PlainFiles.h"
#include "base/Sha1.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "mods/AssetPaths.h"

#include <map>

namespace corvath {

namespace {

namespace fs = std::filesystem;

constexpr char kManifestName[] = "manifest.tsv";

struct Movie {
    s32 number;
    u32 sectorCount;
};

using MoviesBySector = std::map<u32, Movie>;

// Numbers are tried from 0 until one has no extent. If two movies start at the same sector, the
// lower number keeps it.
MoviesBySector listMovies(const DiscFileIndex& index)
{
    MoviesBySector movies;
    for (s32 number = 0; const auto extent = index.movieExtent(number); ++number)
        movies.try_emplace(extent->firstSector, Movie{number, extent->sectorCount});
    return movies;
}

// A movie is recognised by its first sector and takes its size from the movie's extent, not from
// the record. Movie 3 becomes "movies/03.str", file 6 of directory 16 "files/16/0006.bin", and
// record 12, if the index cannot locate it, "records/000012.bin".
AssetRecord describeRecord(const DiscImage& disc, const DiscFileIndex& index, const MoviesBySector& movies,
                           size_t number)
{
    const DiscFileRecord& record = index.records[number];
    if (const auto found = movies.find(record.firstSector); found != movies.end()) {
        const Movie& movie = found->second;
        return {record, concat("movies/", formatPadded(movie.number, 2), ".str"),
                u64{disc.sectorSize} * movie.sectorCount, true};
    }
    // Rounded up to whole sectors, because the export copies whole sectors: a one-byte file is
    // stored as one full sector of data.
    const u64 storedBytes = roundUp(record.size, kSectorDataSize);
    if (const auto name = index.locate(number))
        return {record, concat("files/", formatPadded(name->directory, 2), '/', formatPadded(name->file, 4), ".bin"),
                storedBytes};
    return {record, concat("records/", formatPadded(number, 6), ".bin"), storedBytes};
}

bool fileHolds(const fs::path& path, std::string_view text)
{
    // The size is compared first so that a file of another length is never read. On an error
    // `file_size` returns the largest possible value, which also counts as different.
    if (std::error_code error; fs::file_size(path, error) != text.size())
        return false;
    const Result<std::optional<Bytes>> bytes = readFileIfPresent(path);
    return bytes.ok() && *bytes && asText(**bytes) == text;
}

} // namespace

std::string formatPadded(u64 number, int width)
{
    // The width is a minimum: 123 at width 2 stays "123".
    return formatText("%0*llu", width, static_cast<unsigned long long>(number));
}

AssetManifest describeAssets(std::string_view sourceName, const DiscImage& disc, const DiscFileIndex& index)
{
    AssetManifest manifest;
    const MoviesBySector movies = listMovies(index);
    // Any change to this wording or to the paths makes the manifests already in players' folders
    // differ, and those folders are then refused.
    std::string body =
        concat("corvath-assets\t1\n", "source\t", sourceName, "\nsector-bytes\t", disc.sectorSize, "\nimage-sectors\t",
               disc.sectorCount, "\nrecord\tlba\tdeclared-bytes\tstored-bytes\tpath\n");
    for (size_t number = 0; number < index.records.size(); ++number) {
        const DiscFileRecord& record = index.records[number];
        body += concat(number, '\t', record.firstSector, '\t', record.size, '\t');
        if (record.holdsFile()) {
            const AssetRecord& asset = manifest.records.emplace_back(describeRecord(disc, index, movies, number));
            body += concat(asset.storedBytes, '\t', asset.path, '\n');
        } else {
            // Records without a file still get a line, so the text covers the index in full,
            // though `records` skips them.
            body += "0\t-\n";
        }
    }
    // The hash covers everything below its own line.
    manifest.text = concat("layout-sha1\t", sha1Hex(sha1(asBytes(body))), '\n', body);
    return manifest;
}

Result<bool> compareAssetManifest(const fs::path& root, std::string_view text)
{
    CORVATH_CHECK(checkAssetPath(root, kManifestName, PathCheck::Strict));
    CORVATH_TRY(exists, assetExists(root / kManifestName, "asset manifest"));
    if (exists && !fileHolds(root / kManifestName, text))
        return failure("asset manifest belongs to a different disc layout; choose a fresh asset folder");
    return exists;
}

Outcome writeAssetManifest(const fs::path& root, std::string_view text)
{
    // Also creates the root folder when it does not exist yet.
    CORVATH_CHECK(prepareAssetPath(root, kManifestName));
    CORVATH_TRY(alreadyThere, compareAssetManifest(root, text));
    if (alreadyThere)
        return {};
    CORVATH_TRY(published, publishAsset(root, kManifestName, asBytes(text), "cannot write asset manifest"));
    // The name was taken after the comparison above, so the manifest now there is compared in its
    // turn and a different one is a failure.
    if (!published)
        CORVATH_CHECK(compareAssetManifest(root, text));
    return {};
}

} // namespace corvath
