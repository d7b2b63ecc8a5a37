/*
 * Puts a battle kernel back to its starting condition and later makes the last changes before the
 * first turn. The reset rebuilds the kernel in place, keeping little more than its links and
 * options, and takes the new setup and scene. The preparation, which the session runs once the
 * opening scripts are done, corrects the party's gear agility and then edits the shared game
 * state.
 */
#include "battle/session/BattleStart.h"

#include "battle/session/BattleKernel.h"
#include "kernel/state/GameState.h"

#include <memory>

namespace corvath {

namespace {

constexpr u8 kNoCharacterHere = 127;
constexpr u8 kAgilityCap = 16;
constexpr u16 kLastUneditedStory = 186; ///< While the story variable is at most this, the gears are edited.

/// The launch's bytes, links and options that a reset keeps.
struct KeptAcrossReset {
    BattleKernelLinks links;
    u8 requestExtra, startedByBattle;
    BattleOptions options;
};

// Swaps each nonzero part value in the kernel's list for the member's own byte: agility 10 with
// part 3 and byte 5 gives 12, and 18 would be cut to 16. A second call would apply the difference
// again, so it runs once per battle.
void adjustGearAgility(BattleKernel& kernel, Combatant& member)
{
    u8 value = member.gearAgility;
    for (u32 j = 0; j < kernel.gearAgilityParts.size(); ++j)
        if (const u8 part = kernel.gearAgilityParts[j]; part != 0)
            value = static_cast<u8>(value - part + member.gearPartBytes[4 + j]);
    member.gearAgility = std::min(value, kAgilityCap);
}

/// The edits the game makes to its own state at every battle's start.
void editGameState(BattleKernel& kernel)
{
    GameState& game = *kernel.links.game;
    game.character(8).agility = 7;
    CharacterSideRecord& eighth = game.sideRecord(8);
    if (eighth.flagWord & 0x2000)
        eighth.learned(Learned::Ethers) |= 0x0800;
    // At 186 the gears are still edited, from 187 on they are left alone; the changes above apply
    // either way.
    if (game.variable(kStoryVariable) > kLastUneditedStory)
        return;
    const u8 first = kernel.options.alternativeRules ? 21 : 10;
    constexpr std::pair<u32, u8> kByte116[] = {{11, 9}, {12, 9}, {13, 8}, {14, 12}, {15, 12}};
    game.gear(0).byte116 = first;
    game.gear(1).byte116 = first;
    for (const auto& [gear, value] : kByte116)
        game.gear(gear).byte116 = value;
    game.gear(13).firstPart = 88;
    game.gear(7).thirdPart = 0;
    game.gear(15).secondPart = 40;
}

} // namespace

void resetBattleKernel(BattleKernel& kernel, const BattleSetupFields& setup, ByteSpan scene)
{
    // Copied out first, since the old kernel's members are gone after destroy_at. For the same
    // reason setup and scene must not refer into the kernel.
    KeptAcrossReset kept{kernel.links, kernel.party.requestExtra, kernel.party.startedByBattle, kernel.options};
    // A new kernel in the old one's place: a message window that was open goes with it.
    std::destroy_at(&kernel);
    // Built at the same address, so the owner's pointer to the kernel stays good.
    std::construct_at(&kernel);
    kernel.links = kept.links;
    kernel.links.growthTable = {};
    kernel.party.requestExtra = kept.requestExtra;
    kernel.party.startedByBattle = kept.startedByBattle;
    kernel.options = kept.options;
    kernel.setup = setup;
    kernel.enemyScripts.scriptBytes = scene;
    for (CombatantPlace& place : kernel.places)
        place.id = 0;
    for (PerformanceRecord& record : kernel.queue)
        record.performance = 0;
    for (PathRecord::Entry& entry : kernel.enemyScripts.path.entries)
        entry.position = 0;
}

void prepareBattleStart(BattleKernel& kernel)
{
    // editGameState dereferences the game state unchecked and relies on this test.
    if (kernel.failed() || !kernel.links.game)
        return;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        if (kernel.party.characters[s] == kNoCharacterHere)
            continue;
        // After the loop both name the last occupied slot, such as 2 when slots 0 and 2 are
        // filled.
        kernel.action.user = kernel.action.gearUser = static_cast<u8>(s);
        Combatant& member = kernel.combatants[s];
        kernel.savedCommandFlags[s] = member.commandFlags;
        adjustGearAgility(kernel, member);
    }
    editGameState(kernel);
}

} // namespace corvath
