/*
 * Checks a movie frame's header and then draws its codes from the bitstream, either into a list or
 * directly into the picture decoder. Both ways open the stream through the same checks, and both
 * must ask it for an error once it stops, since next() returns false for a fault as well as for a
 * proper end.
 */
#include "sound/movie/MovieBitstream.h"

#include "base/ByteReader.h"
#include "sound/movie/MdecBlocks.h"
#include "sound/movie/MovieBitstreamCodes.h"

namespace corvath {

namespace {

/// The frame's codes, past a header that has been checked.
Result<MovieBitstreamCodes> openBitstream(ByteSpan frame, s32 width, s32 height)
{
    ByteReader in(frame);
    const auto header = in.read<MovieBitstreamHeader>();
    if (header.magic != MovieBitstreamHeader::kMagic)
        return failure("not a movie frame bitstream");
    if (header.version != MovieBitstreamHeader::kVersion)
        return failure("unsupported movie bitstream version ", header.version);
    if (!isWholeMacroblocks(width, height))
        return failure("a movie picture is made of whole 16x16 macroblocks");
    // The side checks above make these divisions exact and the count positive.
    const u64 blockCount = kBlocksPerMacroblock * (width / kMacroblockSide) * (height / kMacroblockSide);
    return MovieBitstreamCodes(in.rest(), header.scale, blockCount);
}

} // namespace

Result<std::vector<u16>> decodeMovieBitstream(ByteSpan frame, s32 width, s32 height)
{
    CORVATH_TRY(bits, openBitstream(frame, width, height));
    std::vector<u16> codes;
    // Room for one code per four bits of the frame; the list still grows if that is too little.
    codes.reserve(2 * frame.size());
    for (u16 code; bits.next(code);)
        codes.push_back(code);
    if (bits.error())
        return failure(*bits.error());
    return codes;
}

Result<MdecPicture> decodeMovieFrame(ByteSpan frame, s32 width, s32 height, const MdecTables& tables)
{
    CORVATH_TRY(bits, openBitstream(frame, width, height));
    // A last block whose places are all filled ends without its end code being read, so the loop
    // below still has codes to draw.
    Result<MdecPicture> picture = decodeMdecFrom(bits, width, height, tables);
    // The bitstream's faults come first, even in codes that the picture was made without.
    for (u16 code; picture.ok() && bits.next(code);) {
    }
    if (bits.error())
        return failure(*bits.error());
    return picture;
}

} // namespace corvath
