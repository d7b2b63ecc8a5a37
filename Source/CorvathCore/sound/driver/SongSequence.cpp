/*
 * Turns the bytes of a file into a SongSequence, or fails with a message when a count, offset or
 * table does not fit. The header is read first, because the track table, the check of each track's
 * commands and the percussion table all depend on its counts and offsets. The sequence owns the
 * bytes, and its track offsets count from their start.
 */
#include "sound/driver/SongSequence.h"

#include "base/ByteReader.h"
#include "sound/driver/CommandStream.h"
#include "sound/spu/SpuControl.h"

namespace corvath {

namespace {

Outcome readPercussion(SongSequence& song)
{
    // Single bytes throughout, so there is no padding and the struct matches the table's five
    // bytes an entry.
    struct KeyedEntry {
        u8 key;
        PercussionEntry entry;
    };

    if (song.header.percussionCount == 0)
        return {};
    ByteReader in(song.bytes, song.header.percussionOffset);
    const auto entries = in.array<KeyedEntry>(song.header.percussionCount);
    if (in.overran())
        return failure("the percussion table runs past the file");
    for (const auto& [key, entry] : entries) {
        // The key indexes an array of 96, so 95 is the highest accepted. A key listed twice keeps
        // its later entry.
        if (key >= kPercussionKeys)
            return failure("percussion key ", key);
        song.percussion[key] = entry;
    }
    return {};
}

Outcome readSong(SongSequence& song)
{
    ByteReader in(song.bytes);
    song.header = in.read<SongHeader>();
    const SongHeader& header = song.header;
    if (in.overran() || header.magic != SongHeader::kMagic)
        return failure("not a sequence");
    if (header.trackCount == 0 || header.trackCount > kMaxTracks)
        return failure(header.trackCount, " tracks");
    song.trackOffsets = in.array<u16>(header.trackCount);
    if (in.overran())
        return failure("the track table runs past the file");
    if (header.reverb.type >= kReverbTypeCount)
        return failure("reverb type ", header.reverb.type);

    for (size_t track = 0; track < header.trackCount; ++track) {
        if (const u16 offset = song.trackOffsets[track]; offset != 0 && !isWholeCommandStream(song.bytes, offset))
            return failure("track ", track, " is not a whole command stream");
    }
    return readPercussion(song);
}

} // namespace

Result<SongSequence> parseSmds(Bytes file)
{
    SongSequence song;
    // Must come before readSong, which reads from song.bytes.
    song.bytes = std::move(file);
    CORVATH_CHECK(readSong(song).withContext("smds file"));
    return song;
}

} // namespace corvath
