/*
 * Reads the sectors and files of an opened disc, with replacements laid over what the image
 * stores. Game files come from the external assets or else the mods, and failing both from
 * `readSectors`, which passes every overlay by. Streaming reads go through `readStreamed`, which
 * tries a movie replacement first and then the stored sector under the movie patch. Both routes
 * end in `readStored` and hand their sectors to `checkSector`, whose tally the copies of an image
 * share.
 */
#include "disc/image/DiscImage.h"

#include "base/Arithmetic.h"
#include "disc/identity/KnownDigests.h"
#include "disc/identity/KnownGearSprites.h"
#include "disc/image/ByteSource.h"
#include "disc/image/CdSectorEcc.h"
#include "disc/overlays/ExternalAssets.h"
#include "disc/overlays/ModFiles.h"
#include "disc/overlays/MoviePatch.h"

#include <algorithm>
#include <cstring>

namespace corvath {

namespace {

size_t userDataOffset(const u8* rawSector)
{
    return rawSector[kSectorModeOffset] == 1 ? kMode1DataOffset : kMode2DataOffset;
}

SectorHeader parseSectorHeader(const u8* rawSector)
{
    const u8 mode = rawSector[kSectorModeOffset];
    if (mode != 2)
        return {.mode = mode};
    const u8* subheader = rawSector + kSubheaderOffset;
    return {mode, subheader[0], subheader[1], Flags<Submode>::fromBits(subheader[2]), subheader[3]};
}

/// Only a whole raw sector, as the image stores it, carries its own check.
void checkSector(const DiscImage& disc, u32 sector, std::span<const u8> bytes)
{
    if (disc.hasRawSectors() && bytes.size() >= kRawSectorSize && !cdSectorChecksOut(bytes.first<kRawSectorSize>()) &&
        disc.damagedSectors)
        disc.damagedSectors->note(sector);
}

bool readStored(const DiscImage& disc, u32 first, std::span<u8> buffer)
{
    // The product is taken in 64 bits: with 2352-byte sectors, 32 bits would wrap from sector
    // 1,826,092 on.
    return disc.source->readAt(disc.dataOffset + u64{first} * disc.sectorSize, buffer);
}

/// As much of the sector's front as the buffer holds. A patched sector is checked before it is patched: a patch
/// need not mend the code.
Outcome readPatched(const DiscImage& disc, u32 sector, std::span<u8> buffer)
{
    const bool patched =
        disc.moviePatch && disc.hasRawSectors() && sector >= disc.moviePatchFirst && sector < disc.moviePatchEnd;
    if (sector >= disc.sectorCount || !readStored(disc, sector, buffer))
        return failure("cannot read sector ", sector);
    checkSector(disc, sector, buffer);
    if (patched && !disc.moviePatch->readSector(sector, buffer))
        return failure("cannot read sector ", sector);
    return {};
}

/// A buffer of one sector, of which at least the first `wanted` bytes are read.
Result<Bytes> readStreamed(const DiscImage& disc, u32 sector, size_t wanted)
{
    Bytes bytes(disc.sectorSize);
    if (disc.externalAssets) {
        // A replacement is given the whole buffer, whatever `wanted` says, and a sector it fills
        // is neither patched nor checked.
        CORVATH_TRY(replaced, disc.externalAssets->readMovieReplacement(sector, bytes));
        if (replaced)
            return bytes;
    }
    CORVATH_CHECK(readPatched(disc, sector, std::span(bytes).first(wanted)));
    return bytes;
}

Outcome checkHoldsFile(const DiscFileRecord& record)
{
    if (!record.holdsFile())
        return failure("index record at sector ", record.firstSector, " holds no file");
    return {};
}

} // namespace

void DamagedSectorsRead::note(u32 sector)
{
    ++count;
    // A failed exchange loads the present value into `earliest`, so the loop ends once another
    // thread has stored an earlier sector. With 900 stored and 500 to note, a rival's 300 makes
    // the exchange fail, and 500 < 300 then stops it.
    for (u32 earliest = first; sector < earliest && !first.compare_exchange_weak(earliest, sector);) {
    }
}

DiscImage makeDiscImage(std::shared_ptr<const ByteSource> source, u32 sectorSize, u64 dataOffset)
{
    // Taken before `source` is moved from. An offset beyond the end leaves 0 bytes instead of
    // wrapping, and the division below drops a partial last sector: 5000 bytes in sectors of 2048
    // make 2.
    const u64 trackBytes = source->size() - std::min(dataOffset, source->size());
    return {.source = std::move(source),
            .sectorSize = sectorSize,
            .dataOffset = dataOffset,
            .sectorCount = static_cast<u32>(trackBytes / sectorSize)};
}

const KnownGearSprites& DiscImage::knownGearSprites() const
{
    static const KnownGearSprites none;
    return gearSprites ? *gearSprites : none;
}

const KnownDigests& DiscImage::knownDigests() const
{
    static const KnownDigests none;
    return digests ? *digests : none;
}

Result<Bytes> DiscImage::readFile(const DiscFileRecord& record) const
{
    CORVATH_CHECK(checkHoldsFile(record));
    CORVATH_TRY(replacement, overlayFile(record));
    // A record of 5000 bytes is read as 6144, three sectors. A replacement of 1000 bytes is
    // lengthened to that, and one of 9000 keeps its 9000.
    const size_t wholeSectors = roundUp(record.size, kSectorDataSize);
    if (!replacement)
        return readSectors(record.firstSector, wholeSectors);

    // Loaders rely on the record's size, however short its replacement is.
    replacement->bytes.resize(std::max(replacement->bytes.size(), wholeSectors));
    return std::move(replacement->bytes);
}

Result<Bytes> DiscImage::readFileExact(const DiscFileRecord& record) const
{
    CORVATH_CHECK(checkHoldsFile(record));
    CORVATH_TRY(replacement, overlayFile(record));
    if (!replacement)
        return readSectors(record.firstSector, record.size);
    // For a copy from the external assets this length is the record's size, so a longer copy is
    // cut and a shorter one lengthened.
    replacement->bytes.resize(replacement->exactLength);
    return std::move(replacement->bytes);
}

Result<Bytes> DiscImage::readSectors(u32 first, size_t length) const
{
    if (length == 0)
        return Bytes();
    const u64 count = divideRoundingUp(length, kSectorDataSize);
    // Tests that `first + count` stays within the image without forming a sum that could overflow.
    // Of 100 sectors, a run of 2 from sector 99 fails, as 98 < 99, and the message names sector
    // 100, the first one outside.
    if (sectorCount < count || sectorCount - count < first)
        return failure("cannot read sector ", std::max(first, sectorCount));
    // Room for the sectors as stored, since they are read in place. The user data ends up at the
    // front, so the resize below only cuts the tail: 3000 bytes from raw sectors take a buffer of
    // 4704.
    Bytes bytes(count * sectorSize);
    CORVATH_CHECK(readSectorsInto(first, length, bytes));
    bytes.resize(length);
    return bytes;
}

u64 DiscImage::storedBytes(size_t length) const
{
    return divideRoundingUp(length, kSectorDataSize) * u64{sectorSize};
}

Result<std::span<const u8>> DiscImage::readSectorsInto(u32 first, size_t length, std::span<u8> buffer) const
{
    if (length == 0)
        return std::span<const u8>();
    const u64 count = divideRoundingUp(length, kSectorDataSize);
    if (sectorCount < count || sectorCount - count < first)
        return failure("cannot read sector ", std::max(first, sectorCount));
    if (buffer.size() < storedBytes(length))
        return failure("a run of ", count, " sectors does not fit the buffer it is read into");

    const std::span<u8> stored = buffer.first(count * sectorSize);
    if (!readStored(*this, first, stored))
        return failure("cannot read sectors ", first, " to ", first + count - 1);
    if (hasRawSectors()) {
        // The user data is packed within the same buffer, in ascending order. Sector i lands at i
        // * 2048, and its end never passes (i + 1) * 2352, where the next unread sector starts.
        // The check has to come first, because the move overwrites the sector it reads. Early
        // sectors overlap their destination (the second goes from 2368 or 2376 to 2048), hence
        // memmove.
        for (size_t i = 0; i < count; ++i) {
            checkSector(*this, static_cast<u32>(first + i), stored.subspan(i * kRawSectorSize));
            const u8* sector = &stored[i * kRawSectorSize];
            std::memmove(&stored[i * kSectorDataSize], sector + userDataOffset(sector), kSectorDataSize);
        }
    }
    return std::span<const u8>(stored.first(length));
}

Result<Bytes> DiscImage::readRawSector(u32 sector) const
{
    Bytes bytes(sectorSize);
    CORVATH_CHECK(readPatched(*this, sector, bytes));
    return bytes;
}

Result<SectorHeader> DiscImage::sectorHeader(u32 sector) const
{
    if (!hasRawSectors()) {
        // Nothing is read on this path, so the range has to be tested here. The header returned is
        // the default one, plain Mode 1 data.
        if (sector >= sectorCount)
            return failure("sector ", sector, " is outside the image");
        return SectorHeader{};
    }
    // 24 bytes reach to the end of the subheader. That is too short for `checkSector`, so looking
    // at a header adds nothing to the tally of damaged sectors.
    CORVATH_TRY(bytes, readStreamed(*this, sector, kMode2DataOffset));
    return parseSectorHeader(bytes.data());
}

Result<Bytes> DiscImage::sectorData(u32 sector) const
{
    CORVATH_TRY(bytes, readStreamed(*this, sector, sectorSize));
    if (hasRawSectors()) {
        const size_t offset = userDataOffset(bytes.data());
        const auto submode = Flags<Submode>::fromBits(bytes[kSubheaderOffset + 2]);
        // In Mode 1 the byte taken for the submode is already user data, so it counts only where
        // the data starts at 24. Both values are taken before the erase shifts the bytes. The
        // resize then drops the codes behind the data: 2328 bytes remain after a Mode 2 header,
        // cut to 2324 or 2048.
        const bool form2 = offset == kMode2DataOffset && submode.has(Submode::Form2);
        bytes.erase(bytes.begin(), bytes.begin() + offset);
        bytes.resize(form2 ? kForm2DataSize : kSectorDataSize);
    }
    return std::move(bytes);
}

Result<std::optional<FileReplacement>> DiscImage::overlayFile(const DiscFileRecord& record) const
{
    if (externalAssets) {
        CORVATH_TRY(copy, externalAssets->readFile(record));
        // A negative size becomes 0 here; cast directly to `size_t` it would be enormous.
        if (copy)
            return FileReplacement{std::move(*copy), static_cast<size_t>(std::max(record.size, 0))};
    }
    if (!modFiles)
        return std::nullopt;
    return modFiles->readFile(record);
}

Result<std::optional<FileReplacement>> DiscImage::modFileAtSector(u32 sector) const
{
    if (!modFiles)
        return std::nullopt;
    return modFiles->readFileAtSector(sector);
}

Result<std::optional<Bytes>> DiscImage::musicReplacement(u64 songKey) const
{
    return externalAssets ? externalAssets->readMusicReplacement(songKey) : std::nullopt;
}

std::shared_ptr<const TextOverrides> DiscImage::textOverrides() const
{
    return externalAssets ? externalAssets->textOverrides() : nullptr;
}

std::shared_ptr<const FontOverride> DiscImage::fontOverride() const
{
    return externalAssets ? externalAssets->fontOverride() : nullptr;
}

void DiscImage::setModFiles(std::shared_ptr<const ModFiles> files)
{
    modFiles = std::move(files);
}

void DiscImage::setMoviePatch(std::shared_ptr<const MoviePatch> patch, u32 first, u32 end)
{
    // The three values belong together: `readPatched` asks the patch only for sectors in this
    // range, so equal bounds patch nothing.
    moviePatch = std::move(patch);
    moviePatchFirst = first;
    moviePatchEnd = end;
}

void DiscImage::dropOverlays()
{
    // Only this copy lets go of its overlays; other copies hold their own pointers. The patch's
    // range may stay, as it is not looked at without a patch.
    externalAssets.reset();
    modFiles.reset();
    moviePatch.reset();
}

} // namespace corvath
