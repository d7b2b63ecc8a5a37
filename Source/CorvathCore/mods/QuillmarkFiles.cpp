/*
 * Checks a Quillmark folder once and records what it can offer, so that the plan can later choose
 * among options without testing them again. checkQuillmarkLayout first settles the folder and the
 * digests, which the helpers take from the half-filled result, then fills in the flags and the two
 * disc parts. An option whose deciding file is missing, unreadable or unknown is simply marked as
 * not known. Subtitle files are only located here, and quillmarkMovieSubtitles reads them on
 * demand.
 */
#include "mods/QuillmarkFiles.h"

#include "disc/files/ExeImage.h"
#include "disc/overlays/ModFiles.h"
#include "mods/ModFolderListing.h"

namespace corvath {

namespace {

namespace fs = std::filesystem;

constexpr s32 kTablesFile = 38;
constexpr s32 kItemsFile = 2597;

bool isQuillmarkFolder(const fs::path& gamefiles)
{
    return isFolder(gamefiles / "bug_fix1") && isFolder(gamefiles / "script1");
}

std::string readVersion(const fs::path& readme)
{
    constexpr std::string_view kHeading = "### Version ";
    const Bytes text = readIfReadable(readme).value_or(Bytes());
    for (std::string_view line : splitLines(asText(text))) {
        if (!line.starts_with(kHeading))
            continue;
        line.remove_prefix(kHeading.size());
        // Cuts trailing blanks and a carriage return. If nothing else is left, npos + 1 wraps to 0
        // and the version is empty. Only the first such heading counts.
        return std::string(line.substr(0, line.find_last_not_of(" \r") + 1));
    }
    return {};
}

bool hasKnownFile(const QuillmarkFiles& mod, std::string_view folder, s32 number)
{
    const auto files = listNumberedFiles(mod.gamefiles / folder);
    const std::optional<Bytes> bytes = files.contains(number) ? readIfReadable(files.at(number)) : std::nullopt;
    return bytes && mod.digests.recognises(quillmarkDigestKey(folder, number), *bytes);
}

std::optional<QuillmarkDiscPart> readQuillmarkDiscPart(const QuillmarkFiles& mod, int discNumber)
{
    const auto candidates = listRegularFiles(mod.gamefiles / "sub_executable" / concat("disc", discNumber));
    // Only the first file in byte order is tried. The movie table is taken from it, so a table
    // that is not known means no subtitles for the disc.
    if (candidates.empty())
        return std::nullopt;
    const Result<ExeImage> executable = makeExeImage(readIfReadable(candidates.front()).value_or(Bytes()));
    if (executable.failed() || !isKnownMovieTable(*executable, mod.digests))
        return std::nullopt;

    QuillmarkDiscPart part{.movies = readMovieTable(*executable)};
    const auto files = listNumberedFiles(mod.gamefiles / concat("fmv", discNumber));
    for (const MovieSubtitleEntry& movie : part.movies) {
        // The files of disc 2 are numbered with a shift that its movie table does not have. The
        // shifted number serves only to find the file; the result is keyed by the table's own
        // number.
        const s64 number = movie.fileNumber + (discNumber == 2 ? kDisc2RecordShift : 0);
        if (std::in_range<s32>(number) && files.contains(number))
            part.subtitleFiles[movie.fileNumber] = files.at(number);
    }
    // A movie without a file is left out alone, but a part with no files at all counts as none.
    if (part.subtitleFiles.empty())
        return std::nullopt;
    return part;
}

} // namespace

std::string quillmarkDigestKey(std::string_view folder, s32 file)
{
    // File 38 of "items1" gives "quillmark.items1.0038". The plan looks digests up by the same
    // keys.
    return concat("quillmark.", folder, formatText(".%04d", file));
}

std::optional<QuillmarkFiles> checkQuillmarkLayout(const fs::path& folder, const KnownDigests& digests)
{
    QuillmarkFiles mod{.gamefiles = folder / "gamefiles", .digests = digests};
    if (!isQuillmarkFolder(mod.gamefiles))
        return std::nullopt;
    mod.version = readVersion(folder / "README.md");
    mod.scriptKnown = hasKnownFile(mod, "script1", kQuillmarkScriptFile);
    // The items option rests on two files, and both must be known.
    mod.itemsKnown = hasKnownFile(mod, "items1", kTablesFile) && hasKnownFile(mod, "items1", kItemsFile);
    mod.monstersKnown = hasKnownFile(mod, "Monsters", kTablesFile);
    for (size_t i = 0; i < kQuillmarkArenaFolders.size(); ++i)
        mod.arenaKnown[i] = hasKnownFile(mod, kQuillmarkArenaFolders[i], kQuillmarkArenaFile);
    mod.discParts = {readQuillmarkDiscPart(mod, 1), readQuillmarkDiscPart(mod, 2)};
    return mod;
}

Result<MovieSubtitles> quillmarkMovieSubtitles(const QuillmarkDiscPart& part, const MovieSubtitleEntry& movie)
{
    // A movie that had no file at the scan fails in the same way as one whose file can no longer
    // be read.
    const auto file = part.subtitleFiles.find(movie.fileNumber);
    std::optional<Bytes> bytes = file == part.subtitleFiles.end() ? std::nullopt : readIfReadable(file->second);
    if (!bytes)
        return failure("Quillmark Build's subtitles of movie ", movie.movieNumber, " cannot be read");
    return parseMovieSubtitles(*bytes, movie.segments);
}

} // namespace corvath
