// `./bench disc --image=IMAGE` reads all of an image's sectors and gives their SHA-1, or with `--out=FILE` writes them
// to a file, as `chdman extractcd` does. With no image it makes its own: CHDs of each CD codec, and chdman's default
// mix of them, read beside `chdman extractcd` on one core and as whole processes with their threads, and hashed
// beside `chdman verify` as whole processes; and a full-sized disc to open and identify. `--benchmark_filter=REGEX`
// runs only the parts whose names it finds, as in the other benchmarks; their other flags are left to them.
#include "Game/SampleGame.h"
#include "base/PlainFiles.h"
#include "base/Sha1.h"
#include "disc/files/Iso9660.h"
#include "disc/identity/DiscIdentity.h"
#include "disc/image/ByteSource.h"
#include "disc/image/ImageFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <random>
#include <regex>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace corvath;
using sample::require;
namespace fs = std::filesystem;

/// What the command line asks for. `./bench` hands every benchmark the same arguments, so the flags meant for the
/// others pass unread.
struct Options {
    std::optional<fs::path> image;
    std::optional<fs::path> out;
    std::regex filter{""};

    bool runs(const char* part) const { return std::regex_search(part, filter); }
};

Options readOptions(std::span<char*> arguments)
{
    Options options;
    for (const std::string_view argument : arguments) {
        if (argument.starts_with("--image="))
            options.image = argument.substr(8);
        else if (argument.starts_with("--out="))
            options.out = argument.substr(6);
        else if (argument.starts_with("--benchmark_filter="))
            options.filter = std::regex(std::string(argument.substr(19)));
        else if (!argument.starts_with("--benchmark_"))
            sample::refuse("the disc benchmark takes --image=IMAGE, --out=FILE and --benchmark_filter=REGEX, not ",
                           argument);
    }
    return options;
}

template <typename Work>
double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Reading {
    Sha1Digest digest;
    double seconds = 0;
};

/// With `out`, the sectors go to that file in place of the digest. Each run of sectors is written or hashed while
/// the next is read, as a reader that keeps its decoding threads busy would.
Reading readWhole(const fs::path& path, const std::optional<fs::path>& out = std::nullopt)
{
    constexpr u32 kRunSectors = 8192;
    const DiscImage disc = require(openDiscImage(path));
    Reading reading;
    Sha1 sha;
    std::FILE* file = out ? std::fopen(out->c_str(), "wb") : nullptr;
    if (out && !file)
        sample::refuse("cannot write ", *out);
    // Left unset, as an extracting tool leaves its buffers: the reads fill them, so the first touch of each page falls
    // to the decoding threads rather than to a clearing of the whole on this one.
    const size_t runBytes = size_t{kRunSectors} * disc.sectorSize;
    const std::array buffers{std::make_unique_for_overwrite<u8[]>(runBytes),
                             std::make_unique_for_overwrite<u8[]>(runBytes)};
    const auto runAt = [&](u32 first) {
        return std::span(buffers[first / kRunSectors % 2].get(),
                         std::min(kRunSectors, disc.sectorCount - first) * disc.sectorSize);
    };
    const auto read = [&](u32 first) {
        return std::async(std::launch::async, [&, first] {
            return secondsOf([&] {
                if (!disc.source->readAt(disc.dataOffset + u64{first} * disc.sectorSize, runAt(first)))
                    sample::refuse("cannot read the sectors from ", first);
            });
        });
    };
    std::future<double> pending = read(0);
    for (u32 first = 0; first < disc.sectorCount; first += kRunSectors) {
        reading.seconds += pending.get();
        if (first + kRunSectors < disc.sectorCount)
            pending = read(first + kRunSectors);
        const std::span run = runAt(first);
        if (file)
            std::fwrite(run.data(), 1, run.size(), file);
        else
            sha.update(run);
    }
    if (file && std::fclose(file) != 0)
        sample::refuse("cannot write ", *out);
    reading.digest = sha.finish();
    return reading;
}

Sha1Digest digestOfFile(const fs::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        sample::refuse("cannot read ", path);
    Sha1 sha;
    Bytes chunk(1 << 20);
    while (const size_t read = std::fread(chunk.data(), 1, chunk.size(), file))
        sha.update(std::span(chunk).first(read));
    std::fclose(file);
    return sha.finish();
}

void run(const std::string& command)
{
    if (std::system(concat(command, " >/dev/null 2>&1").c_str()) != 0)
        sample::refuse(command, " failed");
}

/// The best of a few runs, as the machine's other loads only ever slow one down.
template <typename Work>
double bestSeconds(Work work)
{
    double best = work();
    for (int round = 1; round < 3; ++round)
        best = std::min(best, work());
    return best;
}

/// Packs to about half with every codec, as a game's disc does, and repeats no hunk.
Bytes makePayload(size_t size)
{
    std::mt19937 random;
    Bytes bytes(size);
    for (size_t i = 0; i < size; i += 2) {
        const int sample = static_cast<int>(600 * std::sin(i / 4 * 0.02)) + static_cast<int>(random() % 16);
        bytes[i] = static_cast<u8>(sample >> 8);
        bytes[i + 1] = static_cast<u8>(sample);
    }
    return bytes;
}

