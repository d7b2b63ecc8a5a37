/*
 * Drives a fighter's turn as a resumable state machine: `beginTurn` sets it up, then `stepTurn`
 * hands an input code to `runTurnSteps`, which chains steps until one ends the frame or the rules
 * fail. Shared waits for a message, the stage or the scripts are steps called through a small
 * return stack in `kernel.turn`, so they can pop back to different places. Between turns
 * `tickTurnCounters` counts fighters down to ready, and `pickNextActor` stores the chosen slot
 * plus one, which `beginTurn` turns back into a plain slot. The last step rearms that fighter and
 * sets `turnFinished`, which lets the counters run again.
 */
#include "battle/session/TurnMachine.h"

#include "battle/actions/StatusEffects.h"
#include "battle/enemyscript/EnemyRequests.h"
#include "battle/enemyscript/EnemyScript.h"
#include "battle/events/ScriptMachine.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/StepWatch.h"
#include "battle/session/TurnHelpers.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

using Step = TurnStep;

// The union of `kStopStatus` and `kStillStatus`, both tested in `status0`.
constexpr u16 kCannotActStatus = 0x2080;
// Belongs to `status2`; the same value tested in `status0` is `kSlowStatus`, so the word matters
// as much as the bit.
constexpr u16 kHeldStatus2 = 0x1000;
constexpr u16 kActsByHimselfStatus2 = 0x2000;
constexpr u16 kHasteBit = 0x8000;
constexpr u16 kSlowStatus = 0x1000;
constexpr u16 kStopStatus = 0x2000;
constexpr u16 kStillStatus = 0x0080;
constexpr u16 kGearStopStatus = 0x0400;
constexpr u8 kNameNotShownFlag = 0x04;
// The step counts 3, 2, 1, 0 and opens the wait on its fourth run, not its third.
constexpr u8 kMessageFrames = 3;
// Without input the message closes on the 59th run of `MessageShown`.
constexpr u8 kMessageHold = 59;

namespace Hud {
constexpr u8 ActorShown = 3, PartyTurn = 37;
} // namespace Hud

/// The HUD's controls that a turn uses.
namespace Control {
constexpr u8 Message = 0, MessageWait = 1, Refresh = 2, NextActor = 3, TurnEnd = 4;
} // namespace Control

// Without a stage the control is dropped and the answer is 0, so the steps can call this
// unconditionally.
s32 hudControl(BattleKernel& kernel, u8 kind, s32 value = 0)
{
    return kernel.links.stage ? kernel.links.stage->hudControl(kind, value) : 0;
}

bool cannotAct(const Combatant& c)
{
    return (c.status0 & kCannotActStatus) || (c.status2 & kHeldStatus2);
}

/// A message waits to be shown, and none of its targets has fallen.
bool messageToShow(const BattleKernel& kernel)
{
    return kernel.action.messageCode != 0 && (kernel.action.targetMask & kernel.action.shownMask) == 0;
}

bool isEventBattle(const BattleKernel& kernel)
{
    return kernel.party.eventBattle != 0;
}

// With `kTurnReturnDepth` steps already waiting, the rules fail and nothing is written;
// `runTurnSteps` stops at its next look at `failed()`.
void push(BattleKernel& kernel, Step resume)
{
    TurnSteps& turn = kernel.turn;
    if (turn.depth >= kTurnReturnDepth) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return;
    }
    turn.returnStack[turn.depth++] = resume;
}

/// Goes to `next` and comes back to `resume` when it pops.
void call(BattleKernel& kernel, Step resume, Step next)
{
    push(kernel, resume);
    kernel.turn.state = next;
}

// The step that was pushed last becomes the current one. An empty stack fails the rules and leaves
// the state as it is.
void pop(BattleKernel& kernel)
{
    TurnSteps& turn = kernel.turn;
    if (turn.depth == 0) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return;
    }
    turn.state = turn.returnStack[--turn.depth];
}

// The message goes to the HUD at once; the countdown, the hold and the pop that leads to `resume`
// then run as steps of their own.
void showMessageThen(BattleKernel& kernel, Step resume)
{
    hudControl(kernel, Control::Message, kernel.action.messageCode);
    kernel.turn.countdown = kMessageFrames;
    call(kernel, resume, Step::MessageCountdown);
}

/// A script point of the turn: an event battle's scripts run there until they end their run.
void scriptPoint(BattleKernel& kernel, Step resume)
{
    if (isEventBattle(kernel)) {
        kernel.startScriptRun();
        call(kernel, resume, Step::AwaitScripts);
    } else {
        kernel.turn.state = resume;
    }
}

