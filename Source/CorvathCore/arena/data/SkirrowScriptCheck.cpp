/*
 * Walks each byte-code script from its start to its 0 byte without running it, using one table for
 * the instruction lengths and for what each opcode needs. Whether a gear has been selected is the
 * only state, and it passes from script to script within one call.
 */
#include "arena/data/SkirrowScriptCheck.h"

#include <array>

namespace corvath {

namespace {

enum class Need : u8 {
    Nothing,
    /// Acts on the selected gear, so a gear must have been selected before.
    SelectedGear,
    /// A count that must not be 0.
    Count,
    CountAndGear,
    Selects,
    Unknown,
};

struct Opcode {
    u8 length;
    Need need;
};

// Indexed by opcode, so the position of an entry is its meaning: the two `Unknown` entries must
// stay at 16 and 17.
constexpr std::array<Opcode, kSkirrowLastOpcode + 1> kOpcodes{{
    {1, Need::Nothing},      {2, Need::Count},        {1, Need::Selects},      {1, Need::Selects},
    {1, Need::SelectedGear}, {1, Need::SelectedGear}, {1, Need::SelectedGear}, {1, Need::SelectedGear},
    {1, Need::SelectedGear}, {1, Need::SelectedGear}, {1, Need::SelectedGear}, {1, Need::SelectedGear},
    {1, Need::SelectedGear}, {1, Need::SelectedGear}, {2, Need::CountAndGear}, {2, Need::CountAndGear},
    {1, Need::Unknown},      {1, Need::Unknown},      {2, Need::Nothing},      {1, Need::Nothing},
    {2, Need::CountAndGear}, {3, Need::Nothing},      {2, Need::Nothing},      {2, Need::Nothing},
    {2, Need::Nothing},      {1, Need::Nothing},      {1, Need::Nothing},      {1, Need::Nothing},
    {2, Need::SelectedGear}, {2, Need::SelectedGear}, {1, Need::Nothing},      {2, Need::SelectedGear},
    {2, Need::SelectedGear}, {2, Need::Nothing},      {2, Need::SelectedGear},
}};

// For the bytes 2, 14, 5, 0, opcode 2 selects, 14 then finds a gear and the count 5, and 0 ends
// the script. Without the leading 2, opcode 14 fails unless `selected` came in true.
bool checkScript(ByteSpan area, u16 start, bool& selected)
{
    for (size_t at = start; at < area.size();) {
        const u8 opcode = area[at];
        if (opcode == kSkirrowScriptEnd)
            return true;
        if (opcode > kSkirrowLastOpcode)
            return false;
        const Opcode& entry = kOpcodes[opcode];
        if (entry.need == Need::Unknown)
            return false;
        if ((entry.need == Need::SelectedGear || entry.need == Need::CountAndGear) && !selected)
            return false;
        if ((entry.need == Need::Count || entry.need == Need::CountAndGear) &&
            (at + 1 >= area.size() || area[at + 1] == 0))
            return false;
        selected = selected || entry.need == Need::Selects;
        at += entry.length;
    }
    // Reached when the start lies outside the area or the script runs off its end without a 0.
    return false;
}

} // namespace

u8 skirrowInstructionLength(u8 opcode)
{
    // Numbers above the table give 1, so a caller stepping by this length still advances.
    return opcode <= kSkirrowLastOpcode ? kOpcodes[opcode].length : 1;
}

bool checkSkirrowScripts(ByteSpan area, std::span<const u16> starts)
{
    bool selected = false;
    for (const u16 start : starts)
        if (!checkScript(area, start, selected))
            return false;
    return true;
}

} // namespace corvath
