// The layout of a CD's sectors (ECMA-130 and CD-ROM XA).
#pragma once

#include "base/Flags.h"
#include "base/Types.h"

#include <array>

namespace corvath {

constexpr u32 kSectorDataSize = 2048;       ///< The user data of a Mode 1 or Form 1 sector.
constexpr u32 kForm2DataSize = 2324;        ///< The user data of a Form 2 sector.
constexpr u32 kMode2SectorSize = 2336;      ///< Everything behind the header; the file index measures movies in these.
constexpr u32 kRawSectorSize = 2352;        ///< With sync pattern and header.
constexpr u32 kSubchannelSectorSize = 2448; ///< A raw sector and 96 bytes of subchannel.
constexpr u32 kSectorsPerSecond = 75;

constexpr std::array<u8, 12> kSectorSync{0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0};
constexpr size_t kSectorModeOffset = 15;
constexpr size_t kSubheaderOffset = 16;
constexpr size_t kMode1DataOffset = 16;
constexpr size_t kMode2DataOffset = 24;

enum class Submode : u8 {
    EndOfRecord = 0x01,
    Video = 0x02,
    Audio = 0x04,
    Data = 0x08,
    Trigger = 0x10,
    Form2 = 0x20,
    RealTime = 0x40,
    EndOfFile = 0x80,
};

/// A sector as CD-ROM XA sees it. One that is not Mode 2 has no subheader and reads as plain data.
struct SectorHeader {
    u8 mode = 1;
    u8 file = 0;
    u8 channel = 0;
    Flags<Submode> submode = Submode::Data;
    u8 codingInfo = 0;

    bool operator==(const SectorHeader&) const = default;
};

} // namespace corvath