void copyAffected(BattleKernel& kernel)
{
    for (u32 s = 0; s < kPartySlotCount; ++s)
        kernel.turn.affectedCopy[s] = kernel.affected[s];
}

// Runs before the fighter acts: `StartReactions` reads the target mask to see whom the action
// reached, and `AwaitReaction` takes a set `inputBlocked` as the end of a show, so leftovers would
// mislead both.
void clearActionRegisters(BattleKernel& kernel)
{
    kernel.action.targetMask = 0;
    kernel.action.actionCode = 0;
    kernel.input.inputBlocked = 0;
}

// Picks the first step for a party member. One who cannot act goes to `AfterAction`, past
// `PartyActed`, so the script point and the reaction loop still run but `headerWord` does not
// count the turn.
void beginPartyTurn(BattleKernel& kernel, u8 slot)
{
    TurnSteps& turn = kernel.turn;
    kernel.enemyScripts.hitThisTurn.fill(0);
    turn.partyTurn = 1;
    hudCommand(kernel, Hud::PartyTurn, slot, 1);
    const Combatant& member = kernel.combatants[slot];
    if (cannotAct(member)) {
        if (messageToShow(kernel)) {
            hudControl(kernel, Control::Message, kernel.action.messageCode);
            turn.countdown = kMessageFrames;
            push(kernel, Step::AfterAction);
            turn.state = Step::MessageCountdown;
        } else {
            turn.state = Step::AfterAction;
        }
        return;
    }
    if (member.status2 & kActsByHimselfStatus2)
        startAutoAction(kernel, slot);
    else
        startCommandInput(kernel, slot);
    // With no task queued there is no input to wait for, and the turn goes on as if the member had
    // acted.
    turn.state = kernel.input.taskCount != 0 ? Step::CommandTasks : Step::PartyActed;
}

/// At the turn's start the enemy's script decides what it does; its requests are carried out in step 22.
void beginEnemyTurn(BattleKernel& kernel, u8 slot)
{
    TurnSteps& turn = kernel.turn;
    // A nonzero start argument keeps the queue as it stands and runs no script, yet the requests
    // are still carried out below unless the enemy cannot act.
    if (turn.startArgument == 0) {
        openActionQueue(kernel, slot);
        runEnemyTurnScript(kernel, slot);
    }
    const CombatantPlace& place = kernel.places[slot];
    if (turn.startArgument == 0 && !place.hidden && !(place.enemyFlag & kNameNotShownFlag) && kernel.links.stage)
        kernel.links.stage->showMessage(static_cast<u8>(place.id + 1));
    // By now the script may have filled the queue, but `StartRequests` is bypassed, so an enemy
    // that cannot act performs none of it.
    if (cannotAct(kernel.combatants[slot])) {
        hudControl(kernel, Control::Refresh);
        call(kernel, Step::EnemyScriptPoint, Step::OneFrame);
        return;
    }
    // Must be set before `StartRequests`, which compares it with the actor to tell an enemy's own
    // turn from a reaction.
    turn.actingEnemy = slot;
    call(kernel, Step::EnemyActed, Step::StartRequests);
}

/// From the reaction loop's index on, the first enemy that the action reached whose reaction script carried
/// out requests.
bool findReaction(BattleKernel& kernel, u8 actor)
{
    TurnSteps& turn = kernel.turn;
    // The index lives in the turn's registers because a reaction plays over several frames;
    // `NextReaction` moves it past the enemy found here before the search resumes.
    for (; turn.enemyIndex < kEnemySlotCount; ++turn.enemyIndex) {
        const u32 k = turn.enemyIndex;
        const u8 enemy = static_cast<u8>(kFirstEnemySlot + k);
        if (!kernel.enemyScripts.hitThisTurn[k] || !kernel.present[enemy] || !kernel.enemyScripts.hasEntry2[k])
            continue;
        prepareReactionVariables(kernel, actor, enemy);
        openActionQueue(kernel, enemy);
        runEnemyReactionScript(kernel, enemy);
        if (kernel.failed())
            return false;
        // An empty queue means the script asked for nothing, and the search moves on to the next
        // enemy.
        if (kernel.queueCount != 0) {
            turn.actingEnemy = enemy;
            return true;
        }
    }
    return false;
}

// `CopyAffected` has already saved the bytes cleared here, so the copy in `StandingAgain` starts
// from a fresh set. Once a side has fallen and `endCode` is set, the turn-end status is not
// applied.
void endOfTurnStatus(BattleKernel& kernel, u8 actor)
{
    for (u32 s = 0; s < kPartySlotCount; ++s)
        kernel.affected[s] = 0;
    updateStandingMask(kernel);
    if (kernel.endCode == 0)
        kernel.applyTurnEndStatus(actor);
}

