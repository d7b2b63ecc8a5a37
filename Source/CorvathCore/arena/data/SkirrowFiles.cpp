/*
 * Looks a file up by directory and number, reads it and unpacks it; a failed lookup or read
 * returns before the decoder is reached.
 */
#include "arena/data/SkirrowFiles.h"

#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"

namespace corvath {

Result<Bytes> readSkirrowFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, u32 file)
{
    const DiscFileRecord* record = index.find(directory, static_cast<s32>(file));
    if (!record || !record->holdsFile())
        return failure("the disc lacks Skirrow's file ", directory, "/", file);
    CORVATH_TRY(packed, disc.readFile(*record));
    return decodeLzss(packed);
}

} // namespace corvath
