/*
 * Builds one fixed array of GPU packets for each side from the layout table, the drawing tables
 * and the texture words, then copies packets from it into the caller's list.
 * buildSkirrowGaugeTemplates has to run before the draw functions, which read the templates and
 * never change them. Outlines, rims, pictures and round markers are copied as they stand; the
 * fill, the heat bar and the lamp are copied, altered to suit the gear's present values and then
 * pushed. Later packets are meant to cover earlier ones, so the order of the loops in
 * drawSkirrowGauges is part of the picture.
 */
#include "arena/drawing/SkirrowGauges.h"

#include "arena/data/SkirrowPictures.h"
#include "arena/state/SkirrowArena.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr u8 kFlatTriangle = 0x20, kFlatQuad = 0x28, kTexturedQuad = 0x2C, kRawTexturedQuad = 0x2D, kOutline = 0x4C,
             kTexturedRect = 0x65;
constexpr u16 kHudPalette = 0x443A;
constexpr u32 kSubtractDrawMode = 0xE1000240, kBlockDrawMode = 0xE100021E, kEmblemDrawMode = 0xE100029E;

constexpr Rgb kOutlineColour{96, 96, 128}, kFillColour{255, 0, 0}, kBlack{0, 0, 0}, kMarkerColour{0, 255, 0},
    kWarmLamp{255, 255, 0};

// A screen position in pixels, kept at 16 bits like the packet's vertices.
struct Point {
    s16 x = 0, y = 0;
};

/// The places that the drawing tables do not give, for side 0 and side 1.
struct SideLayout {
    // Outer end of the upper rim; its y comes from gauge point 0.
    s16 rimX;
    // Corners run outer upper, inner upper, outer lower, inner lower, so side 1's go from right to
    // left.
    std::array<Point, 4> backing;
    // For side 1 this is the right edge, because picturePacket draws leftwards there. The same
    // holds for frameX, while block and emblemX are left edges on both sides.
    s16 heatX;
    Point block;
    s16 emblemX;
    s16 frameX;
    std::array<Point, 4> lamp;
    std::array<std::array<Point, 3>, 3> markers;
};

// Side 1 is written out in full because it is no exact mirror of side 0: its backing starts at row
// 19, where side 0's starts at row 9.
constexpr std::array<SideLayout, 2> kLayouts{{
    {29,
     {{{30, 9}, {99, 9}, {30, 20}, {94, 20}}},
     6,
     {30, 11},
     7,
     6,
     {{{6, 50}, {10, 54}, {6, 76}, {10, 72}}},
     {{{{{20, 32}, {28, 32}, {28, 40}}}, {{{19, 32}, {19, 41}, {27, 41}}}, {{{19, 50}, {19, 42}, {27, 42}}}}}},
    {289,
     {{{290, 19}, {227, 19}, {290, 30}, {222, 30}}},
     314,
     {227, 21},
     291,
     314,
     {{{314, 50}, {310, 54}, {314, 76}, {310, 72}}},
     {{{{{300, 32}, {292, 32}, {292, 40}}}, {{{301, 31}, {301, 41}, {292, 41}}}, {{{301, 50}, {301, 42}, {293, 42}}}}}},
}};

/// The corners of the gauge's three segments among the eight points.
constexpr std::array<std::array<size_t, 4>, 3> kSegmentPoints{{{0, 7, 5, 4}, {7, 6, 4, 3}, {6, 1, 3, 2}}};

// Each table word holds a signed x in its low half and a signed y in its high half. Side 1 is side
// 0 given a half turn, so the two results add up to (321, 38): x 5 and y 16 become (108, 22) for
// side 0 and (213, 16) for side 1.
Point gaugePoint(const SkirrowDrawingTables& tables, size_t side, size_t index)
{
    const u32 word = tables.gaugePoints[index];
    const s32 x = static_cast<s16>(word), y = static_cast<s16>(word >> 16);
    return side == 0 ? Point{static_cast<s16>(x + 103), static_cast<s16>(y + 6)}
                     : Point{static_cast<s16>(218 - x), static_cast<s16>(32 - y)};
}

void place(GpuPrimitive& packet, size_t corner, Point point)
{
    packet.vertices[corner].x = point.x;
    packet.vertices[corner].y = point.y;
}