// Rearming comes first because it rewrites the counters of members brought back, and the search
// for the next actor below has to see the new values. It also has to follow `CopyAffected`, which
// would overwrite the bytes it sets.
void showNextActor(BattleKernel& kernel, u8 actor)
{
    kernel.rearmFlaggedMembers();
    kernel.turn.partyTurn = 0;
    hudCommand(kernel, Hud::PartyTurn, actor, 0);
    for (u32 s = 0; s < kCombatantCount; ++s)
        kernel.chooseFirstTarget(s);
    hudControl(kernel, Control::NextActor, lowestTurnCounter(kernel, actor).combatant);
}

/// One step; true when the frame is over.
bool runStep(BattleKernel& kernel, u8 inputCode, bool& over)
{
    TurnSteps& turn = kernel.turn;
    const u8 actor = kernel.clock.currentActor;
    if (kernel.links.watch)
        kernel.links.watch->turnStep(turn.state);
    switch (turn.state) {
    case Step::CommandTasks:
        if (stepCommandInput(kernel, inputCode))
            return true;
        turn.state = Step::PartyActed;
        return false;
    case Step::PartyActed:
        if (turn.turnBegan == 1 && kernel.links.game)
            ++kernel.links.game->headerWord;
        hudCommand(kernel, Hud::ActorShown, actor);
        if (kernel.links.stage)
            kernel.links.stage->markSlots(0);
        if (messageToShow(kernel))
            showMessageThen(kernel, Step::AfterAction);
        else
            turn.state = Step::AfterAction;
        return false;
    case Step::AfterAction:
        hudControl(kernel, Control::Refresh);
        call(kernel, Step::ActionScriptPoint, Step::OneFrame);
        return false;
    case Step::ActionScriptPoint: scriptPoint(kernel, Step::StartReactions); return false;
    case Step::StartReactions:
        // Adds to the flags without clearing them, so enemies flagged earlier in the turn stay
        // flagged. A target mask of 0x28, slots 3 and 5, sets entries 0 and 2.
        for (u32 k = 0; k < kernel.enemyScripts.hitThisTurn.size(); ++k)
            if (kernel.action.targetMask & 1u << (kFirstEnemySlot + k))
                kernel.enemyScripts.hitThisTurn[k] = 1;
        turn.enemyIndex = 0;
        turn.state = Step::FindReaction;
        return false;
    case Step::FindReaction:
        if (findReaction(kernel, actor)) {
            // `AwaitReaction` waits for this to become 1; a value left from the action would let
            // it pass before the reaction has been shown.
            kernel.input.inputBlocked = 0;
            call(kernel, Step::ReactionScriptPoint, Step::StartRequests);
        } else {
            turn.state = Step::CopyAffected;
        }
        return false;
    case Step::ReactionScriptPoint: scriptPoint(kernel, Step::NextReaction); return false;
    case Step::NextReaction:
        ++turn.enemyIndex;
        turn.state = Step::FindReaction;
        return false;
    case Step::EnemyActed:
        hudControl(kernel, Control::Refresh);
        call(kernel, Step::EnemyMessage, Step::OneFrame);
        return false;
    case Step::EnemyMessage:
        if (messageToShow(kernel))
            showMessageThen(kernel, Step::EnemyAfterMessage);
        else
            turn.state = Step::EnemyAfterMessage;
        return false;
    case Step::EnemyAfterMessage:
        hudControl(kernel, Control::Refresh);
        call(kernel, Step::EnemyScriptPoint, Step::OneFrame);
        return false;
    case Step::EnemyScriptPoint: scriptPoint(kernel, Step::CopyAffected); return false;
    case Step::CopyAffected:
        copyAffected(kernel);
        turn.state = Step::ShowNextActor;
        return true;
    case Step::ShowNextActor:
        showNextActor(kernel, actor);
        call(kernel, Step::TurnEndStatus, Step::AwaitShow);
        return false;
    case Step::TurnEndStatus:
        endOfTurnStatus(kernel, actor);
        call(kernel, Step::StandingAgain, Step::AwaitShow);
        return false;
    case Step::StandingAgain:
        updateStandingMask(kernel);
        copyAffected(kernel);
        turn.state = Step::CloseTurn;
        return true;
    case Step::CloseTurn:
        hudControl(kernel, Control::TurnEnd);
        call(kernel, Step::Rearm, Step::AwaitShow);
        return false;
    case Step::Rearm:
        // The actor is rearmed before `turnFinished` goes up, since that flag lets
        // `tickTurnCounters` run and his old counter and ready mark must be gone by then.
        kernel.rearmActor();
        kernel.clock.turnFinished = 1;
        turn.state = Step::Idle;
        kernel.input.turnRunning = 0;
        over = true;
        return true;
    case Step::MessageCountdown:
        if (turn.countdown == 0) {
            hudControl(kernel, Control::MessageWait, 1);
            kernel.input.inputBlocked = 0;
            turn.countdown = kMessageHold;
            turn.state = Step::MessageShown;
        } else {
            --turn.countdown;
        }
        return true;
    case Step::MessageShown:
        // Any input ends the hold at once, without touching the countdown.
        if (inputCode == MenuInput::None && --turn.countdown != 0)
            return true;
        kernel.input.inputBlocked = 1;
        hudControl(kernel, Control::MessageWait, 0);
        turn.state = Step::MessagePop;
        return true;
    case Step::MessagePop:
    // The pop is a step of its own because the step before it ended the frame; the resumed step
    // therefore starts in a later frame.
    case Step::OneFramePop: pop(kernel); return false;
    case Step::StartRequests:
        // A reaction's requests were carried out as it was found; an enemy's own turn carries out its turn's.
        if (turn.actingEnemy == actor)
            performTurnRequests(kernel, actor);
        turn.state = Step::ShowRequests;
        return true;
    case Step::ShowRequests:
        // The enemy plays its records where it stands; the show blocks the input once it is done with them.
        announceNextActor(kernel, turn.actingEnemy);
        call(kernel, Step::FinishRequests, Step::AwaitShow);
        return false;
    case Step::FinishRequests:
        // A change the requests left pending was the show's to play; the next turn may start.
        kernel.clock.enemyRequestWord = 0;
        turn.state = Step::AwaitReaction;
        return false;
    case Step::AwaitReaction:
        if (kernel.input.inputBlocked != 1)
            return true;
        pop(kernel);
        return false;
    case Step::AwaitScripts:
        if (runBattleScripts(kernel))
            return true;
        pop(kernel);
        return false;
    case Step::OneFrame: turn.state = Step::OneFramePop; return true;
    case Step::AwaitShow:
        if (kernel.isStageBusy())
            return true;
        pop(kernel);
        return false;
    case Step::Idle: break;
    }
    over = true;
    return true;
}

} // namespace

