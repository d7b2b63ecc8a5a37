// The Quillmark content mod as it lies in the Mods folder: a tree of numbered replacement files, one folder for each
// of its options. An option is offered only when the file that decides it is of the version the game knows.
#pragma once

#include "base/Result.h"
#include "disc/identity/KnownDigests.h"
#include "sound/movie/MovieSubtitles.h"

#include <filesystem>

namespace corvath {

/// Basic, basic with the retranslated script, expert, expert with the script.
constexpr std::array<std::string_view, 4> kQuillmarkArenaFolders{"filesbasic", "filesbasic_script", "filesexpert",
                                                                 "filesexpert_script"};
constexpr s32 kQuillmarkArenaFile = 35;
constexpr s32 kQuillmarkScriptFile = 3087;

/// The mod's movie subtitles for one disc.
struct QuillmarkDiscPart {
    std::vector<MovieSubtitleEntry> movies;

    /// By a movie's `fileNumber`.
    std::map<s64, std::filesystem::path> subtitleFiles;
};

struct QuillmarkFiles {
    std::filesystem::path gamefiles;
    std::string version;

    bool scriptKnown = false;
    bool itemsKnown = false;
    bool monstersKnown = false;
    std::array<bool, kQuillmarkArenaFolders.size()> arenaKnown{};

    /// Disc 1's and disc 2's.
    std::array<std::optional<QuillmarkDiscPart>, 2> discParts;

    /// Those it was checked against. Which files a choice of options brings together is checked later.
    KnownDigests digests;
};

/// None unless the folder has the mod's form.
std::optional<QuillmarkFiles> checkQuillmarkLayout(const std::filesystem::path& folder, const KnownDigests& digests);

/// The key of the digest that a file of one of the mod's folders should have.
std::string quillmarkDigestKey(std::string_view folder, s32 file);

/// For a movie of the part's own table.
Result<MovieSubtitles> quillmarkMovieSubtitles(const QuillmarkDiscPart& part, const MovieSubtitleEntry& movie);

} // namespace corvath