GpuPrimitive flatPacket(u8 command, Rgb colour, std::span<const Point> corners)
{
    GpuPrimitive packet = freshSkirrowPacket(command);
    // A flat-shaded packet takes its one colour from the first vertex; the other corners keep the
    // neutral grey.
    packet.vertices[0].colour = colour;
    for (size_t corner = 0; corner < corners.size(); ++corner)
        place(packet, corner, corners[corner]);
    return packet;
}

/// The 4-bit page word of a picture whose pixels lie at `rect`.
u16 pageWordOf(const VramRect& rect)
{
    // Bits 0 to 3 take x in steps of 64, bit 4 takes bit 8 of y, and bit 11 takes bit 9 of y. A
    // picture at (640, 256) gives 0x1A, and 0x3A once the blend bit is added.
    const u32 page = (rect.x >> 6 & 0xF) | (rect.y >> 4 & 0x10) | (rect.y & 0x200) << 2;
    return static_cast<u16>(page | 0x20);
}

/// A picture 4 x w texels wide at (x, y), drawn mirrored for side 1.
GpuPrimitive picturePacket(u8 command, const VramRect& rect, u16 palette, size_t side, s16 x, s16 y)
{
    GpuPrimitive packet = freshSkirrowPacket(command);
    // The rectangle is measured in 16-bit VRAM words, each holding four 4-bit texels.
    const s32 width = 4 * rect.width, height = rect.height;
    const s32 across = side == 0 ? width : -width;
    // Narrowing to a byte leaves the offset inside the 256-texel page. Side 1 starts one texel
    // earlier because its quad runs from right to left.
    const u8 u = static_cast<u8>(4 * rect.x - static_cast<s32>(side)), v = static_cast<u8>(rect.y);
    for (size_t corner = 0; corner < 4; ++corner) {
        // Bit 0 of the corner number picks the far end across and bit 1 the lower edge, which is
        // the corner order of a GPU quad.
        const bool right = corner & 1, lower = corner & 2;
        GpuVertex& vertex = packet.vertices[corner];
        vertex.x = static_cast<s16>(x + (right ? across : 0));
        vertex.y = static_cast<s16>(y + (lower ? height : 0));
        vertex.u = static_cast<u8>(u + (right ? width : 0));
        vertex.v = static_cast<u8>(v + (lower ? height : 0));
    }
    packet.clut = palette;
    packet.texturePage = pageWordOf(rect);
    return packet;
}

// Unlike picturePacket, this sets no texture page; drawSkirrowGauges pushes a draw-mode packet
// ahead of the slots made here.
GpuPrimitive rectanglePacket(Point at, s16 width, s16 height, u8 u, u8 v, u16 palette)
{
    GpuPrimitive packet = freshSkirrowPacket(kTexturedRect);
    place(packet, 0, at);
    packet.vertices[0].u = u;
    packet.vertices[0].v = v;
    packet.rectSize = {width, height};
    packet.clut = palette;
    return packet;
}

std::array<GpuPrimitive, kSkirrowGaugeSlots> buildSide(const SkirrowDrawingTables& tables,
                                                       const SkirrowTextureWords& words, size_t side)
{
    const SideLayout& layout = kLayouts[side];
    std::array<Point, 8> points;
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = gaugePoint(tables, side, i);
    const auto pointsOf = [&](std::array<size_t, 4> which) {
        return std::array<Point, 4>{points[which[0]], points[which[1]], points[which[2]], points[which[3]]};
    };

    std::array<GpuPrimitive, kSkirrowGaugeSlots> slots;
    for (size_t segment = 0; segment < 3; ++segment) {
        // Outline and fill share the same corners, so a full segment covers its outline exactly.
        // Neighbouring segments also share two points: segment 0 ends at points 7 and 4, where
        // segment 1 begins.
        const std::array<Point, 4> corners = pointsOf(kSegmentPoints[segment]);
        slots[segment] = flatPacket(kFlatQuad, kOutlineColour, corners);
        slots[3 + segment] = flatPacket(kFlatQuad, kFillColour, corners);
    }
    // The upper rim ends at point 3 and the lower rim starts there and runs on to point 0, so the
    // two polylines meet.
    const std::array<Point, 4> upperRim{Point{layout.rimX, points[0].y}, points[1], points[2], points[3]};
    slots[6] = flatPacket(kOutline, kBlack, upperRim);
    slots[6].lineCount = 4;
    slots[7] = flatPacket(kOutline, kBlack, pointsOf({3, 4, 5, 0}));
    slots[7].lineCount = 4;
    slots[8] = flatPacket(kFlatQuad, kBlack, layout.backing);
    slots[9] = picturePacket(kTexturedQuad, words.picture22Rect, words.picture21Palette, side, layout.heatX, 32);
    slots[10] = rectanglePacket(layout.block, 64, 8, 128, static_cast<u8>(8 * side), kHudPalette);
    // The palette word keeps the row from bit 6 upwards, so side 0 uses row 502 and side 1 row
    // 503, both from column 0.
    slots[11] = rectanglePacket({layout.emblemX, 9}, 22, 22, static_cast<u8>(32 * side), 0,
                                static_cast<u16>((502 + side) << 6));
    slots[12] = picturePacket(kRawTexturedQuad, words.picture21Rect, words.picture21Palette, side, layout.frameX, 7);
    slots[13] = flatPacket(kFlatQuad, kFillColour, layout.lamp);
    for (size_t marker = 0; marker < 3; ++marker)
        slots[14 + marker] = flatPacket(kFlatTriangle, kMarkerColour, layout.markers[marker]);
    return slots;
}