// Expects `currentActor` as slot plus one, with 0 for nobody ready. In that case the registers are
// reset but `turnRunning` is not raised.
void beginTurn(BattleKernel& kernel, u8 startArgument)
{
    TurnSteps& turn = kernel.turn;
    turn.state = Step::Idle;
    turn.depth = 0;
    turn.enemyIndex = 0;
    turn.startArgument = startArgument;
    turn.turnBegan = 1;
    kernel.action.messageCode = 0;
    if (kernel.clock.currentActor == 0)
        return;
    kernel.clearShownAmounts();
    for (u32 s = 0; s < kPartySlotCount; ++s)
        kernel.affected[s] = 0;
    kernel.clock.turnFinished = 0;
    // From here to the end of the turn `currentActor` is the plain slot: 4 becomes 3, the first
    // enemy. `runStep` and `rearmActor` rely on that form.
    const u8 slot = --kernel.clock.currentActor;
    if (slot >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return;
    }
    clearActionRegisters(kernel);
    // Comes before the check of who can act, so the turn is judged by the statuses as this tick
    // leaves them.
    tickStatusCountdowns(kernel, slot);
    kernel.input.turnRunning = 1;
    if (isPartySlot(slot)) {
        beginPartyTurn(kernel, slot);
        // Command input waits for the next `stepTurn`, so it gets that frame's input code and not
        // the stored one used below.
        if (turn.state == Step::CommandTasks)
            return;
    } else {
        beginEnemyTurn(kernel, slot);
    }
    if (runTurnSteps(kernel, kernel.input.inputCode) == TurnAnswer::Over)
        kernel.input.turnRunning = 0;
}

// A step that returns false hands over to the next within the same frame. A failure of the rules
// ends the loop and answers `Over`, so callers do not wait on a broken turn.
TurnAnswer runTurnSteps(BattleKernel& kernel, u8 inputCode)
{
    bool over = false;
    while (!kernel.failed()) {
        if (runStep(kernel, inputCode, over))
            return over ? TurnAnswer::Over : TurnAnswer::Busy;
    }
    return TurnAnswer::Over;
}

