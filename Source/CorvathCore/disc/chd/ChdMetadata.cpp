/*
 * Collects a CHD's metadata and turns the entries that describe CD tracks into a layout of frames.
 * `readChdMetadata` follows a chain in which each entry gives the offset of the next, and keeps
 * entries whatever their tag. `readChdTracks` then parses the text of the track entries, sorts the
 * tracks and adds up their lengths to find where each begins. A track entry that cannot be parsed,
 * or a track that does not fit the file's logical size, fails the whole list.
 */
#include "disc/chd/ChdMetadata.h"

#include "base/Arithmetic.h"
#include "base/ByteReader.h"
#include "base/Strings.h"
#include "disc/image/CdSector.h"
#include "disc/image/CueSheet.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kMaxEntries = 4096;
// Tag 4 bytes, flags 1, data length 3, offset of the next entry 8.
constexpr size_t kEntryHeaderBytes = 16;
constexpr u32 kTrackPaddingFrames = 4;

struct TrackType {
    std::string_view name;
    CdTrackKind kind;
    u32 dataBytes;
};

constexpr TrackType kTrackTypes[] = {
    {"MODE1", CdTrackKind::Mode1, kSectorDataSize},
    {"MODE1/2048", CdTrackKind::Mode1, kSectorDataSize},
    {"MODE1_RAW", CdTrackKind::Mode1Raw, kRawSectorSize},
    {"MODE1/2352", CdTrackKind::Mode1Raw, kRawSectorSize},
    {"MODE2", CdTrackKind::Mode2, kMode2SectorSize},
    {"MODE2/2336", CdTrackKind::Mode2, kMode2SectorSize},
    {"MODE2_FORM1", CdTrackKind::Mode2Form1, kSectorDataSize},
    {"MODE2/2048", CdTrackKind::Mode2Form1, kSectorDataSize},
    {"MODE2_FORM2", CdTrackKind::Mode2Form2, kForm2DataSize},
    {"MODE2/2324", CdTrackKind::Mode2Form2, kForm2DataSize},
    {"MODE2_FORM_MIX", CdTrackKind::Mode2FormMix, kMode2SectorSize},
    {"MODE2_RAW", CdTrackKind::Mode2Raw, kRawSectorSize},
    {"MODE2/2352", CdTrackKind::Mode2Raw, kRawSectorSize},
    {"CDI/2352", CdTrackKind::Mode2Raw, kRawSectorSize},
    {"AUDIO", CdTrackKind::Audio, kRawSectorSize},
};

/// From words such as "TRACK:1 TYPE:MODE2_RAW FRAMES:300".
std::optional<ChdTrack> parseTrack(std::string_view text)
{
    std::optional<u32> number;
    std::optional<u32> frames;
    // Starts at zero because an entry may leave the pregap out; the number, the frames and the
    // type have to be given.
    std::optional<u32> pregap = 0;
    // The end of the table stands for both a missing type and an unknown one, so one test below
    // covers the two.
    const TrackType* type = std::end(kTrackTypes);
    bool pregapStored = false;
    for (const std::string_view word : split(text.substr(0, text.find('\0')), ' ')) {
        const size_t colon = word.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = word.substr(0, colon);
        const std::string_view value = word.substr(colon + 1);
        // Unknown keys are passed over, and a repeated key overrides the earlier one. The last
        // branch assigns the pregap inside its condition, so its body runs only when the value is
        // not a number.
        if (key == "TRACK")
            number = parseUnsigned32(value);
        else if (key == "FRAMES")
            frames = parseUnsigned32(value);
        else if (key == "TYPE")
            type = std::ranges::find(kTrackTypes, value, &TrackType::name);
        else if (key == "PGTYPE")
            pregapStored = value.starts_with('V');
        else if (key == "PREGAP" && !(pregap = parseUnsigned32(value)))
            return std::nullopt;
    }
    if (!number || !frames || type == std::end(kTrackTypes))
        return std::nullopt;
    return ChdTrack{*number, type->kind, type->dataBytes, *frames, *pregap, pregapStored};
}

} // namespace

ChdResult<std::vector<ChdMetadataEntry>> readChdMetadata(const ByteSource& input, const ChdHeader& header)
{
    std::vector<ChdMetadataEntry> entries;
    u64 heldBytes = 0;
    // Offset 0 ends the chain, so a header without metadata gives an empty list and no error.
    for (u64 offset = header.metadataOffset; offset != 0;) {
        // Either limit ends a chain that loops; the second before a large entry has filled the memory.
        if (entries.size() == kMaxEntries || heldBytes > input.size())
            return ChdError::inconsistent;
        CORVATH_TRY_CHD(entryHeader, readChdRange(input, offset, kEntryHeaderBytes));
        ByteReader in(entryHeader);
        const u32 tag = static_cast<u32>(in.readBigEndian(4));
        const u8 flags = in.read<u8>();
        CORVATH_TRY_CHD(data, readChdRange(input, offset + kEntryHeaderBytes, in.readBigEndian(3)));
        heldBytes += data.size();
        entries.push_back({tag, flags, std::move(data)});
        // Read last, as `in` has by now passed the tag, flags and length that come before it.
        offset = in.readBigEndian(8);
    }
    return entries;
}

ChdResult<std::vector<ChdTrack>> readChdTracks(const ChdHeader& header, const std::vector<ChdMetadataEntry>& metadata)
{
    std::vector<ChdTrack> tracks;
    for (const ChdMetadataEntry& entry : metadata) {
        if (entry.tag != chdTag("CHTR") && entry.tag != chdTag("CHT2"))
            continue;
        const std::optional<ChdTrack> track = parseTrack(asText(entry.data));
        if (!track)
            return ChdError::inconsistent;
        tracks.push_back(*track);
    }
    // Must precede the layout below, which gives out frames in track order. Tracks with equal
    // numbers keep their order in the chain.
    std::ranges::stable_sort(tracks, {}, &ChdTrack::number);

    u64 nextFrame = 0;
    for (ChdTrack& track : tracks) {
        track.firstFrame = nextFrame;
        // The first test keeps `ChdTrackSource::size` from wrapping below zero. The second counts
        // only the track's own frames, so the padding after the last track may be absent.
        if (track.skippedFrames() > track.frames ||
            nextFrame + track.frames > header.logicalBytes / kSubchannelSectorSize)
            return ChdError::inconsistent;
        // Each track starts on a multiple of four frames: after one of 301 frames at the front,
        // the next begins at 304.
        nextFrame += roundUp(track.frames, kTrackPaddingFrames);
    }
    return tracks;
}

} // namespace corvath
