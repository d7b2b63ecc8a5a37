#include "saves/party/PartyOrderMatch.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr u8 kLastOwnCharacter = 8;
constexpr u8 kSecondFormOfTwo = 9;
constexpr u8 kSecondFormOfSix = 10;

/// The bit that a character byte stands for; none for an empty slot or an unknown byte.
u16 characterBit(u8 character)
{
    if (character <= kLastOwnCharacter)
        return u16(1u << character);
    if (character == kSecondFormOfTwo)
        return 1u << 2;
    if (character == kSecondFormOfSix)
        return 1u << 6;
    return 0;
}

u16 characterSet(std::span<const u8> characters)
{
    u16 set = 0;
    for (const u8 character : characters)
        set |= characterBit(character);
    return set;
}

} // namespace

bool partyOrderMatchesParty(const PartyOrder& order, const PartySlots& slots)
{
    if (order.count == 0)
        return false;
    const size_t named = std::min<size_t>(order.count, order.members.size());
    return characterSet(slots) == characterSet(std::span(order.members).first(named));
}

} // namespace corvath
