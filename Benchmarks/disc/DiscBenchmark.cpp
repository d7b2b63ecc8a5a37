// `./bench disc --image=IMAGE` reads all of an image's sectors. With no image it makes its own: CHDs of each CD codec,
// read beside `chdman extractcd`, and a full-sized disc to open and identify. `--benchmark_filter=REGEX` runs only the
// parts whose names it finds, as in the other benchmarks; their other flags are left to them.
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
    std::regex filter{""};

    bool runs(const char* part) const { return std::regex_search(part, filter); }
};

Options readOptions(std::span<char*> arguments)
{
    Options options;
    for (const std::string_view argument : arguments) {
        if (argument.starts_with("--image="))
            options.image = argument.substr(8);
        else if (argument.starts_with("--benchmark_filter="))
            options.filter = std::regex(std::string(argument.substr(19)));
        else if (!argument.starts_with("--benchmark_"))
            sample::refuse("the disc benchmark takes --image=IMAGE and --benchmark_filter=REGEX, not ", argument);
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

Reading readWhole(const fs::path& path)
{
    constexpr u32 kRunSectors = 8192;
    const DiscImage disc = require(openDiscImage(path));
    Reading reading;
    Sha1 sha;
    Bytes buffer(kRunSectors * disc.sectorSize);
    for (u32 first = 0; first < disc.sectorCount; first += kRunSectors) {
        const std::span run =
            std::span(buffer).first(std::min(kRunSectors, disc.sectorCount - first) * disc.sectorSize);
        reading.seconds += secondsOf([&] {
            if (!disc.source->readAt(disc.dataOffset + u64{first} * disc.sectorSize, run))
                sample::refuse("cannot read the sectors from ", first);
        });
        sha.update(run);
    }
    reading.digest = sha.finish();
    return reading;
}

void chdman(const std::string& arguments)
{
    if (std::system(concat("chdman ", arguments, " -f >/dev/null 2>&1").c_str()) != 0)
        sample::refuse("chdman ", arguments, " failed");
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

void compareWithChdman(const fs::path& folder, const Options& options)
{
    constexpr std::array kCodecs{"cdlz", "cdzl", "cdfl"};
    if (std::ranges::none_of(kCodecs, [&](const char* codec) { return options.runs(codec); }))
        return;
    sample::SectorWriter sectors;
    sectors.addFile(makePayload(100 << 20));
    require(writeFileAtomically(folder / "data.bin", sectors.take()));
    require(writeFileAtomically(folder / "data.cue", asBytes(sample::writeCueSheet("data.bin"))));
    const Sha1Digest expected = readWhole(folder / "data.cue").digest;

    for (const char* codec : kCodecs) {
        if (!options.runs(codec))
            continue;
        const fs::path chd = folder / "data.chd";
        chdman(concat("createcd -i '", folder / "data.cue", "' -o '", chd, "' -c ", codec));
        const Reading ours = readWhole(chd);
        const double theirs =
            secondsOf([&] { chdman(concat("extractcd -i '", chd, "' -o '", folder / "out.cue", "'")); });
        if (ours.digest != expected)
            sample::refuse(codec, " read other bytes than were packed");
        std::printf("%s: %.3f s, chdman extractcd %.3f s: %.1f times as fast (target: 2.5)\n", codec, ours.seconds,
                    theirs, theirs / ours.seconds);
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
        const Reading reading = readWhole(*options.image);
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
