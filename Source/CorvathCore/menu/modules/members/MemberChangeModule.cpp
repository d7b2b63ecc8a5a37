// Member Change's party and bench: who may be chosen, who stands where, the swap and the frame step.
#include "menu/modules/members/MemberChangeModule.h"

#include "kernel/state/GameState.h"
#include "menu/modules/ModulePadTable.h"
#include "menufiles/MenuFiles.h"
#include "saves/party/PartyOrderMatch.h"

#include <algorithm>

namespace corvath {

namespace {

using namespace member_command;

/// Member Change plays no cue of its own for a move or a cancel.
constexpr auto kPadTable = modulePadTable(0, 0);
// The command values double as row numbers in the pad table, so a change in the table's order
// stops the build here.
static_assert(kPadTable[4].command == kConfirm && kPadTable[5].command == kCancel);

constexpr s32 kNameImagesX = 384;
constexpr s16 kNameImageWidth = 40;
constexpr s16 kNameHeight = 13;

// The range test comes before the shift, so `kEmpty` (255) counts as not in the set.
bool has(u16 set, u8 character)
{
    return character < 16 && (set >> character & 1) != 0;
}

} // namespace

std::span<const PadCommandRow> memberChangePadTable()
{
    return kPadTable;
}

MemberChangeModule::MemberChangeModule(const MenuServices& services, const MenuRequest& request)
    : MenuModule(services, request)
{
    // Zero is a valid character number, so the bench has to be filled with `kEmpty` to start out
    // empty.
    bench.fill(kEmpty);
    if (menuFiles)
        layout = readMemberChangeLayout(menuFiles->memberChangeTables);
}

// Must run before `buildBench`, which takes whoever is selectable and not already placed in
// `displaySlots`.
void MemberChangeModule::prepareParty()
{
    if (!services.gameState)
        return;
    const GameState& game = *services.gameState;
    const u16 present = game.joinedCharacters() & game.availableCharacters();
    for (u8 c = 0; c <= kLastCharacter; ++c)
        selectable[c] = has(present, c);
    const PartySlots party = game.party();
    if (gearRule()) {
        for (u8 c = 0; c <= kLastCharacter; ++c) {
            const bool inParty = std::ranges::find(party, c) != party.end();
            const std::optional<u8> gear = game.gearOfCharacter(c);
            const bool hasGear = gear && *gear != kEmpty;
            // Under the gear rule, party members stay selectable even when not present, so they
            // keep their panel; `trySwap` is what holds them in place.
            selectable[c] = inParty || (selectable[c] && (hasGear || !gearRequired()));
        }
    }
    orderMatch = partyOrderMatchesParty(game.partyOrder, party);
    slotOfPosition = partyOrderFor(orderMatch ? game.partyOrder : PartyOrder{}, party);
    for (size_t j = 0; j < displaySlots.size(); ++j) {
        const u8 slot = slotOfPosition[j];
        const u8 member = slot < party.size() ? party[slot] : kEmpty;
        // A position is left empty when its slot lies outside the party or its member isn't
        // selectable.
        displaySlots[j] = member < kCharacterSlots && selectable[member] ? member : kEmpty;
    }
    loadMenuImages();
}

void MemberChangeModule::buildBench()
{
    bench.fill(kEmpty);
    size_t next = 0;
    for (u8 c = 0; c <= kLastCharacter; ++c) {
        // Characters are added in ascending order. Numbers 0 to 10 are 11 candidates, exactly
        // `kBenchSize`, so `next` can't run past the array.
        if (selectable[c] && std::ranges::find(displaySlots, c) == displaySlots.end())
            bench[next++] = c;
    }
    for (s32 pair = 0; pair < static_cast<s32>(MemberChangeLayout::kNamePairs); ++pair)
        renderNamePair(pair);
}

// Both names of a pair share one image, each in its own plane, and `drawPanel` separates them by
// palette. The pixels are cleared once, before the first name, since clearing between the two
// would erase it.
void MemberChangeModule::renderNamePair(s32 pair)
{
    std::ranges::fill(textImageMedium.pixels, u16{0});
    for (s32 plane = 0; plane < 2; ++plane)
        renderTextImage(textLineMedium, textImageMedium, characterName(static_cast<u8>(2 * pair + plane)), plane);
    const size_t k = static_cast<size_t>(pair);
    textImageMedium.rect = VramRect::of(kNameImagesX + layout.nameX[k], layout.nameY[k], kNameImageWidth, kNameHeight);
    loadImage(textImageMedium, SourceKind::Text);
}

// `row` belongs to `column` and `pickRow` to the other one: with Bench, row 4 and pick row 1,
// position 1 changes places with bench entry 4. All refusals come before the first write, so a
// refused swap changes nothing.
bool MemberChangeModule::trySwap(Column column, s32 row, s32 pickRow)
{
    if (!services.gameState)
        return false;
    GameState& game = *services.gameState;
    const size_t position = static_cast<size_t>(column == Party ? row : pickRow);
    const size_t entry = static_cast<size_t>(column == Bench ? row : pickRow);
    // A negative row becomes a very large `size_t` and is refused here too.
    if (position >= displaySlots.size() || entry >= bench.size())
        return false;
    u16 locked = game.lockedCharacters();
    if (gearRule())
        locked |= static_cast<u16>(~(game.joinedCharacters() & game.availableCharacters()));
    const u8 outgoing = displaySlots[position];
    const u8 incoming = bench[entry];
    if (outgoing == kEmpty || incoming == kEmpty || has(locked, outgoing) || has(locked, incoming))
        return false;
    // The stored order is updated only if it matched the party when the positions were laid out.
    // The party itself isn't written here; `shownParty` derives it.
    if (orderMatch)
        game.partyOrder.replaceMember(outgoing, incoming);
    displaySlots[position] = incoming;
    bench[entry] = outgoing;
    return true;
}

PartySlots MemberChangeModule::shownParty() const
{
    PartySlots party{kEmpty, kEmpty, kEmpty};
    for (size_t j = 0; j < displaySlots.size(); ++j) {
        // Reverses the mapping made in `prepareParty`: positions showing 5, 1 and 3 from slots 2,
        // 0 and 1 give the party 1, 3, 5.
        if (slotOfPosition[j] < party.size())
            party[slotOfPosition[j]] = displaySlots[j];
    }
    return party;
}

void MemberChangeModule::finishFrame()
{
    if (!beginFrameStep(kPadTable))
        return;
    endFrameStep([this] {
        queueCursors();
        // Cursors are queued even while the panels aren't ready, so this test must stay below
        // `queueCursors`.
        if (!panelsReady)
            return;
        for (const MemberChangePanel& panel : benchPanels)
            queuePanel(panel);
        for (const MemberChangePanel& panel : partyPanels)
            queuePanel(panel);
    });
}

} // namespace corvath
