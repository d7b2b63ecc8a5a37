#include "battle/session/AutoAction.h"

#include "battle/session/BattleKernel.h"
#include "battle/session/TurnHelpers.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

constexpr u16 kNoGearCall = 0x0100;
constexpr u16 kNoVidiz = 0x0020;
constexpr u32 kGearCallCommand = 7;
constexpr u8 kGuardsByHimself = 8;
constexpr u8 kLastCharacter = 10;

/// The Vidizes a character may cast by himself: how many there are, and which of them (bit 15 - k for k).
struct AutoVidizes {
    u8 count;
    u16 mask;
};
constexpr AutoVidizes kAutoVidizes[] = {
    {2, 0xC000}, {4, 0xF000}, {11, 0xBFE0}, {10, 0xC3C0}, {10, 0xDF80}, {4, 0x1000},
    {4, 0xF000}, {3, 0xE000}, {2, 0xC000},  {11, 0xBFE0}, {4, 0xF000},
};

using Mode = CommandInputState::AutoActionMode;

/// On foot only: the gear call, then a Vidiz, then the guard of the one who never attacks by himself.
/// Answers whether the choice is made; a fault leaves it unmade.
bool chooseOnFoot(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    const Combatant& member = kernel.combatants[slot];
    if (kernel.rollPercent() <= 9 && !(member.commandFlags & kNoGearCall) &&
        input.commandWords[slot][kGearCallCommand] == 0) {
        input.autoActionMode = Mode::GearCall;
        return true;
    }
    if (member.character > kLastCharacter) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return true;
    }
    if (kernel.rollPercent() <= 24 && !(member.commandFlags & kNoVidiz)) {
        input.autoActionMode = Mode::Vidiz;
        const AutoVidizes& allowed = kAutoVidizes[member.character];
        const u32 k = static_cast<u32>(kernel.draw()) % allowed.count;
        const u16 bit = static_cast<u16>(0x8000u >> k);
        const u16 learned = kernel.links.game ? kernel.links.game->sideRecord(member.character).learnedMasks[1] : 0;
        if ((allowed.mask & bit) && (learned & bit)) {
            input.autoActionChoice = static_cast<u8>(k);
            return true;
        }
    }
    if (member.character == kGuardsByHimself) {
        input.autoActionMode = Mode::Guard;
        input.autoActionChoice = 0;
        return true;
    }
    return false;
}

void chooseAttack(BattleKernel& kernel)
{
    CommandInputState& input = kernel.input;
    input.autoActionMode = Mode::Attack;
    if (kernel.rollPercent() < 80)
        input.autoActionChoice = kernel.rollPercent() < 60 ? 0 : 1;
    else
        input.autoActionChoice = 2;
}

/// Draws among those the member can aim at until the draw lands on one who is not himself.
bool chooseTarget(BattleKernel& kernel, u32 slot)
{
    std::array<u8, kCombatantCount> listed;
    listed.fill(255);
    u32 count = 0;
    bool another = false;
    for (u32 t = 0; t < kCombatantCount; ++t)
        if (kernel.canTarget(slot, t)) {
            listed[count++] = static_cast<u8>(t);
            another = another || t != slot;
        }
    if (!another) {
        kernel.fail(RulesFault::NoAutomaticTarget);
        return false;
    }
    u8 taken;
    do {
        taken = listed[kernel.randomInRange(0, kCombatantCount - 1)];
        kernel.input.autoActionTarget = taken;
    } while (taken == 255 || taken == slot);
    return true;
}

} // namespace

bool chooseAutoAction(BattleKernel& kernel, u32 slot)
{
    if (kernel.failed())
        return false;
    CommandInputState& input = kernel.input;
    input.targetLocked = 1;
    input.actionDone = 0;
    clearGuard(kernel, slot);
    const bool onFoot = !kernel.combatants[slot].presence.has(Presence::InGear);
    if (!(onFoot && chooseOnFoot(kernel, slot)))
        chooseAttack(kernel);
    if (kernel.failed())
        return false;
    if (input.autoActionMode == Mode::Attack || input.autoActionMode == Mode::Vidiz)
        return chooseTarget(kernel, slot);
    return true;
}

} // namespace corvath
