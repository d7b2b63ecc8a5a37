// The tables that the arena's drawing takes from the Skirrow program: the floor's row spans and tile corners, the
// stage's colour sets, the HUD gauges' points, a palette, the sprite strips' rows and the colour ramp.
#pragma once

#include "arena/data/SkirrowFiles.h"

#include <array>

namespace corvath {

enum class DiscRelease : u8;

/// The places in the unpacked program; both USA discs have the same.
struct SkirrowDrawingLayout {
    u32 firstFloorCells = 138564;
    u32 lastFloorCells = 138692;
    u32 tileCorners = 138820;
    u32 colourSets = 138396;
    u32 gaugePoints = 138500;
    u32 palette = 138532;
    u32 stripRows = 136936;
    u32 colourRamp = 139760;
};

struct SkirrowRgb {
    u8 red = 128, green = 128, blue = 128;
};

/// As the program holds a colour set: four colours of red, green, blue and a byte not kept, then a flag.
struct SkirrowColourSetRecord {
    std::array<std::array<u8, 4>, 4> colours{};
    u8 flag = 0;
};

static_assert(sizeof(SkirrowColourSetRecord) == 17);

struct SkirrowColourSet {
    std::array<SkirrowRgb, 4> colours{};
    bool flag = false;
};

inline constexpr s32 kSkirrowStripRows = 5;
inline constexpr s32 kSkirrowRampEntries = 256;

struct SkirrowDrawingTables {
    /// The first and the last floor cell of each heightfield row.
    std::array<u8, 128> firstFloorCells{};
    std::array<u8, 128> lastFloorCells{};
    /// Four tile sets of four 16-bit texel corners.
    std::array<u16, 16> tileCorners{};
    std::array<SkirrowColourSet, 3> colourSets{};
    /// x in the low half, y in the high half.
    std::array<u32, 8> gaugePoints{};
    std::array<u16, 16> palette{};
    /// Rows 0 and 1 are U coordinates, rows 2 to 4 V offsets. The program's rows 1 and 2 are swapped here.
    std::array<std::array<u8, 16>, kSkirrowStripRows> stripRows{};
    std::array<u16, kSkirrowRampEntries> colourRamp{};
    /// The HUD's bars.
    SkirrowRgb barColourA{}, barColourB{};
};

Result<SkirrowDrawingTables> readSkirrowDrawingTables(const DiscImage& disc, const DiscFileIndex& index,
                                                      DiscRelease release);
Result<SkirrowDrawingTables> parseSkirrowDrawingTables(ByteSpan program, DiscRelease release);

} // namespace corvath
