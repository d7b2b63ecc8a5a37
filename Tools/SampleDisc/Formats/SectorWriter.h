// Writes a data track of raw Mode 2 sectors, with the addresses, check codes and parity of a pressed disc.
#pragma once

#include "Formats/BuildError.h"
#include "disc/image/CdSector.h"

namespace sample {

/// One sector of a movie or a CD-XA stream. `data` is padded with zeros to 2,048 bytes, or to 2,324 in Form 2.
struct XaSector {
    u8 file = 0;
    u8 channel = 0;
    Flags<Submode> submode = Submode::Data;
    u8 codingInfo = 0;
    Bytes data;
};

class SectorWriter {
public:
    u32 sectorCount() const { return static_cast<u32>(image_.size() / kRawSectorSize); }

    void addSector(const XaSector& sector);

    /// As Form 1 sectors, the last of them marked as the file's end.
    void addFile(ByteSpan file);

    Bytes take() { return std::move(image_); }

private:
    Bytes image_;
};

/// The track as an ".iso" holds it: the first 2,048 bytes of each sector's data.
Bytes dataOnlyImage(ByteSpan rawImage);

std::string writeCueSheet(std::string_view binName);

} // namespace sample
