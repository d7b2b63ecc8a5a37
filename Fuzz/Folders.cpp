// Any bytes as a folder tree, made afresh below a folder of the process's own, and read by each reader that takes a
// folder: the visible entries, the Mods folder's expansions and content mods, music replacements, text overrides,
// the disc scan, the texture pack's listing and its files, and the import browser. The tree holds files, folders, named
// pipes and links, to its own entries or to a few places outside it.
//
// Records, one after another: a kind byte, a name byte (below 0x80 one of the names the readers look for, else
// that many bytes of a name's own, up to 15), then what the kind needs. Kinds: a file (a byte of length and its
// bytes), a folder (later records go into it), back up a folder, a link to an earlier record's path, a link
// outside, a named pipe.
#include "base/Folders.h"
#include "FuzzInput.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigests.h"
#include "expansions/Disc2ExpansionSet.h"
#include "mods/ModList.h"
#include "options/saves/FolderListing.h"
#include "sound/music/MusicReplacements.h"
#include "text/codec/GameTextCodec.h"
#include "text/overrides/TextFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

using namespace corvath;
namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 24> kNames = {
    "Mods",     "disc2",    "mod.txt",  "textures",     "music", "text",    "original", "dump",
    "a.png",    "a.tsv",    "B.PNG",    "0123abcd.png", "x.txt", ".hidden", "song.wav", "00000001.flac",
    "disc.bin", "disc.cue", "disc.chd", "disc.iso",     "..",    ".",       "map1.txt", "KnownDigests.txt",
};
constexpr std::array<const char*, 5> kOutside = {"/dev/null", "/dev/zero", "/proc/self/fd", "/nonexistent", ""};

class Tree {
public:
    explicit Tree(fs::path root) : root_(std::move(root)), folder_(root_) {}

    void build(ByteSpan bytes)
    {
        made_.push_back(root_);
        size_t at = 0;
        const auto next = [&]() -> u8 { return at < bytes.size() ? bytes[at++] : 0; };
        while (at < bytes.size() && made_.size() < 64) {
            const u8 kind = next() % 6;
            const fs::path path = folder_ / nameOf(bytes, at);
            std::error_code error;
            switch (kind) {
            case 0: writeFile(path, bytes, at); break;
            case 1:
                if (fs::create_directory(path, error))
                    folder_ = path;
                break;
            case 2:
                if (folder_ != root_)
                    folder_ = folder_.parent_path();
                break;
            case 3: fs::create_symlink(made_[next() % made_.size()], path, error); break;
            case 4: fs::create_symlink(kOutside[next() % kOutside.size()], path, error); break;
            case 5: ::mkfifo(path.c_str(), 0600); break;
            }
            made_.push_back(path);
        }
    }

private:
    static std::string nameOf(ByteSpan bytes, size_t& at)
    {
        if (at >= bytes.size())
            return "end";
        const u8 first = bytes[at++];
        if (first < 0x80)
            return std::string(kNames[first % kNames.size()]);
        const size_t length = std::min<size_t>(first & 0x0F, bytes.size() - at);
        std::string name(fuzz::textOf(bytes.data() + at, length));
        at += length;
        std::erase_if(name, [](char c) { return c == '/' || c == '\0'; });
        return name.empty() ? "_" : name;
    }

    /// Never over an entry made before: writing into a named pipe would wait for a reader, and through a link
    /// would reach outside the tree.
    static void writeFile(const fs::path& path, ByteSpan bytes, size_t& at)
    {
        const size_t wanted = at < bytes.size() ? bytes[at++] : 0;
        const size_t length = std::min(wanted, bytes.size() - at);
        if (const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600); file >= 0) {
            (void)!::write(file, bytes.data() + at, length);
            ::close(file);
        }
        at += length;
    }

    fs::path root_;
    fs::path folder_;
    std::vector<fs::path> made_;
};

/// The process's own folder for the trees, gone when it ends.
struct ScratchFolder {
    ~ScratchFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }

    fs::path path = fs::temp_directory_path() / ("corvath-fuzz-folders-" + std::to_string(::getpid()));
};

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
    static const ScratchFolder scratch;
    const fs::path& root = scratch.path;
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directories(root / "tree", error);
    Tree(root / "tree").build(fuzz::bytesOf(data, size));
    readFolder(root / "tree");
    for (const char* below : {"Mods", "textures", "music", "text"})
        if (const fs::path folder = findFolderIgnoringCase(root / "tree", below); !folder.empty())
            readFolder(folder);
    return 0;
}
