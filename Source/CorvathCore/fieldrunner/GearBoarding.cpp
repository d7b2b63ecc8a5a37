/*
 * Decides from the held buttons and the party's state which party slots change between gear and
 * foot. checkGearBoarding refreshes leaderGearForm through updateLeaderGearForm and refuses while
 * it is set. It moves nobody itself: the caller keeps the latch between frames and applies the
 * slots returned.
 */
#include "fieldrunner/GearBoarding.h"

#include "field/state/FieldState.h"
#include "fieldrunner/DueChecks.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

constexpr GameButtons kBoardingButtons{GameButton::L2, GameButton::R2};
constexpr u16 kNoOverride = 255;
/// Floor that bars riders, or that bars those on foot.
constexpr u32 kNoBoardingFloor = 0xC0;

} // namespace

void updateLeaderGearForm(FieldState& state)
{
    FieldParty& party = state.party;
    const FieldActor* leader = state.findActor(party.leader);
    if (party.gearModeOverride != kNoOverride)
        party.leaderGearForm = party.gearModeOverride != 0;
    else
        party.leaderGearForm = party.partyGearMode == 0 || (leader && (leader->floorWord.bits() & kNoBoardingFloor));
}

std::optional<GearChanges> checkGearBoarding(FieldState& state, bool& latch)
{
    if (!state.input.padHeld.hasAny(kBoardingButtons))
        latch = false;
    if (latch || !state.input.padHeld.hasAll(kBoardingButtons) || !state.control.controlledSteered)
        return std::nullopt;
    // Set before the refusals below, so a refused press is not tried again until both buttons have
    // been let go.
    latch = true;
    updateLeaderGearForm(state);
    if (state.menu.requested() || state.party.leaderGearForm || isLeaderInTheAir(state))
        return std::nullopt;

    const GameState& game = *state.links.gameState;
    GearChanges changes{};
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        const bool hasGear = game.gearOfCharacter(state.party.partyCharacters[slot]).value_or(kNoGear) != kNoGear;
        // Slot 0 sets the direction: if it is on foot, a member already in a gear stays there.
        changes[slot] = hasGear && (game.partySlotInGear(slot) != 0) == (game.partySlotInGear(0) != 0);
    }
    return changes;
}

} // namespace corvath
