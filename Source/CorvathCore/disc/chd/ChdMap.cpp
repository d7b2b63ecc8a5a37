/*
 * Builds the table that says, for each hunk, where its bytes lie and how to decode them. If the
 * first codec slot is `None`, the map is a plain list of 4-byte positions; otherwise it is a
 * 16-byte header and one bit stream. That stream is read in two passes through the same
 * `BitReaderMsb`: `readCodeRuns` takes the codes of all hunks, then `EntryReader` takes the fields
 * each code calls for, starting at the bit where the first pass stopped. A checksum over the
 * finished entries decides at the end whether a compressed map is accepted.
 */
#include "disc/chd/ChdMap.h"

#include "base/ByteReader.h"
#include "disc/codecs/Checksums.h"
#include "disc/codecs/HuffmanDecoder.h"

#include <algorithm>

namespace corvath {

namespace {

/// A run of hunks that repeat an earlier one costs a compressed map next to nothing, so its length alone does not
/// bound the count. This is many times what a disc needs with one sector to a hunk.
constexpr u32 kMaxHunks = 1 << 23;

constexpr size_t kMapHeaderBytes = 16;

/// What a compressed map says of a hunk. The first six are those of `HunkKind`.
enum class MapCode : u8 {
    // The values are the symbols in the stream, counting on from 3 to 13, so the order is fixed.
    // Codes up to this one double as indexes into the header's codec slots.
    Codec3 = 3,
    Stored,
    Self,
    Parent,
    ShortRun,
    LongRun,
    SameSelf,
    NextSelf,
    ParentSelf,
    SameParent,
    NextParent,
};

struct CodeRun {
    MapCode code;
    u32 count;
};

struct MapHeader {
    u32 dataBytes;
    u64 firstHunkOffset;
    u16 crc;
    u8 lengthBits;
    u8 selfBits;
};

MapHeader parseMapHeader(ByteReader in)
{
    // Braces evaluate their items from left to right, which keeps these reads in stored order; the
    // arguments of an ordinary call would have no such guarantee.
    return {static_cast<u32>(in.readBigEndian(4)), in.readBigEndian(6), static_cast<u16>(in.readBigEndian(2)),
            in.read<u8>(), in.read<u8>()};
}

ChdResult<ChdMap> readPlainMap(const ByteSource& input, const ChdHeader& header)
{
    CORVATH_TRY_CHD(bytes, readChdRange(input, header.mapOffset, u64{header.hunkCount()} * sizeof(u32)));
    ChdMap map;
    for (ByteReader in(bytes); !in.atEnd();) {
        // Positions count in hunks: 3 with hunks of 4,096 bytes means byte 12,288. Zero means that
        // nothing is stored, and becomes a default entry, of kind `Zeros`.
        const u64 position = in.readBigEndian(4) * header.hunkBytes;
        if (position != 0 && !input.holds(position, header.hunkBytes))
            return ChdError::truncated;
        map.push_back(position == 0 ? ChdMapEntry{}
                                    : ChdMapEntry{position, 0, header.hunkBytes, HunkKind::StoredUnchecked});
    }
    return map;
}

/// One code for each hunk, still as runs: nothing is sized by the header's count until the data has backed it.
ChdResult<std::vector<CodeRun>> readCodeRuns(BitReaderMsb& in, u32 hunkCount)
{
    HuffmanDecoder decoder(16, 8);
    bool sound = decoder.importTreeRle(in);
    // After a bad symbol the returned value means nothing, but `sound` stays false, so the loop
    // ends with that run and all the runs are dropped.
    const auto nextSymbol = [&] {
        const s32 symbol = decoder.decode(in);
        sound = sound && symbol != HuffmanDecoder::kNoSymbol && !in.overran();
        return static_cast<u32>(symbol);
    };

    std::vector<CodeRun> runs;
    // Starts as code 0, which is what a run code repeats if it comes before any other code.
    MapCode last{};
    for (u32 left = hunkCount; sound && left > 0; left -= runs.back().count) {
        const auto code = static_cast<MapCode>(nextSymbol());
        u32 count = 1;
        if (code == MapCode::ShortRun) {
            // One symbol from 0 to 15 gives 3 to 18 hunks. The long form takes two, the higher
            // first: 2 and 5 give 19 + 32 + 5 = 56.
            count = 3 + nextSymbol();
        } else if (code == MapCode::LongRun) {
            count = 19 + 16 * nextSymbol();
            count += nextSymbol();
        } else {
            last = code;
        }
        // A run that would pass the last hunk is cut to fit, so the counts add up to `hunkCount`
        // exactly.
        runs.push_back({last, std::min(count, left)});
    }
    if (!sound)
        return ChdError::inconsistent;
    return runs;
}

/// Reads the fields that follow the codes, hunk by hunk.
class EntryReader {
public:
    // Keeps references, so the header, the map header and the bit reader must outlive it.
    EntryReader(const ByteSource& input, const ChdHeader& header, const MapHeader& mapHeader, BitReaderMsb& in)
        : input_(input), header_(header), mapHeader_(mapHeader), in_(in), nextOffset_(mapHeader.firstHunkOffset)
    {
    }

