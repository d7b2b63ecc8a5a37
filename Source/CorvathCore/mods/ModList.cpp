/*
 * Looks through the Mods folder for two kinds of mod: folders with a Disc 2 expansion, described
 * by their mod.txt, and the two content mods, whose own checks decide whether they are there.
 */
#include "mods/ModList.h"

#include "base/Folders.h"
#include "mods/ModFolderListing.h"

namespace corvath {

ModDescription parseModDescription(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t";
    ModDescription description;
    for (std::string_view line : splitLines(withoutByteOrderMark(text))) {
        line = trim(line, kBlanks);
        // The key ends at the first blank, so "name  Two Words" gives the name "Two Words". A line
        // without blanks is all key and has an empty value. Unknown keys are ignored, and a
        // repeated key keeps its last value.
        const std::string_view key = line.substr(0, line.find_first_of(kBlanks));
        const std::string_view value = trim(line.substr(key.size()), kBlanks);
        if (key == "name")
            description.name = value;
        else if (key == "author")
            description.author = value;
        else if (key == "version")
            description.version = value;
    }
    return description;
}

std::vector<ModFolder> listDisc2Expansions(const std::filesystem::path& modsFolder)
{
    std::vector<ModFolder> expansions;
    for (const std::filesystem::path& folder : listSubfolders(modsFolder)) {
        const std::filesystem::path disc2Folder = findFolderIgnoringCase(folder, "disc2");
        if (!isFolder(disc2Folder))
            continue;
        // A missing mod.txt reads as empty text, so the expansion is still listed, under its
        // folder's name.
        const Bytes text = readIfReadable(folder / "mod.txt").value_or(Bytes());
        const auto [name, author, version] = parseModDescription(asText(text));
        const std::string folderName = folder.filename();
        expansions.push_back({folderName, disc2Folder, name.empty() ? folderName : name, author, version});
    }
    return expansions;
}

ContentMods findContentMods(const std::filesystem::path& modsFolder, const KnownDigests& digests)
{
    // Only Quillmark depends on the name of its folder; the translation is looked for in every
    // sub-folder listed.
    return {checkQuillmarkLayout(findFolderIgnoringCase(modsFolder, "Quillmark"), digests),
            scanItalianPatches(modsFolder)};
}

} // namespace corvath
