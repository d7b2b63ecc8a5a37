// What the player's Mods folder holds. Nothing here fails: what cannot be read is left out or left empty.
#pragma once

#include "mods/ItalianTranslation.h"
#include "mods/QuillmarkFiles.h"

namespace corvath {

/// The lines of a mod.txt.
struct ModDescription {
    std::string name;
    std::string author;
    std::string version;
};

/// A mod that holds a Disc 2 expansion.
struct ModFolder {
    std::string folderName; ///< What settings and saves know it by.
    std::filesystem::path disc2Folder;
    std::string name; ///< The folder's, when mod.txt gives none.
    std::string author;
    std::string version;
};

/// The two mods whose folders have a fixed form.
struct ContentMods {
    std::optional<QuillmarkFiles> quillmark;
    std::optional<ItalianTranslation> italian;
};

ModDescription parseModDescription(std::string_view text);

/// In the byte order of their folders' names.
std::vector<ModFolder> listDisc2Expansions(const std::filesystem::path& modsFolder);

ContentMods findContentMods(const std::filesystem::path& modsFolder, const KnownDigests& digests);

} // namespace corvath
