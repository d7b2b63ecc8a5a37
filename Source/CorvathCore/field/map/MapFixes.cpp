#include "field/map/MapFixes.h"

#include "field/map/EventScriptImage.h"
#include "kernel/settings/FixSettings.h"

#include <algorithm>

namespace corvath {

namespace {

using Run = std::initializer_list<u8>;

void replace(EventScriptImage& image, size_t offset, Run expected, Run replacement)
{
    image.replaceExpectedBytes(offset, expected, replacement);
}

bool holds(const EventScriptImage& image, size_t offset, Run expected)
{
    return offset + expected.size() <= image.bytecodeLength() &&
           std::ranges::equal(image.bytecode().subspan(offset, expected.size()), expected);
}

/// The test for character 3 jumps four bytes too far.
void mendMap75(EventScriptImage& image)
{
    if (holds(image, 2197, {0x00, 0x85, 0x3A, 0x80, 0xA4, 0x08}))
        replace(image, 2162, {0x91, 0x03, 0x99, 0x08}, {0x91, 0x03, 0x95, 0x08});
}

/// A test falls two bytes short, and ten pairs of jumps overshoot two of actor 1's scripts by eight.
void mendMap84(EventScriptImage& image)
{
    if (image.actorCount() < 2 || image.entries[1][4] != 409 || image.entries[1][5] != 428 ||
        image.entries[1][8] != 464)
        return;
    replace(image, 338, {0x02, 0x02, 0x00, 0x00, 0x00, 0x40, 0x64, 0x01},
            {0x02, 0x02, 0x00, 0x00, 0x00, 0x40, 0x66, 0x01});
    for (const size_t offset : {515, 649, 751, 772, 793, 814, 835, 856, 877, 898})
        replace(image, offset, {0x01, 0xA1, 0x01, 0x00, 0x01, 0xB4, 0x01, 0x00},
                {0x01, 0x99, 0x01, 0x00, 0x01, 0xAC, 0x01, 0x00});
}

/// Four sounds have two of their operands the wrong way round.
void mendShipSounds(EventScriptImage& image)
{
    constexpr u8 kVolume = 0x1E;
    for (const auto& [offset, other] : {std::pair<size_t, u8>{104, 0}, {130, 0}, {188, 1}, {200, 0}}) {
        replace(image, offset, {other}, {kVolume});
        replace(image, offset + 2, {kVolume}, {other});
    }
}

/// A test jumps seven bytes short.
void mendMap618(EventScriptImage& image)
{
    if (holds(image, 651, {0x01, 0x74, 0x02, 0x23, 0x00}))
        replace(image, 628, {0x02, 0x02, 0x04, 0x00, 0x00, 0x42, 0x87, 0x02},
                {0x02, 0x02, 0x04, 0x00, 0x00, 0x42, 0x8E, 0x02});
}

} // namespace

void applyMapScriptFixes(u32 map, EventScriptImage& image, const FieldFixes& fixes)
{
    if (map == 75)
        mendMap75(image);
    else if (map == 84)
        mendMap84(image);
    else if (map == 104 && fixes.hotelCountsWholeParty)
        replace(image, 928, {0x40}, {0x42});
    else if (map == 272 && fixes.shipSoundsAtTheirVolume)
        mendShipSounds(image);
    else if (map == 618)
        mendMap618(image);
    else if (map == 670 && fixes.memoryAmbienceFades)
        replace(image, 2376, {0x0C}, {0x03});
}

} // namespace corvath
