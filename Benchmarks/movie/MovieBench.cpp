// Decodes the sample game's opening from its sectors, a 320 x 224 frame at a time, beside ffmpeg on one thread, which
// reads the same sectors. The budget is three times ffmpeg's processor time.
#include "Game/Movies.h"
#include "Support/TestFiles.h"
#include "sound/movie/Mdec.h"
#include "sound/movie/MovieBitstream.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sample;

/// Over many rounds of the movie, and by ffmpeg's own count, which leaves its start-up out.
double ffmpegMicroseconds(const std::vector<XaSector>& movie)
{
    constexpr int kRounds = 30;
    SectorWriter track;
    for (int round = 0; round < kRounds; ++round)
        for (const XaSector& sector : movie)
            track.addSector(sector);
    const test::TemporaryFolder folder;
    folder.write("in.str", track.take());
    const std::string log = folder.run("ffmpeg -benchmark -threads 1 -f psxstr -i in.str -an -f null - 2>&1");
    return std::stod(log.substr(log.find("utime=") + 6)) * 1e6 / (kRounds * kOpeningFrames);
}

/// A frame at a time, from its sectors, as ffmpeg reads them: the frame is put together, and its picture decoded.
void decodeFrame(benchmark::State& state)
{
    static const std::vector<XaSector> movie = writeOpeningMovie();
    static const double peer = ffmpegMicroseconds(movie);
    std::vector<Bytes> sectors;
    for (const XaSector& sector : movie) {
        sectors.push_back(sector.data);
        sectors.back().resize(kSectorDataSize);
    }

    MovieFrameAssembler assembler;
    size_t next = 0;
    for (auto _ : state) {
        std::optional<MovieFrameData> frame;
        while (!frame)
            frame = assembler.addSector(sectors[next++ % sectors.size()]);
        benchmark::DoNotOptimize(
            require(decodeMovieFrame(frame->bytes, frame->width, frame->height, defaultMdecTables())));
    }
    state.counters["ffmpeg_us"] = peer;
    state.counters["budget_us"] = 3 * peer;
}

BENCHMARK(decodeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
