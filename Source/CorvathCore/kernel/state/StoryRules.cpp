/*
 * Puts the game state through fixed changes that touch several fields at once: a start point's
 * place, a restart with a set party, and character 1 joining or leaving. The restart and the
 * departure both pick a substitute with firstEligibleMember and seat the party through seatParty,
 * which keeps the slots, their gear flags and the scripts' party variables in step.
 */
#include "kernel/state/StoryRules.h"

#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr u8 kCharacterOne = 1;
constexpr u16 kCharacterZeroBit = 1 << 0;
constexpr u16 kCharacterOneBit = 1 << kCharacterOne;
constexpr u8 kCharacterOneLateGear = 10;
constexpr u8 kCharacterOneOwnGear = 2;
constexpr u16 kStoryWhereCharacterOneLeaves = 297;

constexpr StartPoint kClearedStart{290, 3, 340};
constexpr u16 kClearedSong = 59;
constexpr u8 kLastDungeonMapItem = 98;

/// The scripts' own variables, put back to what they hold before the last dungeon.
struct VariableChange {
    u32 index;
    u16 kept;
    u16 set;
};
// Each variable becomes (old & kept) | set. A kept of 0 replaces the value outright, 0x9F03 with a
// set of 0 clears bits 2 to 7, 13 and 14, and 0xFFFF with 0x4000 only turns bit 14 on.
constexpr VariableChange kClearedVariables[] = {
    {kMapVariable, 0, kClearedStart.map},
    {42, 0, 4},
    {100, 0, 0},
    {102, 0, 0},
    {116, 0, 0},
    {115, 0x9F03, 0},
    {228, 0xFFFF, 0x4000},
};

void enlistCharacterOne(GameState& game)
{
    game.setJoinedCharacters(game.joinedCharacters() | kCharacterOneBit);
    game.setAvailableCharacters(game.availableCharacters() | kCharacterOneBit);
    game.setGearOfCharacter(kCharacterOne, kCharacterOneLateGear);
}

// `riding` goes by slot, not by character, so a caller that moves a member to another slot must
// move its flag along.
void seatParty(GameState& game, const PartySlots& characters, const PartySlots& riding)
{
    game.setParty(characters);
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        game.setPartySlotInGear(slot, riding[slot]);
        game.setVariable(kFirstPartyVariable + slot, characters[slot]);
    }
}

} // namespace

void StartPoint::apply(GameState& game) const
{
    game.setPlaceMap(map);
    game.setPlaceWord8992(entrance);
    game.setVariable(kEntranceVariable, entrance);
    game.setVariable(kStoryVariable, story);
}

// The story value 297 itself does not count; 298 is the first that does.
bool GameState::hasStartKindFourStory() const
{
    return startKind == StartKind::NewGamePlusExtended && variable(kStoryVariable) > kStoryWhereCharacterOneLeaves;
}

void applyStartKindFourFixUp(GameState& game)
{
    if (game.hasStartKindFourStory() && (game.joinedCharacters() & kCharacterZeroBit))
        enlistCharacterOne(game);
}

// The lowest id wins, and character 1 is never the answer. With characters 0, 1, 2 and 4 both
// joined and available and 0 and 1 in the slots, the result is 2; kNoCharacter means that nobody
// is left.
u8 GameState::firstEligibleMember(const PartySlots& slots) const
{
    const u32 eligible = joinedCharacters() & availableCharacters() & ~kCharacterOneBit;
    for (u8 id = 0; id < kCharacterCount; ++id)
        if ((eligible >> id & 1) && std::ranges::find(slots, id) == slots.end())
            return id;
    return kNoCharacter;
}

void GameState::applyStoryRestart()
{
    kClearedStart.apply(*this);
    setPlaceWord8994(kClearedSong);
    // StartPoint::apply leaves kMapVariable alone, so the table's first row brings it to the same
    // map.
    for (const VariableChange& change : kClearedVariables)
        setVariable(change.index, (variable(change.index) & change.kept) | change.set);
    removeOneItem(InventoryKind::Items, kLastDungeonMapItem);
    // The end is exclusive: entries 5 to 8 are cleared.
    std::fill(&extraVariables[5], &extraVariables[9], u16{0});

    setLockedCharacters(kCharacterZeroBit);
    enlistCharacterOne(*this);
    seatParty(*this, {0, kCharacterOne, firstEligibleMember({0, kCharacterOne, kNoCharacter})}, {});
    copyGearRecordFields();
    startKind = StartKind::Cleared;
}

// A substitute takes over the slot and its gear flag; without one the later members close up.
// Party (0, 1, 4) becomes (0, 2, 4) with substitute 2, or (0, 4, none) without.
void GameState::dropCharacterOne()
{
    const u8 standIn = firstEligibleMember(party());
    PartySlots characters{kNoCharacter, kNoCharacter, kNoCharacter};
    PartySlots riding{};
    u32 next = 0;
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        const bool leaves = party()[slot] == kCharacterOne;
        if (leaves && standIn == kNoCharacter)
            continue;
        characters[next] = leaves ? standIn : party()[slot];
        riding[next++] = partySlotInGear(slot);
    }
    // Seated only after the loop, which still reads the old slots and gear flags.
    seatParty(*this, characters, riding);
    setJoinedCharacters(joinedCharacters() & ~kCharacterOneBit);
    setGearOfCharacter(kCharacterOne, kCharacterOneOwnGear);
}

} // namespace corvath