    // Works once for each object, as it hands `map_` away and leaves the checksum and offsets
    // where they ended.
    ChdResult<ChdMap> read(const std::vector<CodeRun>& runs)
    {
        for (const CodeRun run : runs) {
            for (u32 i = 0; i < run.count; ++i) {
                CORVATH_TRY_CHD(entry, readEntry(run.code));
                // The checksum needs the entry as the file states it, so it comes before chains
                // are shortened. If hunk 5 repeats 2 and hunk 9 repeats 5, the sum sees 5 but the
                // map keeps 2. One step is enough, because earlier entries are already shortened.
                addToCrc(entry);
                const bool isChained =
                    entry.kind == HunkKind::SameAsEarlier && map_[entry.offset].kind == HunkKind::SameAsEarlier;
                map_.push_back(isChained ? ChdMapEntry(map_[entry.offset]) : entry);
            }
        }
        // Running past the data is not tested field by field; this one test drops everything read
        // after the end.
        if (crc_ != mapHeader_.crc || in_.overran())
            return ChdError::inconsistent;
        return std::move(map_);
    }

private:
    ChdResult<ChdMapEntry> readEntry(MapCode code)
    {
        if (code <= MapCode::Codec3) {
            if (header_.compressors[static_cast<size_t>(code)] == ChdCodec::None)
                return ChdError::inconsistent;
            return readStoredEntry(code, in_.read(mapHeader_.lengthBits));
        }
        switch (code) {
        case MapCode::Stored: return readStoredEntry(code, header_.hunkBytes);
        case MapCode::Self: return referTo(in_.read(mapHeader_.selfBits));
        // `referTo` moves `lastSelf_` along, so `Self` 100 followed by two `NextSelf` codes means
        // hunks 100, 101 and 102.
        case MapCode::SameSelf: return referTo(lastSelf_);
        case MapCode::NextSelf: return referTo(lastSelf_ + 1);
        case MapCode::Parent:
        case MapCode::ParentSelf:
        case MapCode::SameParent:
        case MapCode::NextParent: return ChdError::needsParent;
        default: return ChdError::inconsistent;
        }
    }

    // Stored hunks lie back to back from `firstHunkOffset`, so the map gives lengths only and
    // `nextOffset_` adds them up. The hunk's checksum follows its length in the stream.
    ChdResult<ChdMapEntry> readStoredEntry(MapCode code, u32 length)
    {
        if (!input_.holds(nextOffset_, length))
            return ChdError::truncated;
        nextOffset_ += length;
        return ChdMapEntry{nextOffset_ - length, in_.read(16), length, static_cast<HunkKind>(code)};
    }

    ChdResult<ChdMapEntry> referTo(u32 hunk)
    {
        // Only hunks already in the map can be named, which rules out a hunk that repeats itself,
        // and loops with it.
        if (hunk >= map_.size())
            return ChdError::inconsistent;
        lastSelf_ = hunk;
        return ChdMapEntry{hunk, 0, 0, HunkKind::SameAsEarlier};
    }

    /// The map's checksum is that of its entries written out plainly.
    void addToCrc(const ChdMapEntry& entry)
    {
        // Twelve big-endian bytes: kind 1, length 3, offset 6, checksum 2. The length must stay
        // below 2^24 or it would spill into the kind; the limits on `hunkBytes` and `lengthBits`
        // see to that.
        const u32 front = __builtin_bswap32(static_cast<u32>(entry.kind) << 24 | entry.length);
        const u64 back = __builtin_bswap64(u64{entry.offset} << 16 | entry.crc);
        crc_ = crc16Ccitt(std::bit_cast<std::array<u8, 4>>(front), crc_);
        crc_ = crc16Ccitt(std::bit_cast<std::array<u8, 8>>(back), crc_);
    }

    const ByteSource& input_;
    const ChdHeader& header_;
    const MapHeader& mapHeader_;
    BitReaderMsb& in_;
    ChdMap map_;
    u64 nextOffset_;
    u32 lastSelf_ = 0;
    u16 crc_ = 0xFFFF;
};

ChdResult<ChdMap> readCompressedMap(const ByteSource& input, const ChdHeader& header)
{
    CORVATH_TRY_CHD(headerBytes, readChdRange(input, header.mapOffset, kMapHeaderBytes));
    const MapHeader mapHeader = parseMapHeader(ByteReader(headerBytes));
    // 24 bits reach the largest hunk the header check lets through, and a hunk's number is held in
    // 32.
    if (mapHeader.lengthBits > 24 || mapHeader.selfBits > 32)
        return ChdError::inconsistent;
    CORVATH_TRY_CHD(data, readChdRange(input, header.mapOffset + kMapHeaderBytes, mapHeader.dataBytes));
    if (header.hunkCount() > kMaxHunks)
        return ChdError::inconsistent;

    BitReaderMsb in(data);
    CORVATH_TRY_CHD(runs, readCodeRuns(in, header.hunkCount()));
    return EntryReader(input, header, mapHeader, in).read(runs);
}

} // namespace

ChdResult<ChdMap> readChdMap(const ByteSource& input, const ChdHeader& header)
{
    return header.compressors[0] == ChdCodec::None ? readPlainMap(input, header) : readCompressedMap(input, header);
}

} // namespace corvath
