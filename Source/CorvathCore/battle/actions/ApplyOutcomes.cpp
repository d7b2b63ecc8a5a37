// Committing what an action did: the record the show plays, the totals it shows over each fighter, and the
// amounts taken from and given to hit points, EP, gears and fuel; and what statuses take at a turn's end.
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/Places.h"
#include "battle/session/TurnHelpers.h"

#include <algorithm>
#include <optional>

namespace corvath {

namespace {

constexpr u8 kHudAmountsShown = 35;

// A guarded hit stands on the same side as a plain one, so the two add up instead of cancelling.
bool showsDamage(ShownKind kind)
{
    return kind == ShownKind::Damage || kind == ShownKind::GuardedDamage;
}

/// Nets a hit's amount against what is shown so far: damage and recovery cancel out.
template <typename Amount, typename Signed>
void addToShown(Amount& shown, ShownKind& kind, Amount amount, ActionOutcome code)
{
    // Shown damage of 30 followed by a recovery of 50 turns into a shown recovery of 20, and a
    // recovery of 10 would leave damage of 20. When both are equal the kind changes sides with a
    // total of 0.
    const bool recovery = code == ActionOutcome::HpRecovery;
    // The outcome's number is reused as the shown kind, so the damage and guarded values of both
    // enums have to match. Callers filter with countsInShownTotal first, which keeps other codes
    // out of the cast.
    const ShownKind same = recovery ? ShownKind::Recovery : static_cast<ShownKind>(code);
    const bool sameSide = recovery ? kind == ShownKind::Recovery : showsDamage(kind);
    const bool otherSide = recovery ? showsDamage(kind) : kind == ShownKind::Recovery;
    // The first kind on a side stays: a guarded hit after a plain one adds its amount but leaves
    // the kind as it was.
    if (sameSide) {
        shown = static_cast<Amount>(shown + amount);
    } else if (otherSide) {
        if (static_cast<Signed>(amount) < static_cast<Signed>(shown)) {
            shown = static_cast<Amount>(shown - amount);
        } else {
            kind = recovery ? ShownKind::Recovery : ShownKind::Damage;
            shown = static_cast<Amount>(amount - shown);
        }
    } else {
        kind = same;
        shown = amount;
    }
}

// Counters, status losses, EP and fuel are applied by applyAmount all the same, but they never
// enter the running total over a fighter.
bool countsInShownTotal(ActionOutcome code)
{
    return code == ActionOutcome::HpDamage || code == ActionOutcome::HpRecovery || code == ActionOutcome::Guarded;
}

// A fallen party member keeps the place held in battle, while a fighter outside the party slots
// gives it up at once.
void fall(BattleKernel& kernel, u32 i)
{
    kernel.combatants[i].status0 |= static_cast<u16>(StatusBit::Down);
    kernel.action.shownMask |= static_cast<u16>(1u << i);
    if (!isPartySlot(i))
        leavePlace(kernel, i);
}

// Damage goes to the rider on foot and to the gear otherwise, never to both. A wrecked gear puts
// Down on the gear and on the fighter, though the rider's own hit points stay as they were. The
// fighter counts as affected even when the amount is 0.
void applyDamage(BattleKernel& kernel, u32 i, u16 amount, u32 gearAmount)
{
    Combatant& c = kernel.combatants[i];
    if (!kernel.inGear(i)) {
        if (static_cast<s16>(c.hp) <= static_cast<s16>(amount)) {
            c.hp = 0;
            fall(kernel, i);
        } else {
            c.hp = static_cast<u16>(c.hp - amount);
        }
    } else if (static_cast<s32>(c.gearHp - gearAmount) < 1) {
        c.gearHp = 0;
        c.gearStatus |= static_cast<u16>(StatusBit::Down);
        fall(kernel, i);
    } else {
        c.gearHp -= gearAmount;
    }
    kernel.affected[i] = 1;
}

// Expects a present fighter who is not down, which applyAmounts checks. Each pool is held between
// 0 and its maximum, and an outcome without a case here, such as a miss, changes nothing.
void applyAmount(BattleKernel& kernel, u32 i, const PerformanceRecord& record)
{
    Combatant& c = kernel.combatants[i];
    const u16 amount = record.amounts[i];
    // Only gear hit points can take the 32-bit amount. A rider's hit points, EP and fuel use the
    // low 16 bits under either option.
    const u32 gearAmount = kernel.options.wholeAmounts ? record.wholeAmounts[i] : amount;
    // A recovery aimed at a fighter in a gear repairs the gear unless it comes from an item. The
    // same test makes an EP recovery do nothing for a rider when no item is behind it.
    const bool healsRider = !kernel.inGear(i) || kernel.itemRecovery;
    switch (record.outcomes[i]) {
    case ActionOutcome::HpDamage:
    case ActionOutcome::Guarded:
    case ActionOutcome::Countered:
    case ActionOutcome::StatusHpLoss: applyDamage(kernel, i, amount, gearAmount); break;
    case ActionOutcome::EpDamage:
    case ActionOutcome::StatusEpLoss: c.ep = c.ep <= amount ? 0 : static_cast<u16>(c.ep - amount); break;
    case ActionOutcome::HpRecovery:
        if (healsRider)
            c.hp = static_cast<u16>(std::min<u32>(c.hp + amount, c.maxHp));
        else
            c.gearHp = std::min<u64>(u64{c.gearHp} + gearAmount, c.gearMaxHp);
        kernel.affected[i] = 1;
        break;
    case ActionOutcome::EpRecovery:
        if (healsRider)
            c.ep = static_cast<u16>(std::min<u32>(c.ep + amount, c.maxEp));
        break;
    case ActionOutcome::FuelLoss:
        c.fuel = static_cast<s32>(c.fuel - amount) < 1 ? 0 : static_cast<u16>(c.fuel - amount);
        kernel.affected[i] = 1;
        break;
    case ActionOutcome::FuelGain:
        c.fuel = static_cast<u16>(std::min<u32>(c.fuel + amount, c.maxFuel));
        kernel.affected[i] = 1;
        break;
    default: break;
    }
}

// Hit points and EP fit 16 bits as shares of 16-bit maxima; fuel is wider and is cut down only
// where it is passed on.
struct TurnEndLosses {
    u16 hp = 0, ep = 0;
    u32 fuel = 0;
};

// Gives nothing when no condition holds, which differs from losses of 0: a poisoned fighter with a
// maximum of 19 still gets a result, with 19 / 20 = 0 hit points lost.
std::optional<TurnEndLosses> turnEndLosses(const BattleKernel& kernel, const Combatant& c)
{
    const bool alternative = kernel.options.alternativeRules;
    const bool poisoned = c.status0 & 0x0800;
    const bool drained = (c.status2 | c.gearStatus) & 0x0200;
    const bool leaking = c.gearStatus & 0x0080;
    const bool burning = alternative ? c.gearInnate2 != 0 && c.presence.has(Presence::InGear) : c.gearStatus2 & 0x8000;
    if (!poisoned && !drained && !leaking && !burning)
        return std::nullopt;
    TurnEndLosses losses;
    losses.hp = poisoned ? c.maxHp / 20 : 0;
    losses.ep = drained ? c.maxEp / 20 : 0;
    // About a fiftieth of the tank, rounded down twice: a maximum of 2500 gives 1250 / 25 = 50.
    // Leaking and burning together cost two shares.
    const u32 share = (c.maxFuel / 2) / 25;
    losses.fuel = leaking ? share : 0;
    if (burning) {
        losses.fuel += share;
        // The reductions work on the whole fuel loss, leak included, and only the first matching
        // bit counts. From 100, 0x0004 leaves 0, 0x0001 leaves 75 and 0x0002 leaves 50.
        if (alternative) {
            if (c.gearInnate2 & 0x0004)
                losses.fuel = 0;
            else if (c.gearInnate2 & 0x0001)
                losses.fuel -= losses.fuel / 4;
            else if (c.gearInnate2 & 0x0002)
                losses.fuel -= losses.fuel / 2;
        }
    }
    return losses;
}

// Borrows the first queue entry for a record with a single outcome, so the queue has to be
// finished with by then. It calls applyAmounts directly, which keeps these losses out of the shown
// totals.
void applyTurnEndLoss(BattleKernel& kernel, u32 s, ActionOutcome code, u32 loss)
{
    if (loss == 0)
        return;
    kernel.queueCount = 0;
    resetPerformanceRecord(kernel);
    PerformanceRecord& record = kernel.queue[0];
    record.outcomes[s] = code;
    record.amounts[s] = static_cast<u16>(loss);
    record.wholeAmounts[s] = loss;
    kernel.applyAmounts(0);
}

} // namespace

// The record is filled for all fighters before applyAmounts reads it back from the queue. Shown
// totals build up over successive commits until clearShownAmounts, and each record keeps a
// snapshot of them as they stood after its own hit.
void BattleKernel::commitOutcome(u32 index)
{
    if (failed() || index >= kActionQueueSize)
        return;
    PerformanceRecord& record = queue[index];
    for (u32 i = 0; i < kCombatantCount; ++i) {
        const u32 amount = action.amounts[i];
        const ActionOutcome code = action.outcomes[i];
        record.amounts[i] = static_cast<u16>(amount);
        record.wholeAmounts[i] = amount;
        record.outcomes[i] = code;
        if (countsInShownTotal(code)) {
            // Both widths are netted on their own because they can disagree past 16 bits. Damage
            // of 70000 is 4464 in the narrow total; a recovery of 5000 then shows as recovery of
            // 536 there, but as damage of 65000 in the wide one.
            addToShown<u16, s16>(shown.amounts[i], shown.kinds[i], static_cast<u16>(amount), code);
            addToShown<u32, s32>(shown.wholeAmounts[i], shown.wholeKinds[i], amount, code);
        }
        record.shownAmounts[i] = shown.amounts[i];
        record.shownKinds[i] = shown.kinds[i];
        record.shownWholeAmounts[i] = shown.wholeAmounts[i];
        record.shownWholeKinds[i] = shown.wholeKinds[i];
    }
    record.wholeAmountsFlag = options.wholeAmounts;
    applyAmounts(index);
    if (links.stage)
        links.stage->hudCommand(kHudAmountsShown, 0, 0);
}

void BattleKernel::applyAmounts(u32 index)
{
    if (failed() || index >= kActionQueueSize)
        return;
    const PerformanceRecord& record = queue[index];
    for (u32 i = 0; i < kCombatantCount; ++i) {
        if (!present[i])
            continue;
        // A fighter already down takes no amount, recovery included, so a revival has to clear the
        // Down bit before its recovery is applied.
        if (combatants[i].status0 & static_cast<u16>(StatusBit::Down))
            action.shownMask |= static_cast<u16>(1u << i);
        else
            applyAmount(*this, i, record);
    }
}

// With the kinds back at Nothing, the next amount starts a new total instead of being netted
// against an old one.
void BattleKernel::clearShownAmounts()
{
    shown.amounts.fill(0);
    shown.wholeAmounts.fill(0);
    shown.kinds.fill(ShownKind::Nothing);
    shown.wholeKinds.fill(ShownKind::Nothing);
}

void BattleKernel::applyTurnEndStatus(u32 s)
{
    if (failed() || s >= kCombatantCount || (combatants[s].status0 & static_cast<u16>(StatusBit::Down)))
        return;
    // All three losses are fixed before the first is applied. If the hit point loss fells the
    // fighter, applyAmounts skips the EP and fuel losses, yet the stage still receives all three
    // figures.
    const std::optional<TurnEndLosses> losses = turnEndLosses(*this, combatants[s]);
    if (!losses)
        return;
    applyTurnEndLoss(*this, s, ActionOutcome::StatusHpLoss, losses->hp);
    applyTurnEndLoss(*this, s, ActionOutcome::StatusEpLoss, losses->ep);
    applyTurnEndLoss(*this, s, ActionOutcome::FuelLoss, losses->fuel);
    const u32 fuel = options.wholeAmounts ? losses->fuel : losses->fuel & 0xFFFF;
    if (links.stage)
        links.stage->pushObjectWith(static_cast<u8>(s), {losses->hp, losses->ep, static_cast<s32>(fuel)});
}

} // namespace corvath