void append(std::vector<GpuPrimitive>& list, const SkirrowGaugeTemplates& templates, size_t side, size_t slot)
{
    list.push_back(templates.sides[side][slot]);
}

/// The fill's colour while a fresh hit flashes: from yellow-white towards the red of the gauge.
Rgb flashColour(u8 flash)
{
    // A flash of 255 gives (254, 0, 0), 128 gives (175, 48, 64) and 1 gives (95, 95, 127), so a
    // small value nearly matches kOutlineColour and the flash melts into the outline behind it.
    const s32 b = flash;
    const s32 g = 3 * (256 - b) >> 3;
    return {static_cast<u8>(g + (255 * b >> 8)), static_cast<u8>(g), static_cast<u8>((256 - b) >> 1)};
}

} // namespace

GpuPrimitive freshSkirrowPacket(u8 command)
{
    GpuPrimitive packet;
    packet.command = command;
    packet.setColour(kNeutralColour);
    return packet;
}

SkirrowGaugeTemplates buildSkirrowGaugeTemplates(const SkirrowDrawingTables& tables, const SkirrowTextureWords& words)
{
    SkirrowGaugeTemplates templates;
    for (size_t side = 0; side < 2; ++side)
        templates.sides[side] = buildSide(tables, words, side);
    templates.heatPictureY = static_cast<u8>(words.picture22Rect.y);
    return templates;
}

// Works on copies of the three fill slots: segments below the one holding `value` stay whole, that
// one has its inner edge moved, and higher ones are not pushed.
void drawSkirrowGaugeFill(const SkirrowGaugeTemplates& templates, size_t side, s32 value, Rgb colour, bool keyFlag,
                          std::vector<GpuPrimitive>& list)
{
    const auto& slots = templates.sides[side];
    std::array<GpuPrimitive, 3> segments{slots[3], slots[4], slots[5]};
    // Mirrors a distance along the gauge. For `value` 40 the upper edge ends at x 143 on side 0
    // and 178 on side 1.
    const auto along = [&](s32 base, s32 mirrored, s32 d) {
        return static_cast<s16>(side == 0 ? d + base : mirrored - d);
    };
    size_t count = 1;
    if (value <= 55) {
        segments[0].vertices[1].x = along(103, 218, value);
        segments[0].vertices[3].x = along(99, 222, value);
    } else if (value <= 71) {
        count = 2;
        // The lower edge climbs or falls as it advances here, so the cut corner needs a new y too.
        // For `value` 60, e is 4 and side 0's corner lies at (158, 16), side 1's at (163, 22).
        const s32 e = value - 56;
        segments[1].vertices[1].x = along(103, 218, value);
        segments[1].vertices[3].x = along(99, 222, value - e / 4);
        segments[1].vertices[3].y = static_cast<s16>(side == 0 ? e / 2 + 14 : 24 - e / 2);
    } else {
        count = 3;
        segments[2].vertices[1].x = along(103, 218, value);
        segments[2].vertices[3].x = along(95, 226, value);
    }
    for (size_t segment = count; segment-- > 0;) {
        GpuPrimitive& packet = segments[segment];
        packet.vertices[0].colour = colour;
        // Segment, side and flag occupy separate bits, so the flash and the fill of one segment
        // get different keys. Side 1's flash in segment 2 has key 0x116.
        packet.key = static_cast<u32>(side * 4 | u32{keyFlag} * 16 | 0x100 | segment);
        list.push_back(packet);
    }
}

