// The show's routine machine: the two stacks, pushing, the table of the 30 routine kinds, the entry operations
// and the root routine with the small waits that every other routine uses.
#include "battleview/BattleMachine.h"
#include "battleview/objects/RulesReads.h"

namespace corvath {

namespace {

constexpr const char* kNoRoom = "the show's routines nest past their room";

using RoutineStep = ShowStepResult (BattleShow::*)(ShowRoutineFrame&);

/// Indexed by `ShowRoutineKind`.
constexpr std::array<RoutineStep, kShowRoutineKinds> kRoutines{
    &BattleShow::root,
    &BattleShow::playback,
    &BattleShow::recordPerformance,
    &BattleShow::recordStep,
    &BattleShow::playbackRecord,
    &BattleShow::waitReaction,
    &BattleShow::collapse,
    &BattleShow::waitStances,
    &BattleShow::turnShow,
    &BattleShow::prepareNextTurnStep,
    &BattleShow::settleStep,
    &BattleShow::awaitImages,
    &BattleShow::waitPending,
    &BattleShow::loadAttackFile,
    &BattleShow::waitObjects,
    &BattleShow::playbackStart,
    &BattleShow::hitNumbersStep,
    &BattleShow::returnToStancesStep,
    &BattleShow::endBattleStep,
    &BattleShow::recordSpecial,
    &BattleShow::queuedAnimation,
    &BattleShow::loadEffectFile,
    &BattleShow::partyFormSequence,
    &BattleShow::refreshPartyGears,
    &BattleShow::effectForPerformer,
    &BattleShow::changeFormStep,
    &BattleShow::settleAndLoadBank,
    &BattleShow::eventAttack,
    &BattleShow::eventAllAttack,
    &BattleShow::voiceSet,
};

// Compares addresses, not contents, as two frames may hold equal values. The count test keeps an
// empty stack from being indexed at -1.
bool isTopOf(const ShowRoutineStack& stack, const ShowRoutineFrame& frame)
{
    return stack.count != 0 && &stack.frames[static_cast<size_t>(stack.count - 1)] == &frame;
}

} // namespace

BattleShow::BattleShow()
{
    collapseSlots.fill(kNoSlot);
}

// `waypointIndex` starts at 1, so entry 0 of the route is not walked to. `animationDone` starts
// true so that a performer acting where it stands need not wait for an animation to end.
void BattleShow::restartPlaybackState()
{
    playbackActive = false;
    walkMode = WalkMode::None;
    waypointIndex = 1;
    pendingSteps = 0;
    lastDistance = 0;
    animationDone = true;
    arrivalCode = 0;
    objectRecordStarted = false;
}

void BattleShow::reset()
{
    // Dropping the count is enough to empty a stack: a push writes the whole frame, so old
    // contents are not seen again.
    mainStack.count = 0;
    requestStack.count = 0;
    restartPlaybackState();
    playbackPerformer = playbackTarget = recordPerformer = nullptr;
    collapseSlots.fill(kNoSlot);
    // The show can be reset before it has a machine, so the pointer is tested here.
    if (machine)
        machine->slots.selectedObject = nullptr;
    attackFile.reset();
    pendingAttackFile.reset();
    retiredAttackFiles.clear();
    attackFileReady = false;
    attackFileSlot = kNoSlot;
    attackEffectsRegistered = false;
    eventObjects = nullptr;
    eventSoundSetActive = false;
    eventSprites = {};
    eventSpriteIds = {};
    eventObjectFiles.clear();
    voiceSetFile.clear();
    voiceId = 0;
}

void BattleShow::latchError(StopCode code, std::string message)
{
    machine->latchFirstError(code, std::move(message));
}

// The routines ask this after calls that may latch an error, and `runRoutines` asks it before each
// step.
bool BattleShow::hasStopped() const
{
    return machine->stopCode() != StopCode::None;
}

// Runs the top frame until the stack is empty (true) or a step yields (false), in which case the
// frames stay for the next call. A latched error drops every frame and also returns true, so true
// doesn't mean the routines finished their work.
bool BattleShow::runRoutines(ShowRoutineStack& stack)
{
    while (stack.count != 0) {
        if (hasStopped()) {
            stack.count = 0;
            return true;
        }
        switch (runShowStep(stack.frames[static_cast<size_t>(stack.count - 1)])) {
        // Pops whatever is on top. A step that has pushed must therefore return `Pushed`; with
        // `Done` the new frame would be removed in place of its caller.
        case ShowStepResult::Done: --stack.count; break;
        case ShowStepResult::Yield: return false;
        case ShowStepResult::Pushed:
        case ShowStepResult::Again: break;
        }
    }
    return true;
}

// An empty main stack is seeded with a cleared frame, whose kind 0 is `root` in the table. A stack
// left by a yield is continued instead.
bool BattleShow::runMainRoutines()
{
    if (mainStack.count == 0)
        mainStack.frames[0] = {}, mainStack.count = 1;
    return runRoutines(mainStack);
}

bool BattleShow::runRequestRoutines()
{
    return runRoutines(requestStack);
}

// Returning `Done` for an unknown kind or a missing kernel pops the frame, so the stack drains
// rather than looping.
ShowStepResult BattleShow::runShowStep(ShowRoutineFrame& frame)
{
    // Without the rules' kernel there is no battle to show.
    if (frame.kind >= kShowRoutineKinds || !machine->kernel)
        return ShowStepResult::Done;
    return (this->*kRoutines[frame.kind])(frame);
}

// The caller must be the top of its stack: a frame that isn't the top of the main stack is taken
// to belong to the request stack. `newState` is where the caller resumes once the pushed routine
// has ended, and it is stored even if there is no room.
bool BattleShow::pushShowRoutine(ShowRoutineFrame& caller, u8 newState, ShowRoutineKind kind, s32 argA, s32 argB)
{
    caller.state = newState;
    ShowRoutineStack& stack = isTopOf(mainStack, caller) ? mainStack : requestStack;
    if (stack.count >= ShowRoutineStack::kDepth) {
        latchError(StopCode::ShowFault, kNoRoom);
        return false;
    }
    stack.frames[static_cast<size_t>(stack.count++)] = {static_cast<u8>(kind), 0, argA, argB};
    return true;
}

// Without room nothing was pushed, so `Done` then pops the caller itself.
ShowStepResult BattleShow::push(ShowRoutineFrame& caller, u8 newState, ShowRoutineKind kind, s32 argA, s32 argB)
{
    return pushShowRoutine(caller, newState, kind, argA, argB) ? ShowStepResult::Pushed : ShowStepResult::Done;
}

bool BattleShow::pushEntry(ShowRoutineKind kind, s32 argA, s32 argB)
{
    if (requestStack.count >= ShowRoutineStack::kDepth) {
        latchError(StopCode::ShowFault, kNoRoom);
        return false;
    }
    requestStack.frames[static_cast<size_t>(requestStack.count++)] = {static_cast<u8>(kind), 0, argA, argB};
    return true;
}

// The new frame goes above routines still waiting on the request stack and runs before them. False
// means either no room or a routine that yielded; in the second case `runRequestRoutines` carries
// on with it later.
bool BattleShow::runRoutine(ShowRoutineKind kind, s32 argA, s32 argB)
{
    return pushEntry(kind, argA, argB) && runRequestRoutines();
}

bool BattleShow::prepareNextTurn(s32 slot)
{
    return runRoutine(ShowRoutineKind::PrepareNextTurn, slot);
}

bool BattleShow::showHit(u32 slot, const std::array<s32, 3>& numbers)
{
    // A frame has room for two arguments only, so the three numbers travel in a member, set before
    // the routine runs.
    hitNumbers = numbers;
    return runRoutine(ShowRoutineKind::HitNumbers, static_cast<s32>(slot));
}

bool BattleShow::returnToStances()
{
    return runRoutine(ShowRoutineKind::ReturnToStances);
}

bool BattleShow::settle()
{
    return runRoutine(ShowRoutineKind::Settle);
}

bool BattleShow::changeForm(s32 slot)
{
    return runRoutine(ShowRoutineKind::ChangeForm, slot);
}

bool BattleShow::endBattle(s32 how)
{
    return runRoutine(ShowRoutineKind::EndBattle, how);
}

// One pass looks at playback, effect request and settle request in that order. Each push names the
// state of the next check, and the fallthrough makes the same move when there is nothing to push.
// After `WaitObjects` it resumes in state 3, which ends the pass.
ShowStepResult BattleShow::root(ShowRoutineFrame& frame)
{
    switch (frame.state) {
    case 0:
        if (playbackActive)
            return push(frame, 1, ShowRoutineKind::Playback);
        [[fallthrough]];
    case 1:
        if (pendingRequest != 0) {
            const s32 request = pendingRequest;
            // Cleared before the push, so a request made while the effect routine runs is kept for
            // a later pass.
            pendingRequest = 0;
            return push(frame, 2, ShowRoutineKind::EffectForPerformer, request);
        }
        [[fallthrough]];
    case 2:
        if (takeSettleRequest(*machine))
            return push(frame, 3, ShowRoutineKind::WaitObjects);
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

ShowStepResult BattleShow::awaitImages(ShowRoutineFrame& frame)
{
    if (frame.state != 0) {
        machine->slots.loopFlag = 0;
        return ShowStepResult::Done;
    }
    // `placePendingImages` is called only with `loopFlag` at 1. If it returns true the routine
    // waits one run, and the flag is cleared on the next; otherwise it ends with the flag
    // untouched.
    if (machine->slots.loopFlag == 1 && machine->placePendingImages()) {
        frame.state = 1;
        return ShowStepResult::Yield;
    }
    return ShowStepResult::Done;
}

ShowStepResult BattleShow::waitPending(ShowRoutineFrame&)
{
    return machine->numbers.ownPending() != 0 ? ShowStepResult::Yield : ShowStepResult::Done;
}

// Waits until no combatant is busy and no number is pending. `argA` remembers whether an extension
// was seen on any run, so one that shows up during the wait is unloaded too.
ShowStepResult BattleShow::waitObjects(ShowRoutineFrame& frame)
{
    switch (frame.state) {
    case 0:
        frame.argA = anyCombatantExtension(*machine) ? 1 : 0;
        frame.state = 1;
        [[fallthrough]];
    case 1:
        if (frame.argA == 0)
            frame.argA = anyCombatantExtension(*machine) ? 1 : 0;
        if (anyCombatantBusy(*machine) || machine->numbers.ownPending() != 0)
            return ShowStepResult::Yield;
        // Reached only after the waits above, so no extension is unloaded while a combatant is
        // still busy.
        if (frame.argA != 0)
            unloadCombatantExtensions(*machine);
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

} // namespace corvath
