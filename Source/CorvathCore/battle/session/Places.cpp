/*
 * Moves fighters between the stage's positions while keeping two records in step: the occupancy
 * table, which counts who stands in each entry, and each fighter's own place. A move first works
 * out the entry to join and tests its range and room, so a refused move leaves both records as
 * they were; only then is the old entry left and the new one filled. The path function reads the
 * places and writes the steps between two of them into the enemy scripts' path record.
 */
#include "battle/session/Places.h"

#include "battle/session/BattleKernel.h"

namespace corvath {

namespace {

constexpr u8 kGunner = 4;
constexpr u32 kOccupancyEntries = 32;

bool standsInGear(const BattleKernel& kernel, u32 a)
{
    return kernel.states[a].gearState != CombatantState::OnFoot;
}

/// The occupancy entry that `a` stands in, which may lie past the table when its position does.
u32 ownEntry(const BattleKernel& kernel, u32 a)
{
    return PlaceOccupancy::entryOf(kernel.places[a].position, !isPartySlot(a), standsInGear(kernel, a));
}

/// Leaves the entry; false, with fault 8, when the entry lies past the table.
bool leaveEntry(BattleKernel& kernel, u32 a)
{
    const u32 entry = ownEntry(kernel, a);
    if (entry >= kOccupancyEntries) {
        kernel.fail(RulesFault::PlacePastStage);
        return false;
    }
    PlaceOccupancy::Entry& place = kernel.occupancy.entries[entry];
    --place.count;
    // The count and the bit change together: occupant 2 leaving takes one from the count and
    // clears 0x04.
    place.occupants &= static_cast<u8>(~(1u << kernel.places[a].occupant));
    return true;
}

/// The lowest free occupant number of an entry on foot.
u8 freeOccupant(u8 occupants)
{
    // Occupants 0x05 give number 1 and 0x07 gives 3; 4 comes back only when all four low bits are
    // taken.
    for (u8 n = 0; n < 3; ++n)
        if ((occupants & 1u << n) == 0)
            return n;
    return (occupants & 0x08) == 0 ? 3 : 4;
}

/// An enemy joins the enemies' entry only where it moves onto a party member's position.
bool joinsEnemyEntry(u32 a, u32 b)
{
    return !isPartySlot(a) && isPartySlot(b);
}

} // namespace

void leavePlace(BattleKernel& kernel, u32 a)
{
    if (kernel.failed())
        return;
    leaveEntry(kernel, a);
}

void moveToPlaceOf(BattleKernel& kernel, u32 a, u32 b)
{
    if (kernel.failed())
        return;
    const u8 position = kernel.places[b].position;
    if (kernel.places[a].position == position)
        return;
    // Position 3 gives entry 3, or 11 for an enemy moving onto a party member.
    const u32 entry = position + (joinsEnemyEntry(a, b) ? 8u : 0u);
    if (entry >= kOccupancyEntries) {
        kernel.fail(RulesFault::PlacePastStage);
        return;
    }
    PlaceOccupancy::Entry& joined = kernel.occupancy.entries[entry];
    // A count of 3 still admits a fourth fighter; a count of 4 leaves `a` where it is, without a
    // fault.
    if (joined.count > 3)
        return;
    // The old entry is found from the fighter's present position and occupant, so it must be left
    // before either is overwritten.
    leaveEntry(kernel, a);
    ++joined.count;
    const u8 occupant = freeOccupant(joined.occupants);
    CombatantPlace& place = kernel.places[a];
    place.occupant = occupant;
    place.position = position;
    joined.occupants |= static_cast<u8>(1u << occupant);
    place.placement = isPartySlot(a) ? kernel.stageLayout.placement(position, occupant)
                                     : kernel.stageLayout.placementB(position, occupant);
}

void moveToPlaceAs(BattleKernel& kernel, u32 a, u32 b)
{
    if (kernel.failed())
        return;
    const u8 position = kernel.places[b].position;
    if (kernel.places[a].position == position)
        return;
    // Gear entries lie 16 above those on foot: position 3 gives 19, or 27 for an enemy moving onto
    // a party member.
    const u32 entry = position + (joinsEnemyEntry(a, b) ? 24u : 16u);
    if (entry >= kOccupancyEntries) {
        kernel.fail(RulesFault::PlacePastStage);
        return;
    }
    PlaceOccupancy::Entry& joined = kernel.occupancy.entries[entry];
    if (joined.count != 0)
        return;
    leaveEntry(kernel, a);
    CombatantPlace& place = kernel.places[a];
    place.occupant = 0;
    place.position = position;
    // One gear fills the entry: a count of one and the bit of occupant 0.
    joined = {1, 0x01};
    place.placement =
        isPartySlot(a) ? kernel.stageLayout.gearPlacement(position) : kernel.stageLayout.gearPlacementB(position);
}

bool computePath(BattleKernel& kernel, u32 a, u32 b)
{
    if (kernel.failed())
        return false;
    PathRecord& path = kernel.enemyScripts.path;
    // Later steps are cleared first, so a short path keeps no steps of a longer one before it.
    for (u32 j = 1; j < path.entries.size(); ++j)
        path.entries[j].position = PathRecord::kNoStep;
    path.entries[0] = {kernel.places[a].placement, 0, path.entries[0].spare};
    const u8 from = kernel.places[a].position;
    const u8 to = kernel.places[b].position;
    for (u32 j = 1; j <= 7; ++j) {
        const u8 cell = kernel.stageLayout.cellBytes(from, to, j);
        if (cell == 255)
            break;
        // The low three bits pick the position and the top bit is kept apart: cell 0x85 gives
        // position 5 with 0x80.
        path.entries[j] = {kernel.stageLayout.positionWord(cell & 7), static_cast<u8>(cell & 0x80),
                           path.entries[j].spare};
    }
    return isPartySlot(a) && kernel.party.characters[a] == kGunner;
}

} // namespace corvath
