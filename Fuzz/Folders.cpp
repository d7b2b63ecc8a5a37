// Any bytes as a folder tree (FuzzTree.h), read by each reader that takes a folder: the visible entries, the Mods
// folder's expansions and content mods, music replacements, text overrides, the disc scan, the texture pack's
// listing and its files, and the import browser.
#include "base/Folders.h"
#include "FuzzTree.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigests.h"
#include "expansions/Disc2ExpansionSet.h"
#include "mods/ModList.h"
#include "options/saves/FolderListing.h"
#include "sound/music/MusicReplacements.h"
#include "text/codec/GameTextCodec.h"
#include "text/overrides/TextFolder.h"

using namespace corvath;
namespace fs = std::filesystem;

namespace {

void readFolder(const fs::path& folder)
{
    static const KnownDigests digests;
    (void)listVisibleEntries(folder);
    (void)findFolderIgnoringCase(folder, "mods");
    const std::vector<ModFolder> expansions = listDisc2Expansions(folder);
    const Disc2ExpansionSet set({}, expansions);
    (void)findContentMods(folder, digests);
    (void)listMusicReplacements(folder);
    (void)loadTextOverrides(folder, fullTextCodec(), {});
    (void)scanDiscFolder(folder, digests);
    (void)FindTexturePackFiles(folder, "dump", "");
    const fs::path canonical = WeaklyCanonicalPath(folder);
    for (const fs::path& file : FindTexturePackFiles(folder, "dump", "png"))
        (void)ReadTexturePackFile(file, canonical);
    FolderListing listing;
    listing.list(folder.string());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static const fuzz::ScratchFolder scratch("folders");
    const fs::path& root = scratch.path;
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directories(root / "tree", error);
    fuzz::Tree(root / "tree").build(fuzz::bytesOf(data, size));
    readFolder(root / "tree");
    for (const char* below : {"Mods", "textures", "music", "text"})
        if (const fs::path folder = findFolderIgnoringCase(root / "tree", below); !folder.empty())
            readFolder(folder);
    return 0;
}