// False means there is nothing more to step: no turn runs, it has just ended, or the rules have
// failed.
bool BattleKernel::stepTurn(u8 inputCode)
{
    if (input.turnRunning != 1 || failed())
        return false;
    input.inputCode = inputCode;
    return runTurnSteps(*this, inputCode) == TurnAnswer::Busy;
}

void BattleKernel::pickNextActor()
{
    // A forced actor is also slot plus one. It is used once, overrides the ready marks and leaves
    // `startIndex` where it was.
    if (const u8 forced = clock.forcedNextActor; forced != 0) {
        if (forced > kCombatantCount) {
            fail(RulesFault::CombatantOutOfRange);
            return;
        }
        clock.currentActor = forced;
        clock.ready[forced - 1] = 1;
        clock.counters[forced - 1] = 0;
        clock.forcedNextActor = 0;
        return;
    }
    clock.currentActor = 0;
    // The search begins after the place chosen last time, so fighters who are ready together take
    // turns instead of the first in the order winning each time. With 11 places and a start of 9
    // it looks at 9, 10, 0, 1 and so on.
    for (u32 step = 0; step < kCombatantCount; ++step) {
        const u32 at = (clock.startIndex + step) % kCombatantCount;
        const u8 slot = clock.randomOrder[at];
        if (slot < kCombatantCount && clock.ready[slot] == 1) {
            clock.currentActor = static_cast<u8>(slot + 1);
            clock.startIndex = static_cast<u8>((at + 1) % kCombatantCount);
            return;
        }
    }
}

void BattleKernel::tickTurnCounters()
{
    if (clock.turnFinished != 1)
        return;
    for (u32 slot = 0; slot < kCombatantCount; ++slot) {
        // Skips those already ready, and those marked 0xFF too, whose counters stay untouched.
        if (!present[slot] || clock.ready[slot] != 0)
            continue;
        Combatant& c = combatants[slot];
        // Under the alternative rules a gear's haste is the bit of its innate word, where the booster lives.
        const bool haste = ((c.status5 | c.innate5) & kHasteBit) ||
                           (options.alternativeRules && inGear(slot) && (c.gearInnate2 & kHasteBit));
        const u8 step = haste ? 2 : 1;
        // Tested before the stop, so a slowed fighter's stop countdown also moves on every second
        // tick. From a mark of 0 the first tick is skipped and the second counts.
        if (c.status0 & kSlowStatus) {
            const bool counts = clock.alternateTicks[slot] & 1;
            clock.alternateTicks[slot] ^= 1;
            if (!counts)
                continue;
        }
        // A stop holds the turn counter and runs its own countdown, which haste shortens as well:
        // 5 goes to 3, 1 and 0 in steps of 2. The turn counter moves again on the tick after the
        // stop ends.
        if (c.status0 & kStopStatus) {
            u8& countdown = c.statusCountdown[0];
            countdown = countdown > step ? static_cast<u8>(countdown - step) : 0;
            if (countdown == 0) {
                c.status0 &= ~kStopStatus;
                if (options.gearStopEnds)
                    c.gearStatus &= ~kGearStopStatus;
            }
            continue;
        }
        if ((c.status0 & kStillStatus) || (c.status2 & kHeldStatus2))
            continue;
        u16& counter = clock.counters[slot];
        counter = static_cast<u16>(counter - step);
        // Read as signed because the subtraction can wrap: 0 less 1 is 0xFFFF, which counts as -1
        // and makes the fighter ready. From 5, single steps take four ticks and double steps two.
        if (static_cast<s16>(counter) <= 1) {
            counter = 0;
            clock.ready[slot] = 1;
        }
    }
}

// Needs `currentActor` as a plain slot. A ready mark of 0xFF is kept, so such a fighter gets a new
// counter but is still not picked.
void BattleKernel::rearmActor()
{
    const u8 slot = clock.currentActor;
    if (slot >= kCombatantCount)
        return;
    if (clock.ready[slot] != 0xFF)
        clock.ready[slot] = 0;
    const u16 counter = static_cast<u8>(turnDelay(slot));
    clock.counters[slot] = counter;
    clock.armedCounters[slot] = counter;
}

// Gives a member brought back the full delay he was last armed with. No new delay is worked out,
// so no random number is drawn and the action registers stay as they are.
void BattleKernel::rearmFlaggedMembers()
{
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        if (!(action.revivedMask & 1u << s))
            continue;
        clock.ready[s] = 0;
        clock.counters[s] = clock.armedCounters[s];
        turn.affectedCopy[s] = 1;
    }
    action.revivedMask &= ~0x0007;
}

} // namespace corvath