void drawSkirrowHeatBar(const SkirrowGaugeTemplates& templates, size_t side, const SkirrowGear& gear, u8 blink,
                        std::vector<GpuPrimitive>& list)
{
    GpuPrimitive bar = templates.slot(side, SkirrowGaugeSlot::HeatBar);
    // One pixel of bar stands for 64 units of heat. Screen row and texel row move together, so the
    // picture is uncovered from its base and not stretched: at heat 1280, e is 20, the top is row
    // 76 and v is heatPictureY + 44.
    const s32 e = gear.heat >> 6;
    for (size_t corner = 0; corner < 2; ++corner) {
        bar.vertices[corner].y = static_cast<s16>(96 - e);
        bar.vertices[corner].v = static_cast<u8>(templates.heatPictureY - e + 64);
    }
    // From heat 3648 upwards the red climbs by 8 for each step of `blink` and drops back to 0
    // after 32 steps.
    bar.vertices[0].colour = e < 57 ? kFillColour : Rgb{static_cast<u8>(8 * blink), 0, 0};
    list.push_back(bar);
}

void drawSkirrowGauges(const SkirrowGaugeTemplates& templates, const SkirrowArena& arena,
                       std::vector<GpuPrimitive>& list)
{
    constexpr std::array<size_t, 2> kRightFirst{1, 0};
    list.push_back(makeDrawModePacket(kSubtractDrawMode));
    for (const size_t side : kRightFirst)
        for (size_t slot = 0; slot < 3; ++slot)
            append(list, templates, side, slot);
    // The flash goes in before the present fill, so where previousBarStep is the larger, just the
    // part beyond barStep stays visible.
    for (const size_t side : kRightFirst) {
        const SkirrowGear& gear = arena.gears[side];
        if (gear.barFlash != 0)
            drawSkirrowGaugeFill(templates, side, gear.previousBarStep, flashColour(gear.barFlash), true, list);
    }
    for (const size_t side : kRightFirst)
        drawSkirrowGaugeFill(templates, side, arena.gears[side].barStep, kFillColour, false, list);
    for (const size_t side : kRightFirst) {
        append(list, templates, side, static_cast<size_t>(SkirrowGaugeSlot::UpperRim));
        append(list, templates, side, static_cast<size_t>(SkirrowGaugeSlot::LowerRim));
    }
    // The backing must precede the block's picture, which lies on top of it.
    for (const size_t side : kRightFirst)
        append(list, templates, side, static_cast<size_t>(SkirrowGaugeSlot::BlockBacking));
    const u8 blink = static_cast<u8>(arena.lastBoutVblank);
    // The bars go in ahead of the HeatFrame slots, which are laid over them.
    for (size_t side = 0; side < 2; ++side)
        drawSkirrowHeatBar(templates, side, arena.gears[side], blink, list);

    list.push_back(makeDrawModePacket(kBlockDrawMode));
    for (const size_t side : kRightFirst)
        append(list, templates, side, static_cast<size_t>(SkirrowGaugeSlot::Block));
    list.push_back(makeDrawModePacket(kEmblemDrawMode));
    for (const size_t side : kRightFirst) {
        append(list, templates, side, static_cast<size_t>(SkirrowGaugeSlot::Emblem));
        append(list, templates, side, static_cast<size_t>(SkirrowGaugeSlot::HeatFrame));
    }
    for (const size_t side : kRightFirst) {
        const SkirrowGear& gear = arena.gears[side];
        // No lamp until heat comes within heatReserve of the maximum; from there heatAllows
        // chooses between yellow and red.
        if (gear.heat < kSkirrowHeatMost - gear.heatReserve)
            continue;
        GpuPrimitive lamp = templates.slot(side, SkirrowGaugeSlot::WarningLamp);
        lamp.vertices[0].colour = gear.heatAllows(gear.heatReserve) ? kWarmLamp : kFillColour;
        list.push_back(lamp);
    }
    for (const size_t side : kRightFirst) {
        // The cap keeps the index within the three marker slots. Five wins push slots 16, 15 and
        // 14, and no wins push nothing.
        const s32 wins = std::min<s32>(arena.gears[side].roundWins, 3);
        for (s32 marker = wins - 1; marker >= 0; --marker)
            append(list, templates, side, static_cast<size_t>(SkirrowGaugeSlot::FirstRoundMarker) + marker);
    }
}

} // namespace corvath
