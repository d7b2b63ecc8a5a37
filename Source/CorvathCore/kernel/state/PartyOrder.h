// The order that the player has chosen for the party's members. The party's slots stay as the
// scripts filled them; the order only says who is shown where.
#pragma once

#include "kernel/state/StateBlock.h"

namespace corvath {

/// Marks a place in a permutation of the party that no slot fills.
inline constexpr u8 kNoSlot = 255;

/// Characters 9 and 10 are ordered as their other forms, 2 and 6.
struct PartyOrder {
    PartySlots members{};
    u32 count = 0; ///< 0 leaves the slots in their own order.

    /// Gives `newId` the place of `oldId`, unless it has one already.
    void replaceMember(u8 oldId, u8 newId);

    bool operator==(const PartyOrder&) const = default;
};

/// The slot that stands at each place, empty slots last. An order made for another party gives
/// (0, 1, 2).
PartySlots partyOrderFor(const PartyOrder& order, const PartySlots& slots);

PartySlots reorderParty(const PartyOrder& order, const PartySlots& slots);

/// Reorders the flagged slots among themselves, and the others among themselves.
PartySlots reorderPartyByFlags(const PartyOrder& order, const PartySlots& slots, const PartySlots& flags);

/// The order that `list` gives the party's members; empty when that is the slots' own.
PartyOrder partyOrderFromList(const PartySlots& slots, ByteSpan list);

/// The count in the low byte, then the members.
u32 packPartyOrder(const PartyOrder& order);

/// Reads a count and its members; anything ill-formed gives the empty order.
PartyOrder parsePartyOrder(ByteSpan bytes);

} // namespace corvath