struct Codec {
    const char* name;
    const char* option;
};

/// Without a codec chdman tries all three CD codecs on each hunk and keeps the smallest.
constexpr std::array kCodecs{Codec{"default", ""}, Codec{"cdlz", " -c cdlz"}, Codec{"cdzl", " -c cdzl"},
                             Codec{"cdfl", " -c cdfl"}};

/// The two whole processes, each writing the sectors to a file: on one core, and then each with its threads.
void compareWithChdman(const fs::path& folder, const Options& options)
{
    if (std::ranges::none_of(kCodecs, [&](const Codec& codec) { return options.runs(codec.name); }))
        return;
    sample::SectorWriter sectors;
    sectors.addFile(makePayload(100 << 20));
    require(writeFileAtomically(folder / "data.bin", sectors.take()));
    require(writeFileAtomically(folder / "data.cue", asBytes(sample::writeCueSheet("data.bin"))));
    const Sha1Digest expected = readWhole(folder / "data.cue").digest;

    const std::string self = fs::read_symlink("/proc/self/exe");
    const std::string pinned = concat("taskset -c ", std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)) - 1, " ");
    const fs::path chd = folder / "data.chd";
    const std::string extract = concat("chdman extractcd -f -i '", chd, "' -o '", folder / "out.cue", "'");
    const std::string ours = concat("'", self, "' --image='", chd, "'");
    // chdman checks every hunk and the digest of the whole; ours reads every sector and gives their digest.
    const std::string verify = concat("chdman verify -i '", chd, "'");
    for (const Codec& codec : kCodecs) {
        if (!options.runs(codec.name))
            continue;
        run(concat("chdman createcd -f -i '", folder / "data.cue", "' -o '", chd, "'", codec.option));
        const std::string oursExtract = concat(ours, " --out='", folder / "ours.bin", "'");
        const double oursOnOneCore = bestSeconds([&] { return secondsOf([&] { run(pinned + oursExtract); }); });
        const double theirsOnOneCore = bestSeconds([&] { return secondsOf([&] { run(pinned + extract); }); });
        const double oursWhole = bestSeconds([&] { return secondsOf([&] { run(oursExtract); }); });
        const double theirsWhole = bestSeconds([&] { return secondsOf([&] { run(extract); }); });
        const double oursVerifying = bestSeconds([&] { return secondsOf([&] { run(ours); }); });
        const double theirsVerifying = bestSeconds([&] { return secondsOf([&] { run(verify); }); });
        if (digestOfFile(folder / "ours.bin") != expected)
            sample::refuse(codec.name, " read other bytes than were packed");
        if (readWhole(folder / "out.cue").digest != expected)
            sample::refuse("chdman extracted other bytes than were packed");
        std::printf("%s: on one core %.3f s, chdman %.3f s: %.2f times as fast (goal: 2); as whole processes %.3f s, "
                    "chdman %.3f s: %.2f times as fast (goal: 4)\n",
                    codec.name, oursOnOneCore, theirsOnOneCore, theirsOnOneCore / oursOnOneCore, oursWhole, theirsWhole,
                    theirsWhole / oursWhole);
        std::printf("%s: verifying as whole processes %.3f s, chdman %.3f s: %.2f times as fast (goal: 4)\n",
                    codec.name, oursVerifying, theirsVerifying, theirsVerifying / oursVerifying);
    }
}

long peakResidentKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void timeOpening(const fs::path& folder)
{
    sample::DiscBuilder builder;
    sample::addSampleGame(builder);
    const sample::BuiltDisc built = builder.build();
    require(writeFileAtomically(folder / "large.bin", built.image));
    fs::resize_file(folder / "large.bin", 700'000'000 / kRawSectorSize * kRawSectorSize);

    const long residentBefore = peakResidentKilobytes();
    const double seconds = secondsOf([&] {
        DiscImage disc = require(readIso9660Index(require(openDiscImage(folder / "large.bin"))));
        disc.digests = std::make_shared<KnownDigests>(built.digests);
        require(identifyDisc(disc));
    });
    std::printf("opening and identifying 700 MB: %.1f ms (target: 100), peak memory up by %ld KB\n", seconds * 1000,
                peakResidentKilobytes() - residentBefore);
}

} // namespace

int main(int argc, char** argv)
try {
    const Options options = readOptions(std::span(argv + 1, static_cast<size_t>(argc - 1)));
    if (options.image) {
        const Reading reading = readWhole(*options.image, options.out);
        std::printf("sha1 %s seconds %.4f\n", sha1Hex(reading.digest).c_str(), reading.seconds);
        return 0;
    }
    const fs::path folder = fs::temp_directory_path() / concat("corvath-disc-bench-", ::getpid());
    fs::create_directories(folder);
    if (options.runs("opening"))
        timeOpening(folder);
    compareWithChdman(folder, options);
    fs::remove_all(folder);
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
