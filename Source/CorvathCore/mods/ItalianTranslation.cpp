/*
 * Finds a translation pack, then tells for one disc and one set of choices which of its parts
 * apply. scanItalianPatches tries packs until readXptPack accepts one, which keeps the pack's
 * table and the paths of the movie patches beside it, not the replacement files themselves. Later
 * queries filter that table through applies, and only italianExecutable opens the pack again. A
 * movie patch is opened when first chosen and then stays in the translation.
 */
#include "mods/ItalianTranslation.h"

#include "base/ByteReader.h"
#include "disc/image/FileSource.h"
#include "disc/image/ImageFile.h"
#include "disc/overlays/MoviePatch.h"
#include "kernel/settings/ModSettings.h"
#include "mods/ModFolderListing.h"

namespace corvath {

namespace {

namespace fs = std::filesystem;

constexpr size_t kPackHeaderSize = 16;
constexpr size_t kPackEntrySize = 16;
constexpr s32 kUnusedRecord = 0;

constexpr std::string_view kMoviePatchTitle = "Tessarine: Traduzione filmati";

// One broken entry rejects the whole pack, so later code can rely on entries that are not empty
// and that lay inside the pack when it was read.
std::optional<std::vector<XptEntry>> readEntries(const ByteSource& pack)
{
    std::array<u8, kPackHeaderSize> headerBytes;
    if (!pack.readAt(0, headerBytes))
        return std::nullopt;
    ByteReader header(headerBytes);
    // The count is widened before it is multiplied, so no 32-bit count can overflow. Three entries
    // make 48 bytes, which fill bytes 16 to 63 of the pack.
    const u64 tableSize = u64{header.read<u32>()} * kPackEntrySize;
    // The tests run from left to right and so read the header's fields in order: 4 + 4 + 8 bytes,
    // the whole 16. The table must lie in the pack before memory of its size is taken.
    if (tableSize == 0 || header.read<u32>() != 1 || header.read<u64>() != 0 || !pack.holds(kPackHeaderSize, tableSize))
        return std::nullopt;
    Bytes table(tableSize);
    if (!pack.readAt(kPackHeaderSize, table))
        return std::nullopt;

    std::vector<XptEntry> entries;
    // An entry reads 2 + 4 + 4 + 4 = 14 bytes and the skip passes the last 2 of its 16. The braces
    // below fix the order of the reads, which the arguments of a plain call would not.
    for (ByteReader in(table); !in.atEnd(); in.skip(sizeof(u16))) {
        const XptEntry entry{in.read<u16>(), in.read<u32>(), in.read<u32>(), in.read<XptVariant>()};
        if (entry.size == 0 || !pack.holds(entry.offset, entry.size))
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

size_t movieSlot(int discNumber, bool japaneseAudio)
{
    // Must keep the order of ItalianTranslation::movies: disc 1 gives 0, or 1 with Japanese audio,
    // and disc 2 gives 2 or 3.
    return (discNumber >= 2 ? 2 : 0) + japaneseAudio;
}

/// A movie patch is known by its description alone: one whose header is damaged still takes its slot, so that
/// choosing it says what is wrong with it instead of leaving the movies as they are.
std::optional<size_t> movieSlotOf(const fs::path& patch)
{
    std::array<u8, kPpfMagic.size() + kPpfDescriptionSize> header;
    const auto file = openFileSource(patch);
    if (file.failed() || !(*file)->readAt(0, header))
        return std::nullopt;
    // The description has a fixed width, so its padding of spaces or zeros must go before the
    // ending can be compared. "Tessarine: Traduzione filmati audio jap CD2" gives disc 2 with
    // Japanese audio, slot 3.
    std::string_view description = asText(header).substr(kPpfMagic.size());
    while (description.ends_with(' ') || description.ends_with('\0'))
        description.remove_suffix(1);
    const int discNumber = description.ends_with("CD1") ? 1 : description.ends_with("CD2") ? 2 : 0;
    if (!description.starts_with(kMoviePatchTitle) || discNumber == 0)
        return std::nullopt;
    return movieSlot(discNumber, description.find("audio jap") != description.npos);
}

bool applies(const XptEntry& entry, const ItalianSettings& settings, int discNumber)
{
    using enum XptVariant;
    // All three flags must be set, and further ones do no harm. English voices and commands on
    // disc 1 ask for 0x02, 0x04 and 0x10, so an entry marked 0x16 or 0x3F applies, while 0x06
    // lacks the commands and does not.
    return entry.variants.hasAll({settings.japaneseVoices ? JapaneseVoices : EnglishVoices,
                                  discNumber == 1 ? Disc1 : Disc2,
                                  settings.japaneseCommands ? JapaneseCommands : EnglishCommands});
}

} // namespace

std::optional<ItalianTranslation> scanItalianPatches(const fs::path& modsFolder)
{
    for (const fs::path& folder : listSubfolders(modsFolder)) {
        for (const fs::path& file : listRegularFiles(folder)) {
            if (lowerExtension(file) != ".xpt")
                continue;
            // A pack that does not read as valid is passed over and the search goes on.
            if (std::optional<ItalianTranslation> translation = readXptPack(file))
                return translation;
        }
    }
    return std::nullopt;
}

std::optional<ItalianTranslation> readXptPack(const fs::path& path)
{
    const auto pack = openFileSource(path);
    std::optional<std::vector<XptEntry>> entries = pack.ok() ? readEntries(**pack) : std::nullopt;
    if (!entries)
        return std::nullopt;

    ItalianTranslation translation{.packPath = path, .entries = std::move(*entries)};
    for (const fs::path& file : listRegularFiles(path.parent_path())) {
        const std::optional<size_t> slot = lowerExtension(file) == ".ppf" ? movieSlotOf(file) : std::nullopt;
        // The first patch in byte order takes a slot, and later ones for the same slot are
        // ignored.
        if (slot && !translation.movies[*slot].path)
            translation.movies[*slot].path = file;
    }
    return translation;
}

std::vector<ModEntry> italianModFileEntries(const ItalianTranslation& translation, const ItalianSettings& settings,
                                            int discNumber)
{
    std::vector<ModEntry> chosen;
    for (const XptEntry& entry : translation.entries) {
        // The executable is left to italianExecutable, because it has to be loaded and given the
        // disc's own file records before use.
        if (entry.recordNumber == kUnusedRecord || entry.recordNumber == kExecutableRecord ||
            !applies(entry, settings, discNumber))
            continue;
        chosen.push_back({.recordNumber = entry.recordNumber,
                          .file = translation.packPath,
                          .offset = entry.offset,
                          .length = entry.size});
    }
    return chosen;
}

Result<Bytes> italianExecutable(const ItalianTranslation& translation, const ItalianSettings& settings, int discNumber)
{
    // The first executable that applies wins. It is read from the pack here and now, so this fails
    // if the pack has become unreadable since the scan.
    for (const XptEntry& entry : translation.entries) {
        if (entry.recordNumber != kExecutableRecord || !applies(entry, settings, discNumber))
            continue;
        CORVATH_TRY(pack, openFileSource(translation.packPath));
        Bytes executable(entry.size);
        if (!pack->readAt(entry.offset, executable))
            return failure("cannot read the Italian translation's patch: ", translation.packPath);
        return executable;
    }
    return failure("the Italian translation's patch has no executable for disc ", discNumber);
}

std::optional<fs::path> italianMoviePatchPath(const ItalianTranslation& translation, int discNumber, bool japaneseAudio)
{
    return translation.movies[movieSlot(discNumber, japaneseAudio)].path;
}

Result<std::shared_ptr<const MoviePatch>> italianMoviePatch(ItalianTranslation& translation, int discNumber,
                                                            ItalianMovies choice)
{
    if (choice == ItalianMovies::Original)
        return nullptr;
    ItalianTranslation::Movies& movies = translation.movies[movieSlot(discNumber, choice == ItalianMovies::Japanese)];
    // The opened patch is kept in the translation, which is why that is not const here; later
    // calls share it. An empty slot leaves the patch null, which is no failure.
    if (movies.path && !movies.patch)
        CORVATH_ASSIGN(movies.patch, openMoviePatch(*movies.path));
    return movies.patch;
}

} // namespace corvath
