// The performance records of an action, one at a time: a sprite performer's records become animations, walks and
// control codes, a gear fighter's become sequences of its model; the turn's show closes the action.
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/HudBridge.h"
#include "battleview/files/VelkBattleSprite.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/sound/SoundBridge.h"

namespace corvath {

namespace {

/// Codes of the records that are not animations.
enum RecordCode : u8 {
    // Codes from 0 up to this one go to performAction for a sprite, or straight to a model
    // sequence of the same number for a gear.
    LastAnimation = 242,
    LayDown = 243,
    SpecialEffect = 244,
    SpecialPose = 245,
    AimAtTargets = 246,
    WaitFrames = 247,
    MarkerOff = 248,
    Pose = 249,
    MarkerOn = 250,
    TakeLook = 251,
    // A sprite takes the argument's low byte as its chained animation; for a gear the same code
    // sets a size byte.
    SetIdle = 252,
    NextWaypoint = 253,
    WalkHome = 254,
    // Ends a sprite's run of records through a collapse, while a gear looks at the same record
    // again.
    Unwritten = 255,
};

/// From this code on a party performer's code plays one of its character's effects.
constexpr u8 kFirstEffectCode = 16;
/// The animation number byte's value for an effect below and from its character's limit.
constexpr s8 kEffectCasting = 28, kEffectPast = 17;
// The same bit of the character switches that lets PartySpriteLoader give a slot the Velk sprite.
constexpr u32 kSecondSetSwitch = 1u << 24;
constexpr s32 kAdjacentDistance = 80;

/// A performer that takes another's look is drawn blended: the game sets bit 6 of its draw flags, the second bit
/// of the blend it keeps in bits 5 to 7.
constexpr u8 kLookBlend = 0x40 >> 5;

/// Gear sequences of the records.
constexpr s32 kSequenceAdvance = 2, kSequenceHome = 4;

// These codes share one handler for sprites and gears, and in both cases the caller moves on to
// the next record.
bool isControlCode(u8 code)
{
    return code == LayDown || code == AimAtTargets || code == WaitFrames || code == MarkerOff || code == MarkerOn;
}

u16 slotBit(u32 slot)
{
    // The mask keeps the shift within 16 bits: slot 3 gives 8, and slot 17 would give the bit of
    // slot 1.
    return static_cast<u16>(1u << (slot & 15));
}

} // namespace

// Looks the record up afresh on each call, so after the action number has moved on it returns the
// next record. Read what is needed first, or hold on to the reference. A number outside the table
// latches an error and yields record 0, which keeps the reference valid.
const PerformanceRecord& BattleShow::currentRecord()
{
    BattleKernel& kernel = *machine->kernel;
    const s32 number = machine->slots.actionNumber;
    if (number < 0 || static_cast<u32>(number) >= kActionQueueSize) {
        latchError(StopCode::ShowFault, "a record lies past the performances' table");
        return kernel.queue[0];
    }
    return kernel.queue[static_cast<size_t>(number)];
}

// Sets both the actor slot and the selected object, which the later steps rely on. On failure the
// selected object is null and the caller must stop.
bool BattleShow::selectRecordActor()
{
    BattleSlots& slots = machine->slots;
    const u8 actor = currentRecord().actor;
    releasePerformer(actor);
    actorSlot = actor;
    SpriteObject* performer = actor < kBattleSlotCount ? slotSprite(actor) : nullptr;
    slots.selectedObject = performer;
    if (!performer) {
        latchError(StopCode::ShowFault, "a record's actor has neither sprite nor model");
        return false;
    }
    pickTargets(*performer);
    return true;
}

// Reads the current record itself, so it must run before the action number is advanced.
void BattleShow::handleControlCode(SpriteObject& performer, u8 code)
{
    const PerformanceRecord& record = currentRecord();
    const u16 argument = record.parameter;
    switch (code) {
    case LayDown:
        animationDone = true;
        // The argument is a mask that is added to the one already kept, so several such records
        // build up.
        machine->kernel->presentation.keepStandingMask |= argument;
        break;
    // The one control code that leaves the running animation's listener and done flag alone.
    case AimAtTargets: machine->aimCamera(record.targetMask); break;
    case WaitFrames:
        animationDone = true;
        removeListener(performer);
        // The wait is counted down at the start of recordStep or playbackRecord: an argument of 3
        // makes three calls return before the next record is performed.
        waitFrames = argument;
        break;
    case MarkerOff:
    case MarkerOn:
        animationDone = true;
        removeListener(performer);
        if (machine->hud)
            machine->hud->setMarker(static_cast<u8>(argument), code == MarkerOn);
        break;
    default: break;
    }
}

// The party slot test must stay first, since the slot then indexes the party's characters. Only
// character 0 with the switch set can qualify.
bool BattleShow::usesSecondAnimationSet(const SpriteObject& performer) const
{
    const BattleKernel& kernel = *machine->kernel;
    const u32 slot = BattleSlots::slotOf(performer);
    return isPartySlot(slot) && performer.view().file && animationAsksForSecondSet(performer) &&
           kernel.party.characters[slot] == 0 && (kernel.characterSwitches() & kSecondSetSwitch) != 0;
}

// State 0 readies the actor and waits for its images, state 1 runs the record step, and state 2
// ends the routine. The number given to push is the state this frame resumes in.
ShowStepResult BattleShow::recordPerformance(ShowRoutineFrame& frame)
{
    if (frame.state != 0)
        return frame.state == 1 ? push(frame, 2, ShowRoutineKind::RecordStep) : ShowStepResult::Done;
    if (!selectRecordActor())
        return ShowStepResult::Done;
    BattleSlots& slots = machine->slots;
    SpriteObject& performer = *slots.selectedObject;
    recordPerformer = &performer;
    SpriteObject* target = performer.target;
    // Places the performer 80 units beside its target. Both get the double pace here, and turnShow
    // takes it away again when the turn ends.
    if (machine->kernel->presentation.adjacentPerformance == 1 && target) {
        const u32 performerSlot = BattleSlots::slotOf(performer), targetSlot = BattleSlots::slotOf(*target);
        const s32 bits = slotBit(performerSlot) | slotBit(targetSlot);
        performer.paceFlags.set(SpritePaceFlag::StepsTwice);
        target->paceFlags.set(SpritePaceFlag::StepsTwice);
        faceEachOther(performer, *target);
        machine->camera.aimAt(bits, slots.snapshotSlots(), machine->gte);
        const ShortVector home = slots.homeOf(targetSlot);
        const s32 targetX = target->x >> 16, targetZ = target->z >> 16;
        const bool atHome = targetX == home.x && targetZ == home.z;
        // For a target at home, the performer's own side is used: target 100 and performer 60 give
        // 100 - 80 = 20. For a target away from home, it is the side facing away from that home:
        // target 50 and home 100 give -30.
        const bool toLeft = atHome ? targetX > (performer.x >> 16) : targetX < home.x;
        performer.variables.setTargetPoint(
            {static_cast<s16>(targetX + (toLeft ? -kAdjacentDistance : kAdjacentDistance)), 0,
             static_cast<s16>(targetZ)});
        machine->camera.aimAt(bits, slots.snapshotSlots(), machine->gte);
        // The camera's present eye and target are set to the goals just aimed at, so nothing is
        // left for it to travel and the view changes at once.
        machine->camera.eye = machine->camera.goalEye;
        machine->camera.target = machine->camera.goalTarget;
        faceEachOther(performer, *target);
    }
    return push(frame, 1, ShowRoutineKind::AwaitImages);
}

// State 0 performs the record. The others resume after a pushed routine: 1 after a collapse, 3
// after a special and 4 after a queued effect, while 2 is entered by the walk home code.
ShowStepResult BattleShow::recordStep(ShowRoutineFrame& frame)
{
    SpriteObject* performer = recordPerformer;
    if (!performer) {
        latchError(StopCode::MissingSlotObject);
        return ShowStepResult::Done;
    }
    BattleSlots& slots = machine->slots;
    switch (frame.state) {
    case 0: {
        if (waitFrames != 0) {
            --waitFrames;
            return ShowStepResult::Done;
        }
        u8 code = currentRecord().performance;
        // Only party slots have a remap table. It changes the code alone; the record's parameter,
        // targets and further animation are still read as written.
        const PerformanceRemap* remap = actorSlot < kPartySlotCount ? &machine->kernel->remaps[actorSlot] : nullptr;
        if (remap && remap->present)
            code = remap->entries[code];
        return performRecordCode(frame, *performer, code);
    }
    case 1:
        // With nobody collapsed the performer just goes idle, unless its flags or its withdrawal
        // say to keep its animation; otherwise it walks home.
        if (collapsedCount == 0) {
            const bool keepsItsAnimation = performer->flags.has(SpriteFlag::TransformChanged) ||
                                           performer->flags.has(SpriteFlag::TakesParentDepth);
            if (!keepsItsAnimation && !isWithdrawn(BattleSlots::slotOf(*performer)))
                startIdle(*performer);
            return ShowStepResult::Done;
        }
        walkHome(frame);
        return ShowStepResult::Done;
    case 2: walkHome(frame); return ShowStepResult::Done;
    case 3: ++slots.actionNumber; return ShowStepResult::Done;
    case 4:
        // The action number moves on only now, because performAction returns before its own
        // increment when it queues an effect.
        slots.lastPicked = performer;
        animationDone = false;
        ++slots.actionNumber;
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

// A branch that finishes its record advances the action number, and one that pushes a routine
// leaves that to the resumed state. The pose, the walk home and the unwritten code do not advance
// it, so the number stays on that record.
ShowStepResult BattleShow::performRecordCode(ShowRoutineFrame& frame, SpriteObject& performer, u8 code)
{
    BattleSlots& slots = machine->slots;
    if (code <= LastAnimation)
        return performAction(frame, performer, code);
    if (isControlCode(code)) {
        handleControlCode(performer, code);
        ++slots.actionNumber;
        return ShowStepResult::Done;
    }
    const u16 argument = currentRecord().parameter;
    switch (code) {
    case SpecialEffect:
    // RecordSpecial still reads this record's parameter, so the number may advance only in state
    // 3, once it has returned.
    case SpecialPose: return push(frame, 3, ShowRoutineKind::RecordSpecial, code, static_cast<s32>(actorSlot));
    case Pose:
        startAnimation(performer, 5);
        machine->aimCamera(0);
        return ShowStepResult::Done;
    case TakeLook: {
        SpriteObject* look = argument < kBattleSlotCount ? slotSprite(argument) : nullptr;
        if (!look) {
            latchError(StopCode::ShowFault, "a record gives its performer the look of a slot without a sprite");
            return ShowStepResult::Done;
        }
        animationDone = true;
        removeListener(performer);
        // The performer points at the other's files instead of copying them, so those files must
        // stay loaded. Part limit, angles, scales and parts are reset below to suit the new
        // frames.
        performer.scriptFile = look->scriptFile;
        performer.ownScriptFile = look->ownScriptFile;
        performer.frameTableFile = look->frameTableFile;
        performer.frameTable = look->frameTable;
        // The value is 0x40 >> 5 = 2, added to the blend bits already set.
        performer.blend |= kLookBlend;
        performer.setPartLimit(look->partLimit);
        performer.angles = {};
        performer.scales = {kSpriteUnitScale, kSpriteUnitScale, kSpriteUnitScale};
        performer.parts = {};
        ++slots.actionNumber;
        return ShowStepResult::Done;
    }
    case SetIdle:
        animationDone = true;
        removeListener(performer);
        // The low byte is read as signed: 0x05 gives 5 and 0xFF gives -1.
        performer.chainedAnimation = static_cast<s8>(argument & 0xFF);
        ++slots.actionNumber;
        return ShowStepResult::Done;
    case NextWaypoint:
        animationDone = true;
        // Only an argument of 0 starts a walk, clearing the done flag and hooking the listener.
        // Any other value leaves the record done at once.
        if (argument == 0) {
            animationDone = false;
            nextWaypoint(performer);
            hook(performer, stepListener);
        }
        ++slots.actionNumber;
        return ShowStepResult::Done;
    // Again re-enters recordStep in state 2, which walks the performer home.
    case WalkHome: frame.state = 2; return ShowStepResult::Again;
    default: // Unwritten
        removeListener(performer);
        animationDone = true;
        return push(frame, 1, ShowRoutineKind::Collapse);
    }
}

// Chooses one of four ways to play a code: the second animation set, the plain code for a
// performer that asks for that set, an effect of the character, or an ordinary animation. The
// listener is hooked before any of them starts.
ShowStepResult BattleShow::performAction(ShowRoutineFrame& frame, SpriteObject& performer, u8 code)
{
    BattleSlots& slots = machine->slots;
    BattleKernel& kernel = *machine->kernel;
    const PerformanceRecord& record = currentRecord();
    slots.voiceMask = 0;
    slots.actorObject = &performer;
    hook(performer, stepListener);
    const u32 slot = BattleSlots::slotOf(performer);
    // A further value of 255 means none. Code 5 with 255 plays secondSetAnimation(5), and code 20
    // with 7 plays 7. Code 20 with 255 falls to the next branch, which starts animation 20.
    if (usesSecondAnimationSet(performer) && (code < kFirstEffectCode || record.further != 255)) {
        startAnimation(performer, record.further != 255 ? record.further : secondSetAnimation(code));
    } else if (animationAsksForSecondSet(performer)) {
        startAnimation(performer, code);
        if (performer.target)
            machine->camera.aimAt(slotBit(slot) | slotBit(BattleSlots::slotOf(*performer.target)),
                                  slots.snapshotSlots(), machine->gte);
    } else if (code >= kFirstEffectCode) {
        const u8 character = kernel.partyCharacter(slot);
        if (character >= 12 || !effectTables) {
            latchError(StopCode::ShowFault, "an effect code's caster has no effect table");
            return ShowStepResult::Done;
        }
        // Effects are numbered from the character's base: with a base of 40, code 18 gives 18 - 16
        // + 40 = 42. A limit of 45 then sets the animation byte to 28, and a limit of 42 sets it
        // to 17.
        const s32 effect = code - kFirstEffectCode + effectTables->bases[character];
        performer.animation = effect < effectTables->limits[character] ? kEffectCasting : kEffectPast;
        return push(frame, 4, ShowRoutineKind::QueuedAnimation, effect, static_cast<s32>(actorSlot));
    } else {
        if (!attackEffectsRegistered && attackFile) {
            slots.extrasOf(performer).soundBank = registerAttackEffects();
            performer.alternativeFile = &attackFile->sprite;
        }
        // The playback slot's own performer gets the complement, which is negative for any code: 0
        // becomes -1 and 3 becomes -4. Other performers get the code itself.
        startAnimation(performer, slot == playbackSlot ? ~s32{code} : s32{code});
    }
    animationDone = false;
    ++slots.actionNumber;
    return ShowStepResult::Done;
}

// Brings back the playback slot's fighter, whichever actor the last record named, and makes it the
// selected object. The action number is not changed.
void BattleShow::walkHome(ShowRoutineFrame&)
{
    BattleSlots& slots = machine->slots;
    animationDone = false;
    releasePerformer(playbackSlot);
    actorSlot = playbackSlot;
    SpriteObject* performer = playbackSlot < kBattleSlotCount ? slotSprite(playbackSlot) : nullptr;
    slots.selectedObject = performer;
    if (!performer) {
        latchError(StopCode::ShowFault, "the walk home's actor has neither sprite nor model");
        return;
    }
    pickTargets(*performer);
    hook(*performer, stepListener);
    walkMode = WalkMode::WalkingHome;
    const ShortVector home = slots.homeOf(playbackSlot);
    // Only whole units of x and z are compared. Already at home no walk starts, so the done flag
    // and arrival code are set here directly.
    if ((performer->x >> 16) == home.x && (performer->z >> 16) == home.z) {
        animationDone = true;
        arrivalCode = WalkMode::WalkingHome;
        return;
    }
    performer->variables.setTargetPoint({home.x, 0, home.z});
    startAnimation(*performer, 4);
}

// The gear counterpart of recordPerformance and recordStep. State 0 counts down a wait and then
// awaits images, state 1 performs the record, and state 2 closes a special pose. The walk mode
// left behind says whether a sequence is running or the next record can be taken.
ShowStepResult BattleShow::playbackRecord(ShowRoutineFrame& frame)
{
    BattleSlots& slots = machine->slots;
    switch (frame.state) {
    case 0:
        if (waitFrames != 0) {
            --waitFrames;
            return ShowStepResult::Done;
        }
        return push(frame, 1, ShowRoutineKind::AwaitImages);
    case 1: break;
    case 2:
        walkMode = WalkMode::GearNextRecord;
        ++slots.actionNumber;
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
    if (!selectRecordActor())
        return ShowStepResult::Done;
    // Assumes a sequence will run; the branches that start none change this to GearNextRecord.
    walkMode = WalkMode::GearActs;
    objectRecordStarted = false;
    const PerformanceRecord& record = currentRecord();
    const u8 code = record.performance;
    const u16 argument = record.parameter;
    const s32 actor = static_cast<s32>(actorSlot);
    if (code <= LastAnimation || code == Pose) {
        objectRecordStarted = true;
        slots.actorObject = slots.selectedObject;
        ++slots.actionNumber;
        // The record reference still points at the entry just performed, although the number has
        // already moved on. The pose goes this way too, with its code 249 passed as the sequence.
        playSequence(*machine, actor, record.targetMask, code);
        return ShowStepResult::Done;
    }
    if (isControlCode(code)) {
        handleControlCode(*slots.selectedObject, code);
        walkMode = WalkMode::GearNextRecord;
        ++slots.actionNumber;
        return ShowStepResult::Done;
    }
    switch (code) {
    case NextWaypoint:
        ++slots.actionNumber;
        playSequence(*machine, actor, record.targetMask, kSequenceAdvance);
        break;
    case SpecialEffect:
        walkMode = WalkMode::GearNextRecord;
        // The argument packs two numbers: 0x605 gives variant 3 from bits 9 to 14 and effect 5
        // from the low nine bits.
        slots.effectVariant = (argument >> 9) & 63;
        machine->objects.effectNumber = argument & 0x1FF;
        ++slots.actionNumber;
        break;
    // The number advances in state 2, after the special has read this record's parameter.
    case SpecialPose: return push(frame, 2, ShowRoutineKind::RecordSpecial, SpecialPose, actor);
    case TakeLook:
        walkMode = WalkMode::GearNextRecord;
        // A gear trades objects with the slot named by the argument, where a sprite only takes on
        // the other's look.
        swapObjects(*machine, BattleSlots::slotOf(*slots.selectedObject), argument);
        ++slots.actionNumber;
        break;
    case SetIdle:
        walkMode = WalkMode::GearNextRecord;
        setSizeByte(*machine, actorSlot, static_cast<u8>(argument));
        ++slots.actionNumber;
        break;
    case WalkHome:
        // The playback slot's fighter is sent home, not the record's actor, and the number stays
        // where it is.
        playSequence(*machine, static_cast<s32>(playbackSlot), record.targetMask, kSequenceHome);
        walkMode = WalkMode::Home;
        break;
    default: walkMode = WalkMode::GearNextRecord; break; // Unwritten: the record is looked at again
    }
    return ShowStepResult::Done;
}

// Takes the code in argA and the slot in argB. State 0 queues the effect packed in the parameter,
// and state 1 adds the pose if the code asks for it. The caller advances the action number
// afterwards.
ShowStepResult BattleShow::recordSpecial(ShowRoutineFrame& frame)
{
    SpriteObject* sprite = neededSprite(static_cast<u32>(frame.argB));
    if (!sprite)
        return ShowStepResult::Done;
    BattleSlots& slots = machine->slots;
    if (frame.state == 0) {
        const u16 argument = currentRecord().parameter;
        slots.actorObject = sprite;
        slots.effectVariant = (argument >> 9) & 63;
        sprite->animation = kEffectPast;
        return push(frame, 1, ShowRoutineKind::QueuedAnimation, argument & 0x1FF, frame.argB);
    }
    // A special effect ends here without a pose; only SpecialPose starts animation 19 and raises
    // the pose flag.
    if (frame.argA == SpecialPose) {
        slots.lastPicked = sprite;
        startAnimation(*sprite, 19);
        poseFlag = 1;
    }
    return ShowStepResult::Done;
}

// Closes the action in a fixed order: state 0, an optional detour through 17 and 18, then 16 and 1
// to 7. Each push names the state to resume in, so a new step has to be linked in at both ends.
ShowStepResult BattleShow::turnShow(ShowRoutineFrame& frame)
{
    BattleSlots& slots = machine->slots;
    BattleCamera& camera = machine->camera;
    switch (frame.state) {
    case 0:
        slots.scriptsEnded = 0;
        slots.effectVariant = 0;
        slots.voiceGate = 0;
        // When the kernel has a routine to show, two yields pass before it is finished, and the
        // flow rejoins at 16. Otherwise state 0 falls straight through to 16.
        if (machine->kernel->prepareShowRoutine()) {
            frame.state = 17;
            return ShowStepResult::Yield;
        }
        [[fallthrough]];
    case 16:
        // The end argument is kept in the frame here and handed to PrepareNextTurn in state 6.
        frame.argA = static_cast<s32>(endArgument);
        if (slots.selectedObject)
            removeListener(*slots.selectedObject);
        return push(frame, 1, ShowRoutineKind::Collapse);
    case 17: frame.state = 18; return ShowStepResult::Yield;
    case 18:
        machine->kernel->finishShowRoutine();
        frame.state = 16;
        return ShowStepResult::Again;
    case 1: return push(frame, 2, ShowRoutineKind::WaitPending);
    case 2: return push(frame, 3, ShowRoutineKind::WaitStances);
    case 3: return push(frame, 4, ShowRoutineKind::Settle);
    case 4:
        camera.returnMode = 1;
        machine->numbers.stopTotal();
        return push(frame, 5, ShowRoutineKind::AwaitImages);
    case 5: return push(frame, 6, ShowRoutineKind::RefreshPartyGears);
    case 6:
        // The camera, playback flag, numbers and pending work are reset before the next turn is
        // prepared.
        camera.ignoreTops = false;
        camera.pitch = 192;
        playbackActive = false;
        machine->numbers.enabled = false;
        clearPending();
        return push(frame, 7, ShowRoutineKind::PrepareNextTurn, frame.argA);
    case 7:
        // A low byte of 1 marks a song volume to be set back. The low byte is then cleared and the
        // high byte kept, so 0x0301 becomes 0x0300.
        if ((slots.soundPreset & 0xFF) == 1 && machine->sound)
            machine->sound->setSongVolume(127, 80);
        slots.soundPreset &= 0xFF00;
        // Ends the double pace that recordPerformance gave to an adjacent pair.
        for (SpriteObject* sprite : slots.slotObjectsB)
            if (sprite)
                sprite->paceFlags.clear(SpritePaceFlag::StepsTwice);
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

} // namespace corvath
