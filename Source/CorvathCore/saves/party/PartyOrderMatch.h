// Whether the display order that the saves keep still names the party's members. Member Change keeps the order only
// while it does.
#pragma once

#include "kernel/state/PartyOrder.h"

namespace corvath {

/// The same members, in any order, a member named twice counting once; characters 9 and 10 stand for their other
/// forms 2 and 6. An empty order matches nothing, not even an empty party.
bool partyOrderMatchesParty(const PartyOrder& order, const PartySlots& slots);

} // namespace corvath
