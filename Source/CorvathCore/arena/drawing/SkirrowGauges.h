// The HUD's two gauge blocks, one for each side: outlines and fills of the three-segment hit-point gauge, the heat
// bar, the gear file's block and emblem, the warning lamp and the round markers, laid out once when the renderer is
// made and copied into each bout frame's screen list with the values of the moment.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

#include <array>
#include <vector>

namespace corvath {

class SkirrowArena;
struct SkirrowDrawingTables;
struct SkirrowGear;
struct SkirrowTextureWords;

inline constexpr size_t kSkirrowGaugeSlots = 17;

/// The slots of a side's block.
enum class SkirrowGaugeSlot : u8 {
    FirstOutline = 0,
    FirstFill = 3,
    UpperRim = 6,
    LowerRim = 7,
    BlockBacking = 8,
    HeatBar = 9,
    Block = 10,
    Emblem = 11,
    HeatFrame = 12,
    WarningLamp = 13,
    FirstRoundMarker = 14,
};

struct SkirrowGaugeTemplates {
    std::array<std::array<GpuPrimitive, kSkirrowGaugeSlots>, 2> sides{};
    /// The low byte of picture 22's y, from which the heat bar's texels count.
    u8 heatPictureY = 0;

    const GpuPrimitive& slot(size_t side, SkirrowGaugeSlot which) const
    {
        return sides[side][static_cast<size_t>(which)];
    }
};

/// A packet as the arena starts one: every corner grey, everything else 0.
GpuPrimitive freshSkirrowPacket(u8 command);

SkirrowGaugeTemplates buildSkirrowGaugeTemplates(const SkirrowDrawingTables& tables, const SkirrowTextureWords& words);

/// Side 1's gauges, then side 0's, with their fills, rims, heat bars, blocks, emblems, lamps and round markers.
void drawSkirrowGauges(const SkirrowGaugeTemplates& templates, const SkirrowArena& arena,
                       std::vector<GpuPrimitive>& list);

/// The gauge filled up to `value` (a bar step, 0 to 128) in `colour`: one, two or three segments, the highest first.
void drawSkirrowGaugeFill(const SkirrowGaugeTemplates& templates, size_t side, s32 value, Rgb colour, bool keyFlag,
                          std::vector<GpuPrimitive>& list);

/// `blink` pulses a bar that is nearly full.
void drawSkirrowHeatBar(const SkirrowGaugeTemplates& templates, size_t side, const SkirrowGear& gear, u8 blink,
                        std::vector<GpuPrimitive>& list);

} // namespace corvath
