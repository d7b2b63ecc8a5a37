// Choosing whom a command aims at: the cursor's step in a direction across the stage, and the target choice
// task of the command input.
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

constexpr u8 kNone = 255;
// Any one of these bits keeps a fighter off an ordinary list. `kDown` is among them, so the fallen
// are listed only under `Flag::Fallen`.
constexpr u16 kUntargetable = 0xC001;
constexpr u16 kDown = 0x8000;
// Compared with squared distances, so a target 4096 units away is already too far to be picked.
constexpr u32 kFarthest = 0xFFFFFF;

namespace Hud {
constexpr u8 TargetArrows = 10;
} // namespace Hud

namespace Flag {
constexpr u16 Fallen = 0x8000, Oneself = 0x4000, BothSides = 0x2000, Enemies = 0x1000, Group = 0x000F;
} // namespace Flag

/// The sector of the stage's angles, in 4096ths of a turn, that each direction covers.
bool inSector(u8 direction, s32 angle)
{
    // The four sectors meet without gap or overlap. Direction 2 straddles the half turn, where the
    // angle jumps from 2048 to -2048, and so needs two ranges. An angle of 600 belongs to
    // direction 3.
    switch (direction) {
    case 0: return angle >= -512 && angle <= 511;
    case 1: return angle >= -1536 && angle <= -513;
    case 2: return (angle >= -2048 && angle <= -1537) || (angle >= 1536 && angle <= 2048);
    case 3: return angle >= 512 && angle <= 1535;
    }
    return false;
}

// A placement packs two signed halves, x in the low one and z in the high one: 0xFF380064 is x
// 100, z -200.
s32 placementX(u32 placement)
{
    return static_cast<s16>(placement & 0xFFFF);
}
s32 placementZ(u32 placement)
{
    return static_cast<s16>(placement >> 16);
}

// A fighter in a gear is judged by the gear's status, not by his own.
u16 statusOf(const BattleKernel& kernel, u32 slot)
{
    return kernel.inGear(slot) ? kernel.combatants[slot].gearStatus : kernel.combatants[slot].status0;
}

// The list and the mask grow together; a full list drops the slot from both. The caller clears
// them before the first append.
void append(BattleKernel& kernel, u32 slot)
{
    TargetList& list = kernel.targets;
    if (list.count >= list.slots.size())
        return;
    list.slots[list.count++] = static_cast<u8>(slot);
    kernel.targetChoice.mask |= static_cast<u16>(1u << slot);
}

void listSide(BattleKernel& kernel, u32 first, u32 end)
{
    const TargetSelection& choice = kernel.targetChoice;
    for (u32 t = first; t < end; ++t) {
        if (!kernel.present[t] || kernel.places[t].hidden)
            continue;
        if ((choice.flags & Flag::Fallen) || !(statusOf(kernel, t) & kUntargetable))
            append(kernel, t);
    }
}

void listCandidates(BattleKernel& kernel)
{
    TargetSelection& choice = kernel.targetChoice;
    // List mode 1 goes before the side flags and asks `canTarget` about each enemy instead of
    // testing presence and status here.
    if (choice.listMode == 1) {
        for (u32 t = kFirstEnemySlot; t < kCombatantCount; ++t)
            if (kernel.canTarget(choice.actingSlot, t))
                append(kernel, t);
        return;
    }
    if (choice.flags & Flag::BothSides) {
        const bool enemyActs = !isPartySlot(choice.actingSlot);
        // The actor's own side is listed first. The cursor starts on the first entry, so it opens
        // on an ally when there is one to list.
        listSide(kernel, enemyActs ? kFirstEnemySlot : 0, enemyActs ? kCombatantCount : kPartySlotCount);
        listSide(kernel, enemyActs ? 0 : kFirstEnemySlot, enemyActs ? kPartySlotCount : kCombatantCount);
    } else if (choice.flags & Flag::Enemies) {
        listSide(kernel, kFirstEnemySlot, kCombatantCount);
    } else {
        listSide(kernel, 0, kPartySlotCount);
    }
}

/// Only the fallen stay on a list of the fallen, in slot order, and the last of them is chosen.
void keepTheFallen(BattleKernel& kernel)
{
    TargetSelection& choice = kernel.targetChoice;
    TargetList& list = kernel.targets;
    list.slots.fill(kNone);
    list.count = 0;
    // `append` builds the mask anew, so the old one is copied before it is cleared. With slots 1
    // and 4 fallen, the list becomes 1, 4 and the cursor rests on 4.
    const u16 mask = choice.mask;
    choice.mask = 0;
    for (u32 t = 0; t < kCombatantCount; ++t)
        if ((mask & 1u << t) && (statusOf(kernel, t) & kDown)) {
            append(kernel, t);
            choice.current = static_cast<u8>(t);
        }
}

