/*
 * Packs the arena's choices into the lower half of one 32-bit word and reads them back; both
 * writers of that half carry the upper half over, so bit 16, the mark that every opponent has been
 * beaten, is set here but never cleared.
 */
#include "arena/host/SkirrowArenaFlags.h"

namespace corvath {

namespace {

constexpr u32 kValidMask = 0xF, kValid = 1;
constexpr u32 kVibrationShift = 4;
constexpr u32 kWinsShift = 6, kWinsMask = 0x7F;
constexpr u32 kLevelShift = 13, kLevelMask = 0x7;
constexpr u32 kAllBeaten = 1u << 16;
constexpr u32 kUpperHalf = 0xFFFF0000;
/// Valid, with two wins needed.
constexpr u32 kFirstChoices = 0x81;

} // namespace

bool skirrowFlagsValid(u32 flags)
{
    return (flags & kValidMask) == kValid;
}

SkirrowSavedChoices readSkirrowFlags(u32 flags)
{
    return {.vibration = {(flags >> kVibrationShift & 1) != 0, (flags >> (kVibrationShift + 1) & 1) != 0},
            .winsNeeded = static_cast<u8>(flags >> kWinsShift & kWinsMask),
            .computerLevel = static_cast<u8>(flags >> kLevelShift & kLevelMask),
            .allBeaten = (flags & kAllBeaten) != 0};
}

u32 storeSkirrowChoices(u32 flags, const SkirrowSavedChoices& choices)
{
    // `choices.allBeaten` is not read: bit 16 comes from `flags` alone. Three wins, level 2 and
    // both vibrations give 0x1 + 0x30 + 0xC0 + 0x4000 = 0x40F1 in the lower half.
    return (flags & kUpperHalf) | kValid | u32{choices.vibration[0]} << kVibrationShift |
           u32{choices.vibration[1]} << (kVibrationShift + 1) | (choices.winsNeeded & kWinsMask) << kWinsShift |
           (choices.computerLevel & kLevelMask) << kLevelShift;
}

u32 firstSkirrowFlags(u32 flags)
{
    return (flags & kUpperHalf) + kFirstChoices;
}

u32 withAllSkirrowOpponentsBeaten(u32 flags)
{
    return flags | kAllBeaten;
}

} // namespace corvath
