/*
 * Finds the Field program through the disc's file index, unpacks it from LZSS and copies the song
 * records from a fixed offset in the unpacked bytes.
 */
#include "sound/music/FieldSongTable.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"

namespace corvath {

Result<std::vector<FieldSong>> readFieldSongTable(const DiscImage& disc, const DiscFileIndex& index,
                                                  DiscRelease tableRelease)
{
    // The offset and the count are fixed numbers, so other releases are refused before the disc is
    // read.
    if (tableRelease != DiscRelease::UsaDisc1 && tableRelease != DiscRelease::UsaDisc2)
        return failure("no song table is known for this release");
    const DiscFileRecord* record = index.find(kProgramDirectory, kSongTableFile);
    if (!record || !record->holdsFile())
        return failure("the disc lacks the Field program");
    CORVATH_TRY(packed, disc.readFile(*record));
    CORVATH_TRY(program, decodeLzss(packed));

    // A record takes two bytes, so the 73 fill 146 and the program must reach byte 255,342.
    ByteReader in(program, kSongTableOffset);
    std::vector<FieldSong> songs = in.array<FieldSong>(kFieldSongCount);
    if (in.overran())
        return failure("the Field program is too short to hold its song table");
    return songs;
}

} // namespace corvath
