// Puts the movies on a disc, with the opening's tune and subtitles.
#include "Game/Movies.h"

#include "Formats/DiscBuilder.h"
#include "Formats/FileIndexWriter.h"
#include "Formats/MovieTableWriter.h"
#include "Game/Font.h"
#include "base/ByteWriter.h"
#include "kernel/ProgramRequest.h"
#include "movieprogram/MovieProgram.h"

#include <cmath>
#include <future>
#include <numbers>

namespace sample {

namespace {

constexpr u32 kQuantisationScale = 3;
constexpr u32 kSegmentsAddress = 0x80019000;

/// The frame of the opening in which the lamp is about to be lit.
constexpr int kFieldMovieStart = 9;

struct Chime {
    float start; ///< In seconds.
    int note;    ///< Middle C is 60.
};

constexpr Chime kTune[]{{0.2f, 50}, {0.2f, 69}, {0.5f, 74}, {0.8f, 57}, {0.8f, 78}, {1.1f, 81}, {1.4f, 55}, {1.4f, 83},
                        {1.7f, 79}, {2.0f, 57}, {2.0f, 76}, {2.3f, 73}, {2.6f, 50}, {2.6f, 66}, {2.6f, 74}, {2.9f, 86}};

/// Low notes sound from the left and high ones from the right.
std::vector<s16> playTune()
{
    constexpr size_t kRinging = kXaRate * 7 / 4;
    std::vector<s16> sound(2 * (3 * kXaRate + kRinging));
    for (const Chime& chime : kTune) {
        const float step = 2 * std::numbers::pi_v<float> * 440 * std::exp2((chime.note - 69) / 12.0f) / kXaRate;
        const float right = 0.5f + (chime.note - 68) / 60.0f;
        s16* out = &sound[2 * size_t(chime.start * kXaRate)];
        for (size_t n = 0; n < kRinging; ++n) {
            const float left = 1 - float(n) / kRinging;
            const float level = std::min(n / 100.0f, left * left * left);
            const float value = 7000 * level * std::sin(step * n + level * std::sin(2 * step * n));
            out[2 * n] += s16(value * (1 - right));
            out[2 * n + 1] += s16(value * right);
        }
    }
    return sound;
}

/// Each frame on a thread of its own: they are most of the work in a sample disc.
std::vector<MovieFrameData> encodeFrames(int firstDrawn, int count)
{
    std::vector<std::future<MovieFrameData>> work;
    for (int n = 0; n < count; ++n)
        work.push_back(std::async(std::launch::async, [=] {
            return encodeMovieFrame(n + 1, drawOpeningFrame(firstDrawn + n), kQuantisationScale);
        }));
    std::vector<MovieFrameData> frames;
    for (auto& frame : work)
        frames.push_back(frame.get());
    return frames;
}

IndexedPicture outlinedLettering(std::string_view text)
{
    const IndexedPicture outline = drawLettering(text, 1);
    IndexedPicture line(outline.width() + 2, outline.height() + 2);
    for (int n = 0; n < 9; ++n)
        line.draw(outline, n % 3, n / 3);
    line.draw(drawLettering(text, 2), 1, 1);
    return line;
}

void addSubtitles(DiscBuilder& disc, s32 movie)
{
    ByteWriter palette;
    palette.write<SubtitlePalette>({{{}, {24, 8, 8, 112}, {240, 250, 255, SubtitleColour::kOpaque}}});
    Bytes file = palette.take();
    const char* text = disc.discNumber() == 1 ? "One lamp can bring a boat home." : "And still the lamp burns on.";
    const SubtitleSegment line =
        addSubtitleLine(file, outlinedLettering(text), 194, kOpeningSubtitleFrame, kOpeningFrames - 6);

    // The table names its file by record, and the first file of the first directory has a fixed one.
    disc.addFile(0, 1, std::move(file));
    placeMovieTable(disc.executable(), {{movie, kFirstFreeRecord, {line}}}, 1, kSegmentsAddress);
    disc.addTextDigest(concat("subtitled_text.", disc.discNumber()));
}

} // namespace

std::vector<XaSector> writeOpeningMovie()
{
    return writeMovie(encodeFrames(1, kOpeningFrames), playTune());
}

void addMovies(DiscBuilder& disc)
{
    // Both discs have the same two.
    static const std::vector<XaSector> opening = writeOpeningMovie();
    static const std::vector<XaSector> fieldMovie =
        writeMovie(encodeFrames(kFieldMovieStart, kFieldMovieFrames), playTune());

    const u8 openingNumber = ProgramRequest(disc.discNumber() - 1).movieNumber;
    disc.addMovie(kFieldMovie, fieldMovie);
    disc.addMovie(openingNumber, opening);
    addSubtitles(disc, openingNumber);
    disc.program(kMovieProgramFile).place("the Movie program", kProgramAddress, std::string_view("Corvath sample"));
}

} // namespace sample
