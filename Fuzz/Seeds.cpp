// Writes the fuzz targets' seed corpus from a games folder and the Mods folder beside it: every file of each disc's
// index, under the number of its directory (and undone from LZSS where it is a stream, under the number and
// "-unpacked"); the head of each image; the boot executables; the text files, and each Disc 2 document again as the
// first file of a split input; the default settings; and a quick-save state of a new game's state.
#include "base/Lzss.h"
#include "base/PlainFiles.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigestFiles.h"
#include "disc/image/ByteSource.h"
#include "disc/image/DiscImage.h"
#include "kernel/settings/SettingsText.h"
#include "saves/state/SaveState.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace corvath;
namespace fs = std::filesystem;

namespace {

// The volume descriptors, the tree and SYSTEM.CNF lie in the first sectors of the sample's discs.
constexpr u32 kImageHeadSectors = 64;

bool put(const fs::path& path, ByteSpan bytes)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    return writeFileAtomically(path, bytes).ok();
}

bool writeDiscFiles(const DiscImage& disc, int number, const fs::path& out)
{
    const std::string prefix = "disc" + std::to_string(number) + "-";
    Result<ExeImage> executable = loadBootExecutable(disc);
    Result<DiscFileIndex> index = loadDiscFileIndex(disc);
    if (executable.failed() || index.failed())
        return false;
    bool written = put(out / "exe" / (prefix + "boot.bin"), executable->bytes);
    for (size_t record = 0; record < index->records.size(); ++record) {
        const std::optional<DiscFileName> name = index->locate(record);
        Result<Bytes> bytes = disc.readFile(index->records[record]);
        if (!name || bytes.failed() || bytes->empty())
            continue;
        const std::string file = prefix + std::to_string(name->file) + ".bin";
        written &= put(out / std::to_string(name->directory) / file, *bytes);
        // Most readers are handed a file after its LZSS is undone.
        if (const Result<Bytes> unpacked = decodeLzss(*bytes); unpacked.ok())
            written &= put(out / (std::to_string(name->directory) + "-unpacked") / file, *unpacked);
    }
    Bytes head(std::min<u64>(disc.source->size(), u64{kImageHeadSectors} * disc.sectorSize));
    if (disc.source->readAt(0, head))
        written &= put(out / "image" / (prefix + "head.bin"), head);
    return written;
}

/// A document as the first of two files of a split input: its length as a u16, then as much of it as that holds.
Bytes lengthFirst(ByteSpan bytes)
{
    const size_t kept = std::min<size_t>(bytes.size(), 0xFFFF);
    Bytes split{static_cast<u8>(kept), static_cast<u8>(kept >> 8)};
    split.insert(split.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
    return split;
}

bool copyTexts(const fs::path& folder, const fs::path& out)
{
    std::error_code error;
    bool written = true;
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        if (!entry->is_regular_file())
            continue;
        const std::string extension = entry->path().extension().string();
        if (extension != ".txt" && extension != ".cue" && extension != ".ini")
            continue;
        Result<Bytes> bytes = readRegularFile(entry->path(), 1 << 20);
        std::string name = fs::relative(entry->path(), folder).string();
        std::ranges::replace(name, '/', '-');
        written &= bytes.ok() && put(out / "text" / name, *bytes);
        if (bytes.ok() && entry->path().parent_path().filename() == "disc2")
            written &= put(out / "document" / name, lengthFirst(*bytes));
    }
    return written && !error;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: fuzz_seeds GAMES_FOLDER SEED_FOLDER\n", stderr);
        return 2;
    }
    const fs::path games = argv[1], out = argv[2];
    const LoadedDigests known = loadKnownDigests(games, games);
    const DiscScan scan = scanDiscFolder(games, known.digests, known.gearSprites);
    bool written = copyTexts(games, out) && copyTexts(games.parent_path() / "Mods", out);
    for (const int number : {1, 2}) {
        const DiscImage* disc = scan.discs.findForDiscNumber(number);
        if (!disc || !writeDiscFiles(*disc, number, out)) {
            std::fprintf(stderr, "fuzz_seeds: disc %d of %s could not be read whole\n", number, games.c_str());
            return 1;
        }
    }
    const std::string settings = writeSettingsText({});
    written &=
        put(out / "text" / "Settings.txt", ByteSpan(reinterpret_cast<const u8*>(settings.data()), settings.size()));
    written &= put(out / "state" / "new.state", writeSaveState(SaveState{}));
    return written ? 0 : 1;
}
