/*
 * Turns the text of a cue sheet into tracks with a file, a sector size and a start. One pass over
 * the lines carries two pieces of state: the file named last, which later TRACK lines take, and
 * the list, whose last track an INDEX line changes. So a FILE has to come before its TRACK, and a
 * TRACK before its INDEX. Lines with other keywords are passed over, while one malformed TRACK or
 * INDEX fails the whole sheet.
 */
#include "disc/image/CueSheet.h"

#include "base/PlainFiles.h"
#include "disc/image/CdSector.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr std::string_view kWhitespace = " \t\r\n\v\f";

struct Words {
    std::string_view first;
    std::string_view rest;
};

Words splitFirstWord(std::string_view text)
{
    // Without a blank the search gives npos, which the minimum brings back to the text's length,
    // so `rest` comes out empty.
    const size_t end = std::min(text.find_first_of(" \t"), text.size());
    return {text.substr(0, end), trim(text.substr(end), kWhitespace)};
}

std::string_view fileNameOf(std::string_view argument)
{
    if (!argument.starts_with('"'))
        return splitFirstWord(argument).first;
    // A quoted name may hold blanks: "My Disc.bin" BINARY gives My Disc.bin. If the closing quote
    // is absent, the rest of the line is the name.
    argument.remove_prefix(1);
    return argument.substr(0, argument.find('"'));
}

std::optional<CueTrack> parseTrack(std::string_view argument, const std::filesystem::path& file)
{
    const auto [numberText, mode] = splitFirstWord(argument);
    const std::optional<u32> number = parseUnsigned32(numberText);
    if (!number || mode.empty())
        return std::nullopt;
    CueTrack track{.number = *number, .modeText = std::string(mode), .file = file};
    // MODE2/2352 gives 2352. A size that is no number gives 0, as does a mode other than AUDIO
    // that has no slash.
    if (const size_t slash = mode.find('/'); slash != mode.npos)
        track.sectorSize = parseUnsigned32(mode.substr(slash + 1)).value_or(0);
    else if (track.isAudio())
        track.sectorSize = kRawSectorSize;
    return track;
}

/// "minutes:seconds:frames" as a number of sectors.
std::optional<u32> parseTime(std::string_view text)
{
    const std::vector<std::string_view> fields = split(text, ':');
    if (fields.size() != 3)
        return std::nullopt;
    const auto minutes = parseUnsigned32(fields[0]);
    const auto seconds = parseUnsigned32(fields[1]);
    const auto frames = parseUnsigned32(fields[2]);
    if (!minutes || !seconds || !frames)
        return std::nullopt;
    // 00:02:16 is (0 * 60 + 2) * 75 + 16 = 166 sectors.
    return (*minutes * 60 + *seconds) * kSectorsPerSecond + *frames;
}

bool applyIndex(std::string_view argument, CueTrack& track)
{
    const auto [numberText, timeText] = splitFirstWord(argument);
    const std::optional<u32> number = parseUnsigned32(numberText);
    const std::optional<u32> sector = parseTime(timeText);
    // Other indexes, such as the pregap's INDEX 00, must still parse but leave the start as it is.
    if (number == 1u && sector)
        track.startSector = *sector;
    return number && sector;
}

} // namespace

std::optional<u32> parseUnsigned32(std::string_view text)
{
    const std::optional<u64> number = parseUnsigned(text);
    return number && *number <= UINT32_MAX ? std::optional<u32>(*number) : std::nullopt;
}

Result<std::vector<CueTrack>> parseCueSheet(std::string_view text, const std::filesystem::path& baseFolder)
{
    std::vector<CueTrack> tracks;
    std::optional<std::filesystem::path> file;
    size_t lineNumber = 0;
    for (const std::string_view line : split(text, '\n')) {
        ++lineNumber;
        const auto [keyword, argument] = splitFirstWord(trim(line, kWhitespace));
        if (keyword == "FILE") {
            file = baseFolder / fileNameOf(argument);
        } else if (keyword == "TRACK") {
            // A TRACK before any FILE takes the same failure as one that does not parse.
            std::optional<CueTrack> track = file ? parseTrack(argument, *file) : std::nullopt;
            if (!track)
                return failure("malformed TRACK on line ", lineNumber);
            tracks.push_back(std::move(*track));
        } else if (keyword == "INDEX") {
            if (tracks.empty() || !applyIndex(argument, tracks.back()))
                return failure("malformed INDEX on line ", lineNumber);
        }
    }
    if (tracks.empty())
        return failure("the sheet has no tracks");
    return tracks;
}

Result<std::vector<CueTrack>> readCueSheet(const std::filesystem::path& path)
{
    const Result<std::optional<Bytes>> text = readFileIfPresent(path);
    if (text.failed() || !*text)
        return failure("cannot open ", path);
    return parseCueSheet(asText(**text), path.parent_path()).withContext(path.native());
}

} // namespace corvath
