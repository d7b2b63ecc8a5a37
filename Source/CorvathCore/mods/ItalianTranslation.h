// The Italian fan translation: an ".xpt" pack of replacement files for both discs in several variants, and beside it
// up to four patches of the movies. Entries point into the pack, which is read when the game asks for their files.
#pragma once

#include "base/Flags.h"
#include "disc/overlays/ModFiles.h"

#include <array>

namespace corvath {

class MoviePatch;
enum class ItalianMovies : u8;
struct ItalianSettings;

/// An entry applies when it has the chosen voices, the disc and the chosen commands.
enum class XptVariant : u32 {
    JapaneseVoices = 0x01,
    EnglishVoices = 0x02,
    Disc1 = 0x04,
    Disc2 = 0x08,
    EnglishCommands = 0x10,
    JapaneseCommands = 0x20,
};

struct XptEntry {
    s32 recordNumber = 0;
    u64 offset = 0;
    u64 size = 0;
    Flags<XptVariant> variants;
};

struct ItalianTranslation {
    struct Movies {
        std::optional<std::filesystem::path> path;
        std::shared_ptr<const MoviePatch> patch; ///< Opened on first use.
    };

    std::filesystem::path packPath;
    std::vector<XptEntry> entries;

    /// Disc 1, disc 1 with Japanese audio, disc 2, disc 2 with Japanese audio.
    std::array<Movies, 4> movies;
};

/// The first valid pack in the sub-folders of the Mods folder.
std::optional<ItalianTranslation> scanItalianPatches(const std::filesystem::path& modsFolder);

/// None for a file that cannot be read or breaks any rule of the format.
std::optional<ItalianTranslation> readXptPack(const std::filesystem::path& path);

/// Every replacement for the disc but its executable.
std::vector<ModEntry> italianModFileEntries(const ItalianTranslation& translation, const ItalianSettings& settings,
                                            int discNumber);

Result<Bytes> italianExecutable(const ItalianTranslation& translation, const ItalianSettings& settings, int discNumber);

std::optional<std::filesystem::path> italianMoviePatchPath(const ItalianTranslation& translation, int discNumber,
                                                           bool japaneseAudio);

/// Null when the movies are to stay as they are, or the chosen patch is not there.
Result<std::shared_ptr<const MoviePatch>> italianMoviePatch(ItalianTranslation& translation, int discNumber,
                                                            ItalianMovies choice);

} // namespace corvath
