// An expansion folder as a folder tree (FuzzTree.h), made into its shareable copy against the sample's second disc.
// The input is split in two: a document written first as the folder's disc2/Story.txt, then the tree's records. A
// copy that fails must leave nothing beside the folder that shows as an expansion, and one that is written must hold
// no link.
#include "expansions/ShareableCopy.h"
#include "FuzzTree.h"
#include "Support/SampleDiscs.h"
#include "base/Folders.h"

#include <fstream>

using namespace corvath;
namespace fs = std::filesystem;

namespace {

/// Whether what lies beside the expansion's folder is only what a copy that succeeded or failed may leave.
bool leavesOnlyItsCopy(const fs::path& mods, bool written)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(mods)) {
        const std::string name = entry.path().filename().string();
        if (name != "Tale" && !isHiddenEntry(entry.path()) && !(written && name == "Tale (shareable)"))
            return false;
    }
    return !written || fs::is_directory(mods / "Tale (shareable)");
}

bool holdsNoLink(const fs::path& folder)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_symlink())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static const fuzz::ScratchFolder scratch("shareable");
    static const sample::OpenedDisc disc = test::openSampleDisc(2);
    const fs::path mods = scratch.path / "Mods", folder = mods / "Tale";
    std::error_code error;
    fs::remove_all(scratch.path, error);
    fs::create_directories(folder / "disc2", error);
    const auto [document, records] = fuzz::splitOf(fuzz::bytesOf(data, size));
    std::ofstream(folder / "disc2/Story.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(document.data()), static_cast<std::streamsize>(document.size()));
    fuzz::Tree(folder).build(records);

    Result<std::unique_ptr<ShareableCopy>> copy = ShareableCopy::create(disc.image, disc.index, {}, folder);
    bool written = false;
    for (s32 step = 0; copy.ok() && step <= (*copy)->steps() && !written; ++step) {
        const Result<bool> next = (*copy)->copyNext();
        if (next.failed())
            break;
        written = *next;
    }
    if (!leavesOnlyItsCopy(mods, written) || (written && !holdsNoLink(mods / "Tale (shareable)")))
        __builtin_trap();
    return 0;
}
