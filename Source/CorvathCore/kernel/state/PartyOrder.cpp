/*
 * Works out from a preferred order and the party's slots which member stands where. An order
 * counts only while its members are those in the slots; otherwise, or when it is empty, the slots'
 * own order holds. Members are compared by the ids that orderedId gives.
 */
#include "kernel/state/PartyOrder.h"

#include <algorithm>
#include <optional>

namespace corvath {
namespace {

constexpr u8 kLastOrderedId = 8;
constexpr PartySlots kOwnOrder{0, 1, 2};

// Characters 9 and 10 share the ids of 2 and 6, so an order made with one still fits when the
// other takes the slot.
std::optional<u8> orderedId(u8 character)
{
    if (character == 9)
        return 2;
    if (character == 10)
        return 6;
    return character <= kLastOrderedId ? std::optional(character) : std::nullopt;
}

ByteSpan membersOf(const PartyOrder& order)
{
    return ByteSpan(order.members).first(std::min(order.count, kPartySize));
}

/// A character's place in the order; past the members when he has none.
size_t placeOf(const PartyOrder& order, u8 character)
{
    const ByteSpan members = membersOf(order);
    return static_cast<size_t>(std::find(members.begin(), members.end(), orderedId(character)) - members.begin());
}

bool holds(const PartyOrder& order, u8 character)
{
    return placeOf(order, character) < membersOf(order).size();
}

void append(PartyOrder& order, u8 character)
{
    const auto id = orderedId(character);
    if (id && !holds(order, *id) && order.count < kPartySize)
        order.members[order.count++] = *id;
}

PartyOrder orderOfSlots(const PartySlots& slots)
{
    PartyOrder order;
    for (const u8 character : slots)
        append(order, character);
    return order;
}

} // namespace

void PartyOrder::replaceMember(u8 oldId, u8 newId)
{
    const auto id = orderedId(newId);
    if (id && holds(*this, oldId) && !holds(*this, newId))
        members[placeOf(*this, oldId)] = *id;
}

// Gives slot numbers, not characters: slots 3, 9, 5 with the order 5, 2, 3 give 2, 1, 0, as 9
// counts as 2. A member without an id comes last, and then kNoSlot for empty slots.
PartySlots partyOrderFor(const PartyOrder& order, const PartySlots& slots)
{
    const PartyOrder own = orderOfSlots(slots);
    if (order.count == 0 || !std::ranges::is_permutation(membersOf(order), membersOf(own)))
        return kOwnOrder;

    PartySlots permutation{kNoSlot, kNoSlot, kNoSlot};
    size_t next = 0;
    for (size_t place = 0; place <= kPartySize; ++place)
        for (const u8 slot : kOwnOrder)
            if (slots[slot] != kNoCharacter && placeOf(order, slots[slot]) == place)
                permutation[next++] = slot;
    return permutation;
}

PartySlots reorderParty(const PartyOrder& order, const PartySlots& slots)
{
    PartySlots party = partyOrderFor(order, slots);
    for (u8& entry : party)
        entry = entry == kNoSlot ? kNoCharacter : slots[entry];
    return party;
}

PartySlots reorderPartyByFlags(const PartyOrder& order, const PartySlots& slots, const PartySlots& flags)
{
    PartySlots waiting = partyOrderFor(order, slots);
    PartySlots party = slots;
    for (const u8 slot : kOwnOrder) {
        if (slots[slot] == kNoCharacter)
            continue;
        // Takes the first waiting member whose flag matches the slot's, so the pattern of flags
        // stays put: characters 3, 4, 5 with flags 1, 1, 0 and the order 5, 4, 3 become 4, 3, 5.
        const auto next = std::ranges::find_if(waiting, [&](u8 other) {
            return other != kNoSlot && slots[other] != kNoCharacter && (flags[other] != 0) == (flags[slot] != 0);
        });
        if (next == waiting.end())
            continue;
        party[slot] = slots[*next];
        *next = kNoSlot;
    }
    return party;
}

PartyOrder partyOrderFromList(const PartySlots& slots, ByteSpan list)
{
    const PartyOrder own = orderOfSlots(slots);
    PartyOrder order;
    for (const u8 character : list)
        if (holds(own, character))
            append(order, character);
    // Members that the list leaves out follow in slot order: slots 3, 4, 5 with a list of only 5
    // give 5, 3, 4.
    for (const u8 character : slots)
        append(order, character);
    return order == own ? PartyOrder{} : order;
}

// The count takes the low byte and the members follow upwards, so 5, 2, 3 pack to 0x03020503.
u32 packPartyOrder(const PartyOrder& order)
{
    u32 packed = order.count & 0xFF;
    u32 shift = 0;
    for (const u8 member : membersOf(order))
        packed |= u32{member} << (shift += 8);
    return packed;
}

PartyOrder parsePartyOrder(ByteSpan bytes)
{
    const size_t count = bytes.empty() ? 0 : bytes[0];
    if (count < 2 || count > kPartySize || bytes.size() <= count)
        return {};
    PartyOrder order;
    // Larger ids are dropped here because append would turn 9 into 2. A dropped or repeated member
    // leaves the count short, and the whole order is then refused.
    for (const u8 member : bytes.subspan(1, count))
        if (member <= kLastOrderedId)
            append(order, member);
    return order.count == count ? order : PartyOrder{};
}

} // namespace corvath
