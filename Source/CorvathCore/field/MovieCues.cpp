/*
 * Unpacks the Field program and reads its movie cues into one list per set. The sets lie back to
 * back, each closed by an end entry, so a single reader runs through them in order and any bad
 * entry fails the whole parse.
 */
#include "field/MovieCues.h"

#include "base/Arithmetic.h"
#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"

namespace corvath {
namespace {

/// Laid out as in the program.
struct CueEntry {
    u16 frame;
    u8 effect;
    u8 channelPair;
};

Result<CueEntry> readEntry(ByteReader& in)
{
    const CueEntry entry = in.read<CueEntry>();
    if (in.overran())
        return failure("the Field program ends inside its movie cues");
    return entry;
}

Result<std::vector<MovieCue>> readSet(ByteReader& in)
{
    std::vector<MovieCue> cues;
    for (;;) {
        CORVATH_TRY(entry, readEntry(in));
        if (entry.frame == kEndOfCueSet)
            return cues;
        // Only the low three bits of channelPair count, doubled into an even slot: 0x0B gives 3,
        // thus slot 6. Frames above 32767 wrap to negative here; FieldMovie casts them back to
        // u16.
        cues.push_back({wrap16(entry.frame), entry.effect, (entry.channelPair & 7) * 2});
    }
}

} // namespace

std::span<const MovieCue> MovieCueSets::cueSet(s32 number) const
{
    if (number < 0 || number >= std::ssize(sets))
        return {};
    return sets[number];
}

Result<MovieCueSets> parseMovieCues(ByteSpan program, const MovieCueTable& table)
{
    ByteReader in(program, table.offset);
    CORVATH_TRY(first, readEntry(in));
    // The end entry expected before the first set serves as a check that the table's offset fits
    // this program.
    if (first.frame != kEndOfCueSet)
        return failure("the Field program's movie cues do not start with the end of a set");
    MovieCueSets cues;
    cues.sets.resize(table.setCount);
    for (std::vector<MovieCue>& set : cues.sets)
        CORVATH_ASSIGN(set, readSet(in));
    return cues;
}

Result<MovieCueSets> readFieldMovieCues(const DiscImage& disc, const DiscFileIndex& index, DiscRelease release)
{
    if (!isUsaRelease(release))
        return failure("no movie cues are known for this release");
    const DiscFileRecord* record = index.find(kProgramDirectory, kUsaMovieCueTable.file);
    if (!record)
        return failure("the disc lacks the Field program");
    CORVATH_TRY(packed, disc.readFile(*record));
    CORVATH_TRY(program, decodeLzss(packed));
    return parseMovieCues(program, kUsaMovieCueTable);
}

} // namespace corvath
