/*
 * Builds a raw Mode 2 track in memory, one sector after another, and offers the plain data and a
 * cue sheet for it. addFile cuts a file into sectors and hands them to addSector, which derives
 * each address from the sectors already held, so the order of calls is the order on the disc.
 */
#include "Formats/SectorWriter.h"

#include "base/ByteWriter.h"
#include "disc/image/CdSectorEcc.h"

#include <algorithm>

namespace sample {

namespace {

/// Addresses count from the start of the pause before the first track.
constexpr u32 kPregapSectors = 2 * kSectorsPerSecond;

void writeAddress(ByteWriter& out, u32 sector)
{
    // Sector 0 comes out as 00:02:00, at 75 sectors to the second. Each field is binary-coded
    // decimal: 74 is written as 0x74.
    const u32 frames = sector + kPregapSectors;
    const u32 seconds = frames / kSectorsPerSecond;
    for (const u32 field : {seconds / 60, seconds % 60, frames % kSectorsPerSecond})
        out.write<u8>(field / 10 << 4 | field % 10);
}

} // namespace

void SectorWriter::addSector(const XaSector& sector)
{
    const bool form2 = sector.submode.has(Submode::Form2);
    const size_t dataSize = form2 ? kForm2DataSize : kSectorDataSize;
    if (sector.data.size() > dataSize)
        refuse("a sector of ", dataSize, " bytes was given ", sector.data.size());

    ByteWriter out;
    out.bytes(kSectorSync);
    writeAddress(out, sectorCount());
    out.write<u8>(2);
    const std::array subheader{sector.file, sector.channel, sector.submode.bits(), sector.codingInfo};
    out.bytes(subheader);
    out.bytes(subheader);
    out.bytes(sector.data);
    out.padTo(kMode2DataOffset + dataSize);
    // The code covers subheader and data, so the padding must already be in place.
    out.write<u32>(cdSectorCheckCode(ByteSpan(out.data()).subspan(kSubheaderOffset)));
    out.padTo(kRawSectorSize);

    image_.insert(image_.end(), out.data().begin(), out.data().end());
    // Form 1 has 276 bytes left for parity, zero until this fills them in place. Form 2 is full
    // after its check code.
    if (!form2)
        rebuildCdSectorEcc(std::span(image_).last<kRawSectorSize>());
}

void SectorWriter::addFile(ByteSpan file)
{
    while (!file.empty()) {
        const size_t length = std::min<size_t>(file.size(), kSectorDataSize);
        XaSector sector{.data = Bytes(file.begin(), file.begin() + length)};
        // The file advances first, so that `empty()` below is true just for the last piece. 5,000
        // bytes give sectors of 2,048, 2,048 and 904; an empty file gives none.
        file = file.subspan(length);
        sector.submode.set({Submode::EndOfRecord, Submode::EndOfFile}, file.empty());
        addSector(sector);
    }
}

Bytes dataOnlyImage(ByteSpan rawImage)
{
    ByteWriter out;
    for (; rawImage.size() >= kRawSectorSize; rawImage = rawImage.subspan(kRawSectorSize))
        out.bytes(rawImage.subspan(kMode2DataOffset, kSectorDataSize));
    return out.take();
}

std::string writeCueSheet(std::string_view binName)
{
    return concat("FILE \"", binName, "\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n");
}

} // namespace sample
