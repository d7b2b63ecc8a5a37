// How fast the disc export writes a disc's files into an asset folder, beside `cp` copying the whole image file.
// The export reads and writes a slice a frame as the application runs it; its budget is half of cp's speed.
#include "Formats/DiscBuilder.h"
#include "base/PlainFiles.h"
#include "disc/image/ImageFile.h"
#include "mods/AssetFolder.h"
#include "mods/DiscExport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace corvath;
namespace fs = std::filesystem;

constexpr int kFiles = 96;
constexpr size_t kFileBytes = 1 << 20;

struct DiscOnFile {
    fs::path folder;
    fs::path image;
    sample::OpenedDisc opened;
    DiscImage onFile;
};

/// Takes the folder away when the program ends.
struct RemovedAtExit {
    fs::path folder;
    ~RemovedAtExit() { fs::remove_all(folder); }
};

/// About a hundred megabytes of files in one directory, as an image file in a folder of its own.
const DiscOnFile& discOnFile()
{
    static const DiscOnFile disc = [] {
        sample::DiscBuilder builder(1);
        for (int file = 1; file <= kFiles; ++file)
            builder.addFile(20, file, Bytes(kFileBytes, u8(file)));
        DiscOnFile made{.folder = fs::temp_directory_path() / concat("corvath-discexport-", ::getpid())};
        made.image = made.folder / "disc.bin";
        fs::create_directories(made.folder);
        if (writeFileAtomically(made.image, builder.build().image).failed())
            std::abort();
        made.opened = builder.open();
        made.onFile = openDiscImage(made.image).value();
        return made;
    }();
    static const RemovedAtExit removed{disc.folder};
    return disc;
}

double secondsOf(const auto& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double megabytesPerSecond(u64 bytes, double seconds)
{
    return double(bytes) / seconds / 1e6;
}

void discExportBesideCp(benchmark::State& measure)
{
    const DiscOnFile& disc = discOnFile();
    const fs::path assets = disc.folder / "Assets";
    const fs::path copy = disc.folder / "copy.bin";
    const u64 imageBytes = fs::file_size(disc.image);
    double exportSeconds = 0;
    double cpSeconds = 0;
    u64 exported = 0;
    for (auto _ : measure) {
        fs::remove_all(assets);
        fs::remove(copy);
        const auto folder = openAssetFolder(assets, "usa.disc1", disc.onFile, disc.opened.index).value();
        exportSeconds += secondsOf([&] {
            auto job = startDiscExport(*folder).value();
            while (!job->exportNext(DiscExport::kTickBudget).value()) {
            }
            exported = job->progress().bytesDone;
        });
        const std::string command = concat("cp '", disc.image.string(), "' '", copy.string(), "'");
        cpSeconds += secondsOf([&] {
            if (std::system(command.c_str()) != 0)
                std::abort();
        });
    }
    const double rounds = double(measure.iterations());
    // Both read the whole image: the export in the files it holds, which are nearly all of it.
    const double ours = megabytesPerSecond(imageBytes, exportSeconds / rounds);
    const double peer = megabytesPerSecond(imageBytes, cpSeconds / rounds);
    measure.counters["export_MBps"] = ours;
    measure.counters["exported_MB"] = double(exported) / 1e6;
    measure.counters["cp_MBps"] = peer;
    measure.counters["budget_MBps"] = peer / 2;
    measure.counters["within_budget"] = ours >= peer / 2 ? 1 : 0;
}

BENCHMARK(discExportBesideCp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