TaskStep openTargetChoice(BattleKernel& kernel, CommandTask& task)
{
    TargetSelection& choice = kernel.targetChoice;
    kernel.targets.slots.fill(kNone);
    kernel.targets.count = 0;
    choice.mask = 0;
    choice.result = TargetSelection::Running;
    listCandidates(kernel);
    // The list was filled with `kNone`, so an empty one leaves the cursor on nobody and the choice
    // ends below.
    choice.current = kernel.targets.slots[0];
    choice.mask &= choice.flags & Flag::BothSides ? 0xFFFF : choice.flags & Flag::Enemies ? 0xFFF8 : 0x0007;
    if (choice.flags & Flag::Fallen) {
        choice.current = kNone;
        keepTheFallen(kernel);
    } else if (choice.flags & Flag::Oneself) {
        // With the list emptied, `targetInDirection` finds nowhere to go and the cursor stays on
        // the actor.
        choice.current = choice.actingSlot;
        choice.mask = combatantBit(kernel, choice.actingSlot);
        kernel.targets.slots.fill(kNone);
        kernel.targets.count = 0;
    }
    choice.highlighted = choice.mask;
    // Any other input code on the first running step counts as a change, which sends the arrows to
    // the stage.
    choice.lastInput = 0xFE;
    // Nobody to aim at ends the task at once and reads as cancelled.
    if (choice.current == kNone) {
        choice.chosen = 0;
        return TaskStep::Finished;
    }
    task.state = 1;
    return TaskStep::Wait;
}

u16 highlightedMask(const BattleKernel& kernel)
{
    const TargetSelection& choice = kernel.targetChoice;
    // Group 1 marks the whole mask, group 2 those in the mask who share the cursor's position, and
    // other values the cursor's fighter alone. The cursor must be on a valid slot, which
    // `runTargetSelection` checks first.
    switch (choice.flags & Flag::Group) {
    case 2: {
        u16 mask = 0;
        for (u32 t = 0; t < kCombatantCount; ++t)
            if ((choice.mask & 1u << t) && kernel.places[t].position == kernel.places[choice.current].position)
                mask |= static_cast<u16>(1u << t);
        return mask;
    }
    case 1: return choice.mask;
    default: return static_cast<u16>(1u << choice.current);
    }
}

// Bit d is set when a step in direction d would move the cursor: targets in directions 0 and 3
// give 9.
u8 arrows(BattleKernel& kernel)
{
    const u8 current = kernel.targetChoice.current;
    u8 bits = 0;
    for (u8 d = 0; d < 4; ++d)
        if (kernel.targetInDirection(current, d) != current)
            bits |= static_cast<u8>(1u << d);
    return bits;
}

} // namespace

u8 BattleKernel::targetInDirection(u8 current, u8 direction)
{
    if (current >= kCombatantCount) {
        // A cursor on nobody is a fault only when the list holds some other fighter it could have
        // been on.
        for (u32 i = 0; i < targets.slots.size(); ++i)
            if (targets.slots[i] != kNone && targets.slots[i] != current) {
                fail(RulesFault::CombatantOutOfRange);
                break;
            }
        return current;
    }
    u8 nearest = current;
    u32 best = kFarthest;
    for (const u8 entry : targets.slots) {
        if (entry == current || entry == kNone)
            continue;
        if (entry >= kCombatantCount) {
            fail(RulesFault::CombatantOutOfRange);
            return current;
        }
        const s32 dx = placementX(places[entry].placement) - placementX(places[current].placement);
        const s32 dy = placementZ(places[entry].placement) - placementZ(places[current].placement);
        // Without the arctangent table no entry qualifies, and the cursor stays where it is.
        if (!links.arctangent || !inSector(direction, ratan2(dy, dx, *links.arctangent)))
            continue;
        const u32 distance = static_cast<u32>(dx * dx + dy * dy);
        // Squared distances keep the order of the true ones without a root. On a tie the entry
        // earlier in the list wins.
        if (distance < best) {
            best = distance;
            nearest = entry;
        }
    }
    return nearest;
}

// Only the request is stored here; the candidates are gathered when the pushed task runs with
// state 0.
void BattleKernel::startTargetSelection(u16 flags, u8 actingSlot, u8 listMode)
{
    targetChoice.flags = flags;
    targetChoice.actingSlot = actingSlot;
    targetChoice.listMode = listMode;
    pushTask(*this, TaskKind::TargetChoice);
}

TaskStep runTargetSelection(BattleKernel& kernel, CommandTask& task)
{
    if (task.state == 0)
        return openTargetChoice(kernel, task);
    TargetSelection& choice = kernel.targetChoice;
    if (choice.current >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return TaskStep::Wait;
    }
    // Marked before the input is read, so confirming takes the fighters shown on this step, and a
    // moved cursor is marked on the next.
    choice.highlighted = highlightedMask(kernel);
    if (BattleStage* stage = kernel.links.stage) {
        stage->markSlots(choice.highlighted);
        stage->frameSlots(choice.highlighted);
    }
    const u8 code = kernel.input.inputCode;
    if (code <= MenuInput::Up) {
        const u8 t = kernel.targetInDirection(choice.current, code);
        // The list can hold slots that the flags took out of the mask, so the mask has the last
        // word on a move.
        if (t < 16 && (choice.mask & 1u << t))
            choice.current = t;
    } else if (code == MenuInput::Circle) {
        choice.result = TargetSelection::Confirmed;
        choice.mask = choice.highlighted;
    } else if (code == MenuInput::Cross) {
        choice.result = TargetSelection::Cancelled;
    }
    // Sent after the cursor has moved, so the arrows belong to its new slot; a held button does
    // not send them again.
    if (code != choice.lastInput) {
        if (kernel.links.stage)
            kernel.links.stage->hudCommand(Hud::TargetArrows, choice.actingSlot, arrows(kernel));
        choice.lastInput = code;
    }
    if (choice.result == TargetSelection::Running)
        return TaskStep::Wait;
    // Cancelled, 1, becomes 0 and Confirmed, 2, becomes 1.
    choice.chosen = static_cast<u8>(choice.result - 1);
    return TaskStep::Finished;
}

} // namespace corvath
